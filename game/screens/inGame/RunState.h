#pragma once

#include "engine/Rectangle.h"
#include "game/gameElements/ItemKinds.h"
#include "platform/Random.h"
#include "platform/Services.h"

#include <array>
#include <limits>

namespace game {

// What an obstacle's hit does to a run: whether it costs a life, the factor on the speed and how far the
// obstacle turns away (in degrees, towards the side it came from).
struct HitOutcome {
    bool costsLife;
    double speedFactor;
    double turnDegrees;
};

// A run is held on the ground, then flies, then falls.
enum class GameState { IDLE, FLYING, OVER };

// The state of one run, shared by the run screen and its steps. Everything here is reset when a run is
// prepared, except what the comments say is kept.
struct RunState {
    // The screen's size in pixels.
    double W = 0;
    double H = 0;

    GameState gameState = GameState::IDLE;
    bool gamePaused = false;
    double playerSpeed = 0;
    // Seconds between the last two frames (kept between runs).
    double elapsed = 0;
    // The runtime's clock at the last two frames, in ms (kept between runs).
    double timePrevious = std::numeric_limits<double>::quiet_NaN();
    double timeCurrent = std::numeric_limits<double>::quiet_NaN();
    // In units of 100 pixels.
    double scoreDistance = 0;
    int scoreItems = 0;
    int diamondItems = 0;
    // Lives left: three, or more with an extra-life consumable.
    int lives = 3;
    // The consumables bought for this run, by catalogue row.
    std::array<bool, ItemKinds::CONSUMABLES.size()> active{};
    // Ticks left in the hit state.
    double hitObstacle = 0;
    double cameraShake = 0;
    // The power-ups this run plays by (kept between runs), and the seconds left of each, by its slot.
    ItemTable table;
    std::array<double, TIMED_SLOTS> timed{};
    // Pixels flown since the last obstacle; carried from run to run.
    double obstacleGapCount = 0;
    // The hero's position as this tick's item and obstacle steps see it.
    int heroX = 0;
    int heroY = 0;
    // The steering target.
    double touchX = 0;
    double touchY = 0;
    // The tilt displacement per frame (kept between runs).
    double targetX = 0;
    double targetY = 0;
    bool firTimeAccelerometer = false;
    engine::Rectangle gameArea;

    // Buys this run the consumable of this catalogue row and no other; any other number clears them all.
    void activateOnly(int index) {
        for (std::size_t i = 0; i < active.size(); ++i) {
            active[i] = static_cast<int>(i) == index;
        }
    }
    [[nodiscard]] bool isActive(Consumable consumable) const { return active[ItemKinds::row(consumable)]; }
    [[nodiscard]] double& seconds(const TimedEffectRow& effect) { return timed[effect.slot]; }
    [[nodiscard]] double seconds(const TimedEffectRow& effect) const { return timed[effect.slot]; }
    // Whether some power-up that lasts now does what `rule` names (absorbsHits, boostsSpeed, ...).
    [[nodiscard]] bool lasting(bool TimedEffectRow::*rule) const {
        for (const TimedEffectRow& effect : table.effects) {
            if (effect.*rule && timed[effect.slot] > 0) {
                return true;
            }
        }
        return false;
    }
    // A power-up's item taken: its full time again (not added to what is left), lengthened by its
    // consumable's amount while this run has that consumable. Returns the seconds set.
    double start(const TimedEffectRow& effect, const ConsumableCatalogue& consumables) {
        double& left = seconds(effect);
        left = effect.durationSeconds;
        if (effect.extendedBy) {
            left += isActive(*effect.extendedBy) ? consumables[ItemKinds::row(*effect.extendedBy)].amount : 0;
        }
        return left;
    }
    // The hit rule: a power-up that absorbs hits keeps the life and slows the run less.
    [[nodiscard]] HitOutcome hitOutcome() const {
        return lasting(&TimedEffectRow::absorbsHits) ? HitOutcome{false, 0.8, 100}
                                                     : HitOutcome{true, 0.5, 70};
    }
    // A flying tick's share of every power-up's time.
    void countDown() {
        for (const TimedEffectRow& effect : table.effects) {
            if (timed[effect.slot] > 0) {
                timed[effect.slot] -= elapsed;
            }
        }
    }

    [[nodiscard]] double top() const { return gameArea.y; }
    [[nodiscard]] double bottom() const { return gameArea.y + gameArea.height; }
    [[nodiscard]] double right() const { return gameArea.x + gameArea.width; }
};

} // namespace game
