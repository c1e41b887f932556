/*
 * Shows up to two lights centred on the hero's figure. The constructor adds the pictures hidden,
 * follow places and switches them each tick, and hide puts them out until a later follow. A light
 * that was not made stays null and is passed over.
 */
#include "game/screens/inGame/HeroAura.h"

#include "engine/DisplayObjectContainer.h"
#include "engine/Image.h"
#include "game/Assets.h"
#include "game/GameConstants.h"
#include "game/GameContext.h"
#include "game/gameElements/Hero.h"

#include <cmath>
#include <memory>

namespace game {

HeroAura::HeroAura(engine::DisplayObjectContainer& screen, GameContext& context) {
    if (context.renderer == nullptr) {
        return;
    }
    const double scale = context.screen.scale.SCALE_X;
    scaleX_ = scale;
    // In the order of lights_, which follow and the accessors also rely on.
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

void HeroAura::follow(const Hero& hero, bool speed, bool pull) {
    const bool on[] = {speed, pull};
    // The figure stands right of its frame's middle, the hero's origin; the lights follow the figure, turned
    // with the hero as it tilts.
    const double shift = hero.width() * GameConstants::FIGURE_SHIFT * scaleX_;
    // Radians, as the cosine and sine need: at angle 0 the shift is all sideways, at a quarter
    // turn all vertical.
    const double angle = hero.rotation();
    const double middleX = hero.x() + shift * std::cos(angle);
    const double middleY = hero.y() + shift * std::sin(angle);
    for (std::size_t i = 0; i < lights_.size(); ++i) {
        engine::Image* light = lights_[i];
        if (light == nullptr) {
            continue;
        }
        light->setVisible(on[i]);
        if (on[i]) {
            // Half the size is taken off to centre the picture, then rounded to whole pixels: a
            // width of 64 about 100.4 starts at 68.
            light->setPosition(std::round(middleX - light->localWidth() / 2),
                               std::round(middleY - light->localHeight() / 2));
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
