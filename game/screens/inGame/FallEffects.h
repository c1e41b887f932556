#pragma once

#include <array>

namespace engine {
class DisplayObjectContainer;
class Image;
class Juggler;
class Quad;
} // namespace engine

namespace game {

class GameContext;

// What marks the end of a run while the hero falls out of the sky: a flash at the last hit, the sky
// darkening under the hero, and a trail of smoke puffs left behind the tumbling hero. It changes nothing of
// the play: it draws no random numbers and moves nothing the run reads.
class FallEffects {
public:
    // Adds its pictures to `screen`, where the next children go (above the sky, under the play).
    FallEffects(engine::DisplayObjectContainer& screen, GameContext& context, double W, double H);

    // The last life is lost: the flash, and the fall's clock from 0.
    void start();
    // One tick of the fall: `elapsed` seconds since the last, the hero at (heroX, heroY).
    void step(double elapsed, double heroX, double heroY);
    // The game-over panel fades in over the stopped run: the darkening and the smoke fade out under it.
    void fadeOut(engine::Juggler& juggler, double seconds);
    // A new run: nothing shows.
    void reset();

    [[nodiscard]] const engine::Quad* veil() const { return veil_; }
    [[nodiscard]] int puffsShown() const;

private:
    static constexpr int PUFFS = 16;

    struct Puff {
        engine::Image* image = nullptr;
        double age = 0;
        double x = 0;
        double y = 0;
    };

    engine::Quad* veil_;
    engine::Quad* flash_;
    std::array<Puff, PUFFS> puffs_{};
    double puffWidth_ = 0;
    double puffHeight_ = 0;
    double time_ = 0;
    double sinceLastPuff_ = 0;
    int nextPuff_ = 0;
    int made_ = 0;
};

} // namespace game
