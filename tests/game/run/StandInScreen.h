#pragma once

#include "engine/AssetManager.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "game/GameContext.h"
#include "game/screens/inGame/FoodItemSteps.h"
#include "game/screens/inGame/ObstacleSteps.h"
#include "game/screens/inGame/ParticleSteps.h"
#include "game/screens/inGame/RunScreen.h"
#include "game/screens/inGame/RunState.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "tests/support/SoftwareRenderer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {
class Hero;
class Item;
class Obstacle;
} // namespace game

namespace runtest {

// The sounds asked for, by name, in order.
class HeardAudio final : public platform::Audio {
public:
    bool load(const std::string&, const std::string&, bool) override { return true; }
    void playEffect(const std::string& name) override { heard.push_back(name); }
    void playMusic(const std::string& name, int) override { heard.push_back(name); }
    void stopAll() override {}

    std::vector<std::string> heard;
};

// A run screen without the rest of the game: the real steps (items, obstacles, particles) and a real hero on
// a plain play sprite of a stage of its own, with the game's own pictures, catalogues and a seeded draw, and
// a run prepared as the run screen prepares one (960x540, three lives, nothing lasting, the hero's position
// for the steps at (300, 250), nothing moving). What the steps show and end is written down for the test to
// read: the readouts, the sounds, the run's end.
class StandInScreen final : public game::RunScreen {
public:
    struct Config {
        std::uint64_t seed = 1;
        // Local wall-clock time; default 2026-06-15T12:00:00 local, outside every promotion.
        std::optional<std::int64_t> startTimeMs;
        // The tables the run plays by; the shipped ones by default.
        game::ItemTable table;
        // Whether the timed effects that have trails get them (the game's hardware rendering).
        bool trails = false;
    };

    StandInScreen();
    explicit StandInScreen(Config config);
    ~StandInScreen() override;

    // RunScreen
    [[nodiscard]] game::RunState& run() override { return run_; }
    [[nodiscard]] game::GameContext& context() const override { return *context_; }
    [[nodiscard]] engine::AssetManager& assets() const override { return *assets_; }
    [[nodiscard]] Size heroSize() const override;
    [[nodiscard]] engine::ParticleSystem* trail(const game::TimedEffectRow& effect) const override;
    [[nodiscard]] game::ParticleSteps& particles() const override { return *particles_; }
    void showFoodScore(int score) override { shownFoodScore = score; }
    void showDiamondScore(int diamonds) override { shownDiamondScore = diamonds; }
    void showLives(int lives) override { shownLives = lives; }
    void endGame() override;

    [[nodiscard]] game::FoodItemSteps& items() { return *items_; }
    [[nodiscard]] game::ObstacleSteps& obstacles() { return *obstacles_; }
    [[nodiscard]] engine::Sprite& play() { return *play_; }
    // The run's hero, on the stage with its art; the steps see it at the run's heroX and heroY.
    [[nodiscard]] game::Hero& hero() { return *hero_; }
    [[nodiscard]] platform::SimulatedClock& clock() { return clock_; }
    [[nodiscard]] const std::vector<std::string>& heard() const { return audio_.heard; }

    // An item of the type in play at (x, y).
    game::Item* itemAt(int type, double x, double y);
    [[nodiscard]] bool inPlay(const game::Item* item) const;
    // An obstacle in play, past its lookout, that overlaps the hero's box in the next obstacle step.
    game::Obstacle* obstacleOnHero(int type = 1);

    // What the steps last showed; -1 until they show something.
    int shownFoodScore = -1;
    int shownDiamondScore = -1;
    int shownLives = -1;
    // How many times the steps ended the run.
    int endings = 0;

protected:
    void addToPlayObject(std::unique_ptr<engine::DisplayObject> child) override;

private:
    support::SoftwareRenderer software_;
    std::unique_ptr<engine::AssetManager> assets_;
    platform::SimulatedClock clock_;
    platform::SeededRandom random_;
    HeardAudio audio_;
    platform::Services services_;
    std::unique_ptr<game::GameContext> context_;
    game::RunState run_;
    engine::Stage stage_{960, 540};
    engine::Sprite* play_ = nullptr;
    game::Hero* hero_ = nullptr;
    std::array<std::unique_ptr<engine::ParticleSystem>, game::TIMED_SLOTS> trails_;
    std::unique_ptr<game::ParticleSteps> particles_;
    std::unique_ptr<game::FoodItemSteps> items_;
    std::unique_ptr<game::ObstacleSteps> obstacles_;
};

} // namespace runtest
