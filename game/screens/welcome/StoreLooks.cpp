#include "game/screens/welcome/StoreLooks.h"

#include "engine/Image.h"
#include "engine/Juggler.h"
#include "engine/Sprite.h"
#include "engine/Transitions.h"
#include "game/screens/welcome/MenuArt.h"

#include <cmath>
#include <numbers>

namespace game {

namespace {

// A tint, not a new hue: the pirate in the navy of the outlines, still recognisable.
constexpr std::uint32_t LOCKED_TINT = 0x4A5070;
constexpr int SPARKLES = 18;
constexpr double BURST_SECONDS = 0.9;
constexpr double BURST_REACH = 150;
constexpr double SPARKLE_ZOOM = 1.8;

} // namespace

void StoreLooks::setLocked(engine::Image& picture, bool locked) {
    picture.setColor(locked ? LOCKED_TINT : 0xFFFFFF);
}

std::unique_ptr<engine::Image> StoreLooks::padlock(const MenuArt& art) {
    auto image = art.image("padlock");
    image->setTouchable(false);
    return image;
}

void StoreLooks::celebrate(engine::Sprite& burst, const MenuArt& art, engine::Juggler& juggler, double x,
                           double y) {
    for (int i = 0; i < SPARKLES; ++i) {
        const double angle = 2 * std::numbers::pi * i / SPARKLES;
        const double reach = art.px(BURST_REACH) * (i % 2 == 0 ? 1.0 : 0.7);
        auto image = art.image("particleEat");
        image->setPivotX(image->width() / 2);
        image->setPivotY(image->height() / 2);
        image->setScale(art.scale().SCALE_X * SPARKLE_ZOOM);
        image->setPosition(x, y);
        image->setTouchable(false);
        engine::Image* placed = burst.addChild(std::move(image));
        juggler.tween(placed, BURST_SECONDS,
                      {{engine::TweenProperty::X, x + reach * std::cos(angle)},
                       {engine::TweenProperty::Y, y + reach * std::sin(angle)}},
                      engine::Transitions::EASE_OUT);
        // The sparkles fly out upright (a turned picture costs many times a plain one to draw), bright, and
        // fade only as they slow down.
        juggler.tween(placed, BURST_SECONDS, {{engine::TweenProperty::ALPHA, 0.0}},
                      engine::Transitions::EASE_IN);
    }
}

} // namespace game
