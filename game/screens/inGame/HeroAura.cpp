#include "game/screens/inGame/HeroAura.h"

#include "engine/DisplayObjectContainer.h"
#include "engine/Image.h"
#include "game/Assets.h"
#include "game/GameContext.h"

#include <cmath>
#include <memory>

namespace game {

namespace {

// The pull's light stands a little larger behind the speed's, so that both show when both last.
constexpr double PULL_SCALE = 1.1;

} // namespace

HeroAura::HeroAura(engine::DisplayObjectContainer& screen, GameContext& context) {
    if (context.renderer == nullptr) {
        return;
    }
    const double scale = context.screen.scale.SCALE_X;
    // The pull's behind the speed's.
    const char* names[] = {"auraPull", "auraSpeed"};
    const double scales[] = {scale * PULL_SCALE, scale};
    for (int i = 0; i < 2; ++i) {
        if (!context.media.assets.has(names[i])) {
            continue;
        }
        auto image =
            std::make_unique<engine::Image>(context.media.assets.getScaled(names[i], scales[i], scales[i]));
        image->setTouchable(false);
        image->setVisible(false);
        lights_[static_cast<std::size_t>(1 - i)] = screen.addChild(std::move(image));
    }
}

void HeroAura::follow(const engine::DisplayObject& hero, bool speed, bool pull) {
    const bool on[] = {speed, pull};
    for (std::size_t i = 0; i < lights_.size(); ++i) {
        engine::Image* light = lights_[i];
        if (light == nullptr) {
            continue;
        }
        light->setVisible(on[i]);
        if (on[i]) {
            light->setPosition(std::round(hero.x() - light->localWidth() / 2),
                               std::round(hero.y() - light->localHeight() / 2));
        }
    }
}

void HeroAura::hide() {
    for (engine::Image* light : lights_) {
        if (light != nullptr) {
            light->setVisible(false);
        }
    }
}

} // namespace game
