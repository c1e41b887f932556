#include "game/screens/welcome/StoreLooks.h"

#include "engine/Image.h"
#include "engine/Juggler.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/Transitions.h"
#include "game/GameConstants.h"
#include "game/screens/welcome/MenuArt.h"
#include "game/ui/RoundedPlate.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace game {

namespace {

// The silhouettes are drawn at this many times a flight frame's size (tools/art/pirates.py).
constexpr double LOCKED_DRAWN_ZOOM = 1.75;
constexpr int SPARKLES = 18;
constexpr double BURST_SECONDS = 0.9;
// The sparkles set out from an oval just inside the picture's edges, hidden behind the pirate at first, and
// fly this much further out, less upwards and downwards so that they stay clear of the credit plate, and
// less across than the room between the pirate and the arrows either side.
constexpr double START_RING = 0.42;
constexpr double START_RING_ACROSS = 0.36;
constexpr double REACH_ACROSS = 60;
constexpr double REACH_UP = 56;
constexpr double SPARKLE_ZOOM = 1.8;
constexpr double SMALL_SPARKLE = 0.65;

} // namespace

std::string StoreLooks::pictureName(const CharacterRow& character) {
    return character.sbloccato == 1 ? character.stillTexture
                                    : std::string(LOCKED_PREFIX) + character.stillTexture;
}

double StoreLooks::zoom(const CharacterRow& character, double shown) {
    return character.sbloccato == 1 ? shown : shown / LOCKED_DRAWN_ZOOM;
}

std::unique_ptr<engine::Image> StoreLooks::padlock(const MenuArt& art, bool opened) {
    auto image = art.image(opened ? "padlockOpen" : "padlock");
    image->setTouchable(false);
    return image;
}

namespace {

// A picture that owns the texture it shows, as a plate does.
class OwningImage : private detail::OwnedTexture, public engine::Image {
public:
    explicit OwningImage(std::unique_ptr<engine::Texture> owned)
        : detail::OwnedTexture{std::move(owned)}, engine::Image(detail::OwnedTexture::texture.get()) {}
};

} // namespace

std::unique_ptr<engine::Image> StoreLooks::hangingPlate(const MenuArt& art, double width, double height) {
    const int w = std::max(1, static_cast<int>(std::lround(art.px(width))));
    const int h = std::max(1, static_cast<int>(std::lround(art.px(height))));
    const double radius = art.px(RoundedPlate::RADIUS);
    const double border = art.px(RoundedPlate::BORDER);
    // Cut deep enough that the top corners, the white rim and the navy outline all go.
    const int cut = static_cast<int>(std::ceil(radius + 2 * border)) + 1;
    auto make = [w, h, cut, radius, border] {
        std::vector<std::uint32_t> whole = RoundedPlate::pixels(w, h + cut, radius, border);
        whole.erase(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut) * w);
        return whole;
    };
    // Named as every plate is: the backdrop of the texts it holds.
    auto image =
        std::make_unique<OwningImage>(engine::Texture::fromPixels(art.renderer(), w, h, make, "plate"));
    image->setTouchable(false);
    return image;
}

void StoreLooks::celebrate(engine::Sprite& burst, const MenuArt& art, engine::Juggler& juggler, double x,
                           double y, double width, double height) {
    for (int i = 0; i < SPARKLES; ++i) {
        // A quarter step round, so that none flies straight at an arrow.
        const double angle = 2 * std::numbers::pi * (i + 0.25) / SPARKLES;
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        const bool big = i % 2 == 0;
        auto image = art.image("particleEat");
        image->setPivotX(image->width() / 2);
        image->setPivotY(image->height() / 2);
        image->setScale(art.scale().SCALE_X * SPARKLE_ZOOM * (big ? 1.0 : SMALL_SPARKLE));
        const double fromX = x + START_RING_ACROSS * width * c;
        const double fromY = y + START_RING * height * s;
        const double further = big ? 1.0 : 0.75;
        image->setPosition(fromX, fromY);
        image->setTouchable(false);
        engine::Image* placed = burst.addChild(std::move(image));
        juggler.tween(placed, BURST_SECONDS,
                      {{engine::TweenProperty::X, fromX + art.px(REACH_ACROSS) * further * c},
                       {engine::TweenProperty::Y, fromY + art.px(REACH_UP) * further * s}},
                      engine::Transitions::EASE_OUT);
        // The sparkles fly out upright (a turned picture costs many times a plain one to draw), bright, and
        // fade only as they slow down.
        juggler.tween(placed, BURST_SECONDS, {{engine::TweenProperty::ALPHA, 0.0}},
                      engine::Transitions::EASE_IN);
    }
}

} // namespace game
