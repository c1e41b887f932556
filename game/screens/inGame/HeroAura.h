#pragma once

#include <array>

namespace engine {
class DisplayObjectContainer;
class Image;
} // namespace engine

namespace game {

class GameContext;
class Hero;

// The light around the hero while a power-up lasts: a gold glow while the run is sped up, a green ring
// while items are pulled in, both at once when both last (the ring stands around the glow, so neither
// muddies the other). It shows in every renderer, where the power-ups' particle trails need a GPU. The
// pictures carry their own opacity, so that they are drawn at full alpha, skipping what is clear; nothing
// here draws a random number.
class HeroAura {
public:
    // Adds its pictures to `screen`, where the next children go (under the hero that comes later).
    HeroAura(engine::DisplayObjectContainer& screen, GameContext& context);

    // One tick: centred on the figure `hero` shows, each light shown while its power-up lasts.
    void follow(const Hero& hero, bool speed, bool pull);
    void hide();

    [[nodiscard]] const engine::Image* speed() const { return lights_[0]; }
    [[nodiscard]] const engine::Image* pull() const { return lights_[1]; }

private:
    std::array<engine::Image*, 2> lights_{};
    double scaleX_ = 1;
};

} // namespace game
