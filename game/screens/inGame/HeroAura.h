#pragma once

#include <array>

namespace engine {
class DisplayObject;
class DisplayObjectContainer;
class Image;
} // namespace engine

namespace game {

class GameContext;

// The light around the hero while a power-up lasts: gold while the run is sped up, green while items are
// pulled in (and the run is not sped up too). It shows in every renderer, where the power-ups' particle
// trails need a GPU. The pictures carry their own opacity, so that they are drawn at full alpha, skipping
// what is clear; nothing here draws a random number.
class HeroAura {
public:
    // Adds its pictures to `screen`, where the next children go (under the hero that comes later).
    HeroAura(engine::DisplayObjectContainer& screen, GameContext& context);

    // One tick: centred on `hero`, each light shown while its power-up lasts.
    void follow(const engine::DisplayObject& hero, bool speed, bool pull);
    void hide();

    [[nodiscard]] const engine::Image* speed() const { return lights_[0]; }
    [[nodiscard]] const engine::Image* pull() const { return lights_[1]; }

private:
    std::array<engine::Image*, 2> lights_{};
};

} // namespace game
