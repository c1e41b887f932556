#include "game/screens/inGame/HeroAura.h"

#include "engine/DisplayObjectContainer.h"
#include "engine/Image.h"
#include "game/Assets.h"
#include "game/GameContext.h"

#include <cmath>
#include <memory>

namespace game {

namespace {} // namespace

HeroAura::HeroAura(engine::DisplayObjectContainer& screen, GameContext& context) {
    if (context.renderer == nullptr) {
        return;
    }
    const double scale = context.screen.scale.SCALE_X;
    const char* names[] = {"auraSpeed", "auraPull"};
    for (std::size_t i = 0; i < lights_.size(); ++i) {
        if (!context.media.assets.has(names[i])) {
            continue;
        }
        auto image = std::make_unique<engine::Image>(context.media.assets.getScaled(names[i], scale, scale));
        image->setTouchable(false);
        image->setVisible(false);
        lights_[i] = screen.addChild(std::move(image));
    }
}

void HeroAura::follow(const engine::DisplayObject& hero, bool speed, bool pull) {
    // One light at a time, the speed's first: two, one over the other, would blend twice the pixels for a
    // muddier colour.
    const bool on[] = {speed, pull && !speed};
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
