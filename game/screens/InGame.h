#pragma once

#include "engine/Sprite.h"
#include "game/gameElements/ItemKinds.h"
#include "game/screens/inGame/RunScreen.h"
#include "game/screens/inGame/RunState.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>

namespace engine {
class AssetManager;
class Event;
class Image;
class KeyboardEvent;
class ParticleSystem;
class TouchEvent;
} // namespace engine

namespace game {

class ConsumablesFlow;
class ConsumablesPanel;
class FallEffects;
class HeroAura;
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
class RunHeader;
class SteeringHint;

// The run screen. Built once, it owns everything of a run: the sky, the hero, the items, obstacles and
// particles with their pools, the heads-up display, the pause button, the power-up header (RunHeader), the
// consumables flow that opens every run (ConsumablesFlow) and the game-over panel that closes it. This class
// is the run's state machine: preparing and starting a run, and each displayed frame the time step, then the
// tick (run-in, flight, fall), then the tilt movement; and the run's input. It is the screen its steps play
// on (RunScreen).
class InGame : public engine::Sprite, public RunScreen {
public:
    InGame(engine::AssetManager& assets, GameContext& context);
    ~InGame() override;

    // Prepares a new run and opens the consumables panel.
    void initialize();
    // Starts the run after a consumable was activated.
    void startGame();
    void launchHero();
    void endGame() override;

    void showConsumables();
    void checkConsumables();
    void hideConsumablesHeader();
    // Activates the consumable at this catalogue position and no other; any other number clears them all.
    void setConsumableActive(int index);

    // Starts the run from the panel's Start button, with no consumable.
    void startWithoutConsumable();
    // The balance the panel shows.
    [[nodiscard]] int credit() const;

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
    [[nodiscard]] RunState& run() override { return run_; }
    [[nodiscard]] engine::AssetManager& assets() const override { return assets_; }
    [[nodiscard]] GameContext& context() const override { return context_; }
    [[nodiscard]] Hero* hero() const { return hero_; }
    [[nodiscard]] HUD* hud() const { return hud_; }
    [[nodiscard]] GameBackground* background() const { return background_; }
    [[nodiscard]] PauseButton* pauseButton() const { return pauseButton_; }
    [[nodiscard]] PauseOverlay* pauseOverlay() const { return pauseOverlay_; }
    [[nodiscard]] SteeringHint* steeringHint() const { return steeringHint_; }
    // Null once its Back button has closed it.
    [[nodiscard]] ConsumablesPanel* consumablesContainer() const;
    [[nodiscard]] FoodItemSteps& items() const { return *items_; }
    [[nodiscard]] ObstacleSteps& obstacles() const { return *obstacles_; }
    [[nodiscard]] ParticleSteps& particles() const override { return *particles_; }
    // The trail of a timed effect; null without hardware rendering or for an effect without one.
    [[nodiscard]] engine::ParticleSystem* trail(const TimedEffectRow& effect) const override;
    [[nodiscard]] Size heroSize() const override;
    // On the HUD.
    void showFoodScore(int score) override;
    void showDiamondScore(int diamonds) override;
    void showLives(int lives) override;
    // The header's spots, left to right (headerSpots of the run's table), and the icon of one, active or
    // inactive; null past the last spot.
    [[nodiscard]] std::span<const HeaderSpot> headerSpots() const;
    [[nodiscard]] engine::Image* headerIcon(int index, bool active) const;
    // The marks of a run ending: the darkening, the flash and the smoke of the fall.
    [[nodiscard]] const FallEffects& fallEffects() const { return *fall_; }
    // The light around the hero while a power-up lasts.
    [[nodiscard]] const HeroAura& heroAura() const { return *aura_; }

    // The index of the first child above the play (the pause button); the children below it are the sky,
    // the trails, the hero and the pooled run objects.
    [[nodiscard]] int playIndex() const;

private:
    // Below the pause button, the power-up header and the HUD, which always stand above the play.
    void addToPlayObject(std::unique_ptr<engine::DisplayObject> child) override;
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
    std::unique_ptr<ConsumablesFlow> consumables_;
    // The clock when the application last went to the background, NaN while it is in front.
    double deactivatedAt_;
    bool tiltSubscribed_ = false;
    std::optional<RunResult> lastRunResult_;
    std::function<void(double, double, double)> accelListener_;

    GameBackground* background_ = nullptr;
    // By the timed effect's slot.
    std::array<engine::ParticleSystem*, TIMED_SLOTS> trails_{};
    Hero* hero_ = nullptr;
    engine::Sprite* playTop_ = nullptr;
    PauseButton* pauseButton_ = nullptr;
    PauseOverlay* pauseOverlay_ = nullptr;
    SteeringHint* steeringHint_ = nullptr;
    std::unique_ptr<RunHeader> header_;
    std::unique_ptr<FallEffects> fall_;
    std::unique_ptr<HeroAura> aura_;
    std::unique_ptr<FoodItemSteps> items_;
    std::unique_ptr<ObstacleSteps> obstacles_;
    std::unique_ptr<ParticleSteps> particles_;
    HUD* hud_ = nullptr;
    GameOverContainer* gameOver_ = nullptr;
};

} // namespace game
