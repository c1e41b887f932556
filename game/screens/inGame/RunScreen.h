#pragma once

#include "engine/DisplayObject.h"

#include <memory>

namespace engine {
class AssetManager;
class ParticleSystem;
} // namespace engine

namespace game {

class GameContext;
class ParticleSteps;
struct RunState;
struct TimedEffectRow;

// What the run's steps (items, obstacles, particles) need of the screen they play on: the run's state, the
// launch (its draws, catalogues, the day's diamonds and the sounds), the pictures, the play they add their
// pooled objects to, the hero's size, the trails and the sparkles, and the readouts and the end of the run a
// step may bring about. InGame is the screen the game plays on; the run's rules can be played on any other
// (a test's, without the rest of the game).
class RunScreen {
public:
    struct Size {
        double width;
        double height;
    };

    virtual ~RunScreen() = default;

    [[nodiscard]] virtual RunState& run() = 0;
    [[nodiscard]] virtual GameContext& context() const = 0;
    [[nodiscard]] virtual engine::AssetManager& assets() const = 0;

    // Adds a run object (a pooled item, obstacle or particle, a new hero) to the play, below everything of
    // the interface, and returns it.
    template <class T> T* addToPlay(std::unique_ptr<T> child) {
        T* added = child.get();
        addToPlayObject(std::move(child));
        return added;
    }

    // The hero's box, as this tick's hit test measures it.
    [[nodiscard]] virtual Size heroSize() const = 0;
    // The trail of a timed effect; null for an effect without one, or where there are no trails.
    [[nodiscard]] virtual engine::ParticleSystem* trail(const TimedEffectRow& effect) const = 0;
    // The sparkles of eaten items and the wind streaks.
    [[nodiscard]] virtual ParticleSteps& particles() const = 0;

    // The readouts a step changes: the coins, the day's diamonds and the lives.
    virtual void showFoodScore(int score) = 0;
    virtual void showDiamondScore(int diamonds) = 0;
    virtual void showLives(int lives) = 0;
    // The last life is lost: the run is OVER from this call on.
    virtual void endGame() = 0;

protected:
    virtual void addToPlayObject(std::unique_ptr<engine::DisplayObject> child) = 0;
};

} // namespace game
