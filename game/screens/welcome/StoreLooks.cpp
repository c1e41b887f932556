#include "game/screens/welcome/StoreLooks.h"

#include "engine/AssetManager.h"
#include "engine/Image.h"
#include "engine/Juggler.h"
#include "engine/Quad.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "engine/Texture.h"
#include "engine/Transitions.h"
#include "game/GameConstants.h"
#include "game/Sounds.h"
#include "game/screens/welcome/MenuArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace game {

namespace {

// A tint, not a new hue: the pirate in the navy of the outlines, still recognisable.
constexpr std::uint32_t LOCKED_TINT = 0x4A5070;
constexpr const char* PADLOCK_TEXTURE = "padlock";
constexpr int PADLOCK_WIDTH = 28;
constexpr int PADLOCK_HEIGHT = 34;
constexpr int SPARKLES = 18;
constexpr double BURST_SECONDS = 0.9;
constexpr double BURST_REACH = 150;

// A grey padlock with a navy outline, as the disabled buttons carry: a shackle over a rounded body with a
// keyhole.
std::unique_ptr<engine::Texture> drawPadlock() {
    constexpr std::uint32_t OUTLINE = 0xFF1D2640;
    constexpr std::uint32_t BODY = 0xFFC9CED6;
    constexpr std::uint32_t SHACKLE = 0xFF9AA1AD;
    std::vector<std::uint32_t> pixels(PADLOCK_WIDTH * PADLOCK_HEIGHT, 0);
    auto put = [&](int x, int y, std::uint32_t argb) {
        pixels[static_cast<std::size_t>(y * PADLOCK_WIDTH + x)] = argb;
    };
    const double cx = PADLOCK_WIDTH / 2.0;
    for (int y = 0; y < PADLOCK_HEIGHT; ++y) {
        for (int x = 0; x < PADLOCK_WIDTH; ++x) {
            const double px = x + 0.5;
            const double py = y + 0.5;
            // The shackle: a ring of radius 8.5 about (cx, 12), 5 px thick, its lower half hidden by the
            // body.
            const double ring = std::hypot(px - cx, py - 12);
            if (py < 17 && ring >= 6 && ring <= 11) {
                put(x, y, ring <= 7.5 || ring >= 9.5 ? OUTLINE : SHACKLE);
            } else if (py >= 14 && py < 17 &&
                       ((px >= cx - 11 && px <= cx - 6) || (px >= cx + 6 && px <= cx + 11))) {
                put(x, y,
                    px <= cx - 9.5 || px >= cx + 9.5 || (px >= cx - 7.5 && px <= cx + 7.5) ? OUTLINE
                                                                                           : SHACKLE);
            }
            // The body: a rounded rectangle from y 16 to the bottom.
            const double bx = std::clamp(px, 4.0, PADLOCK_WIDTH - 4.0);
            const double by = std::clamp(py, 20.0, PADLOCK_HEIGHT - 4.0);
            const double d = std::hypot(px - bx, py - by);
            if (py >= 16 && d <= 4) {
                put(x, y, d >= 2.2 ? OUTLINE : BODY);
            }
            // The keyhole.
            if (std::hypot(px - cx, py - 23) <= 2.2 || (std::abs(px - cx) <= 1 && py >= 23 && py <= 28)) {
                put(x, y, OUTLINE);
            }
        }
    }
    return engine::Texture::fromPixels(*engine::Renderer::current(), PADLOCK_WIDTH, PADLOCK_HEIGHT,
                                       pixels.data());
}

} // namespace

void StoreLooks::setLocked(engine::Image& picture, bool locked) {
    picture.setColor(locked ? LOCKED_TINT : 0xFFFFFF);
}

std::unique_ptr<engine::Image> StoreLooks::padlock(engine::AssetManager& assets,
                                                   std::unique_ptr<engine::Texture>& drawn) {
    engine::Texture* texture = assets.getTexture(PADLOCK_TEXTURE);
    if (texture == nullptr) {
        drawn = drawPadlock();
        texture = drawn.get();
    }
    auto image = std::make_unique<engine::Image>(texture);
    image->setScaleX(GameConstants::SCALE_X);
    image->setScaleY(GameConstants::SCALE_Y);
    image->setTouchable(false);
    return image;
}

std::unique_ptr<engine::Sprite> StoreLooks::selectedMark() {
    auto mark = std::make_unique<engine::Sprite>();
    mark->setTouchable(false);
    auto plate = std::make_unique<engine::Quad>(MenuArt::px(150), MenuArt::px(34), 0x1D2640);
    plate->setAlpha(0.85);
    mark->addChild(std::move(plate));
    auto text = MenuArt::text(150, 34, "SELECTED", 20, true, 0xFFCC33);
    text->setHAlign(engine::HAlign::CENTER);
    text->setVAlign(engine::VAlign::CENTER);
    mark->addChild(std::move(text));
    return mark;
}

void StoreLooks::celebrate(engine::Sprite& burst, engine::AssetManager& assets, engine::Juggler& juggler,
                           double x, double y) {
    engine::Texture* sparkle = assets.getTexture("particleEat");
    if (sparkle == nullptr) {
        return;
    }
    for (int i = 0; i < SPARKLES; ++i) {
        const double angle = 2 * std::numbers::pi * i / SPARKLES;
        const double reach = MenuArt::px(BURST_REACH) * (i % 2 == 0 ? 1.0 : 0.7);
        auto image = std::make_unique<engine::Image>(sparkle);
        image->setPivotX(image->width() / 2);
        image->setPivotY(image->height() / 2);
        image->setScale(GameConstants::SCALE_X * 1.5);
        image->setPosition(x, y);
        image->setTouchable(false);
        engine::Image* placed = burst.addChild(std::move(image));
        juggler.tween(placed, BURST_SECONDS,
                      {{engine::TweenProperty::X, x + reach * std::cos(angle)},
                       {engine::TweenProperty::Y, y + reach * std::sin(angle)},
                       {engine::TweenProperty::ALPHA, 0.0},
                       {engine::TweenProperty::ROTATION, std::numbers::pi}},
                      engine::Transitions::EASE_OUT);
    }
    Sounds::sndDiamond.play();
}

} // namespace game
