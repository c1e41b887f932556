#pragma once

#include "engine/Sprite.h"
#include "game/gameElements/ItemKinds.h"
#include "game/screens/inGame/RunState.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace engine {
class AssetManager;
class Event;
class Image;
class KeyboardEvent;
class ParticleSystem;
class TouchEvent;
} // namespace engine

namespace game {

class ConsumablesPanel;
class GameContext;
class FoodItemSteps;
class GameBackground;
class GameOverContainer;
class HUD;
class Hero;
class NavigationEvent;
class ObstacleSteps;
class ParticleSteps;
class PauseButton;
class PauseOverlay;
class SteeringHint;

// The run screen. Built once, it owns everything of a run: the sky, the hero, the items, obstacles and
// particles with their pools, the heads-up display, the pause button and the power-up header, the
// consumables panel that opens every run and the game-over panel that closes it. Each displayed frame runs
// the time step, then the tick (a small state machine: run-in, flight, fall), then the tilt movement.
class InGame : public engine::Sprite {
public:
    InGame(engine::AssetManager& assets, GameContext& context);
    ~InGame() override;

    // Prepares a new run and opens the consumables panel.
    void initialize();
    // Starts the run after a consumable was activated.
    void startGame();
    void launchHero();
    void endGame();

    void showConsumables();
    void checkConsumables();
    void hideConsumablesHeader();
    // Activates the consumable at this catalogue position and no other; any other number clears them all.
    void setConsumableActive(int index);

    void getCreditLocalDB();
    [[nodiscard]] int getTotalCreditLocalDB();
    void updateOnlyCreditLocalDB(int credit);
    [[nodiscard]] int credit() const { return credit_; }

    // The frame handlers, public so that a benchmark can drive one tick.
    void calculateElapsed(engine::Event& event);
    void onGameTick(engine::Event& event);

    // Whether the power-up trails exist; a headless test can force it before the screen is built.
    [[nodiscard]] bool isHardwareRendering() const { return isHardwareRendering_; }

    // What the last game over handed to the game-over panel.
    struct RunResult {
        int score = 0;
        int distance = 0;
        int diamondNumber = 0;
    };
    [[nodiscard]] const std::optional<RunResult>& lastRunResult() const { return lastRunResult_; }

    [[nodiscard]] GameOverContainer* gameOverContainer() const { return gameOver_; }
    [[nodiscard]] RunState& run() { return run_; }
    [[nodiscard]] engine::AssetManager& assets() const { return assets_; }
    [[nodiscard]] GameContext& context() const { return context_; }
    [[nodiscard]] Hero* hero() const { return hero_; }
    [[nodiscard]] HUD* hud() const { return hud_; }
    [[nodiscard]] GameBackground* background() const { return background_; }
    [[nodiscard]] PauseButton* pauseButton() const { return pauseButton_; }
    [[nodiscard]] PauseOverlay* pauseOverlay() const { return pauseOverlay_; }
    [[nodiscard]] SteeringHint* steeringHint() const { return steeringHint_; }
    // Adds a run object (a pooled item, obstacle or particle, a new hero) below the pause button, the
    // power-up header and the HUD, which always stand above the play.
    template <class T> T* addToPlay(std::unique_ptr<T> child) {
        return addChildAt(std::move(child), playIndex());
    }
    [[nodiscard]] ConsumablesPanel* consumablesContainer() const { return consumablesContainer_; }
    [[nodiscard]] FoodItemSteps& items() const { return *items_; }
    [[nodiscard]] ObstacleSteps& obstacles() const { return *obstacles_; }
    [[nodiscard]] ParticleSteps& particles() const { return *particles_; }
    [[nodiscard]] engine::ParticleSystem* particleCoffee() const { return particleCoffee_; }
    [[nodiscard]] engine::ParticleSystem* particleMushroom() const { return particleMushroom_; }
    // The header icon of velocity (0), attractor (1) or coin (2), active or inactive.
    [[nodiscard]] engine::Image* headerIcon(int index, bool active) const;

private:
    [[nodiscard]] int playIndex() const;
    void onAddedToStage(engine::Event& event);
    void onKeyBackInGame(engine::KeyboardEvent& event);
    void onStageActivate(engine::Event& event);
    void onStageDeactivate(engine::Event& event);
    void onTouch(engine::TouchEvent& event);
    void onAccelUpdate(double ax, double ay, double az);
    void moveHero(engine::Event& event);
    void stopTilt();
    void onPauseButtonClick(engine::Event& event);
    void onDesktopKey(engine::KeyboardEvent& event);
    void togglePause();
    void playAgain(NavigationEvent& event);

    void onStartButtonClick(engine::Event& event);
    // Any row's activate button: the row is the one whose button it is.
    void onActivateBtnClick(engine::Event& event);
    void onConsumableBackBtnClick(engine::Event& event);
    void activateConsumable(int index);
    void showRunDisplay();

    Hero* replaceHero();
    void idleStep();
    void flyingStep();
    void overStep();
    void shakeAnimation();
    void shakeTo(double x, double y);
    void gameOver();

    engine::AssetManager& assets_;
    GameContext& context_;
    bool isHardwareRendering_ = false;
    RunState run_;
    int credit_ = 0;
    // The clock when the application last went to the background, NaN while it is in front.
    double deactivatedAt_;
    bool tiltSubscribed_ = false;
    std::optional<RunResult> lastRunResult_;
    std::function<void(double, double, double)> accelListener_;

    GameBackground* background_ = nullptr;
    engine::ParticleSystem* particleCoffee_ = nullptr;
    engine::ParticleSystem* particleMushroom_ = nullptr;
    Hero* hero_ = nullptr;
    engine::Sprite* playTop_ = nullptr;
    PauseButton* pauseButton_ = nullptr;
    PauseOverlay* pauseOverlay_ = nullptr;
    SteeringHint* steeringHint_ = nullptr;
    // Velocity, attractor, coin; active and inactive image each.
    std::array<engine::Image*, ItemKinds::HEADER_ORDER.size()> headerActive_{};
    std::array<engine::Image*, ItemKinds::HEADER_ORDER.size()> headerInactive_{};
    std::unique_ptr<FoodItemSteps> items_;
    std::unique_ptr<ObstacleSteps> obstacles_;
    std::unique_ptr<ParticleSteps> particles_;
    HUD* hud_ = nullptr;
    GameOverContainer* gameOver_ = nullptr;
    ConsumablesPanel* consumablesContainer_ = nullptr;
    // A panel closed by its own button is kept until the next one replaces it: it is still dispatching.
    std::unique_ptr<engine::DisplayObject> closedPanel_;
};

} // namespace game
