/*
 * Runs the play screen from the consumables panel to the game-over panel. initialize resets the
 * shared run_ and shows the consumables; a start method then puts in a new hero and launchHero
 * adds the per-frame tick. The tick picks idleStep, flyingStep or overStep by run_.gameState, and
 * once the hero has fallen out of view gameOver shows the result, from which playAgain leads back
 * to initialize. calculateElapsed is a frame handler of its own that gives the steps their
 * seconds. The children are built in onAddedToStage, so initialize needs the screen to be on a
 * stage first.
 */
#include "game/screens/InGame.h"

#include "engine/AssetManager.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/KeyboardEvent.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderer.h"
#include "engine/Stage.h"
#include "engine/Touch.h"
#include "engine/TouchEvent.h"
#include "engine/Tween.h"
#include "game/Assets.h"
#include "game/DisplayFramework.h"
#include "game/GameContext.h"
#include "game/Reports.h"
#include "game/Sounds.h"
#include "game/SteeringHintRecord.h"
#include "game/events/NavigationEvent.h"
#include "game/gameElements/GameBackground.h"
#include "game/gameElements/Hero.h"
#include "game/score/RunRecords.h"
#include "game/screens/inGame/ConsumablesFlow.h"
#include "game/screens/inGame/ConsumablesPanel.h"
#include "game/screens/inGame/FallEffects.h"
#include "game/screens/inGame/FoodItemSteps.h"
#include "game/screens/inGame/HeroAura.h"
#include "game/screens/inGame/HeroSteering.h"
#include "game/screens/inGame/ObstacleSteps.h"
#include "game/screens/inGame/ParticleSteps.h"
#include "game/screens/inGame/RunHeader.h"
#include "game/ui/GameOverContainer.h"
#include "game/ui/HUD.h"
#include "game/ui/PauseButton.h"
#include "game/ui/PauseOverlay.h"
#include "game/ui/SteeringHint.h"
#include "game/util/Rounding.h"
#include "platform/Accelerometer.h"
#include "platform/Clock.h"

#include <cmath>
#include <spdlog/spdlog.h>

namespace game {

namespace {

constexpr double TILT_FACTOR = 105;
constexpr double FALL_TURN_DEGREES = -30;
// Above this speed flyingStep makes wind and sets the hero's animation speed to 1; at or below it,
// to 0.
constexpr double FAST_FLIGHT = GameConstants::HERO_MIN_SPEED + 100;
constexpr int NO_CONSUMABLE = -1;
constexpr int DAILY_DIAMONDS = 10;

// An accelerometer that is present but not supported counts as none, so callers need just one null
// test.
platform::Accelerometer* accelerometer(const platform::Services& services) {
    platform::Accelerometer* accel = services.accelerometer;
    return accel != nullptr && accel->isSupported() ? accel : nullptr;
}

} // namespace

InGame::InGame(engine::AssetManager& assets, GameContext& context)
    : assets_(assets), context_(context),
      consumables_(std::make_unique<ConsumablesFlow>(*this, assets, context, run_)),
      deactivatedAt_(std::numeric_limits<double>::quiet_NaN()) {
    // An override in the context wins; the renderer's own answer counts only when none is set. The
    // result decides whether trails are built.
    isHardwareRendering_ =
        context_.screen.hardwareRenderingOverride.value_or(assets.renderer().isHardwareAccelerated());
    accelListener_ = [this](double ax, double ay, double az) {
        onAccelUpdate(ax, ay, az);
    };
    setVisible(false);
    addEventListener(engine::Event::ADDED_TO_STAGE, this, &InGame::onAddedToStage);
}

InGame::~InGame() {
    // The listener captures this, and the accelerometer belongs to the services: left in place, it
    // would call into a destroyed screen.
    if (tiltSubscribed_) {
        if (platform::Accelerometer* accel = accelerometer(context_.services)) {
            accel->setListener({});
        }
    }
}

void InGame::onAddedToStage(engine::Event&) {
    // The children are built once; with the listener still there, a second adding to a stage would
    // build another set.
    removeEventListener(engine::Event::ADDED_TO_STAGE, this, &InGame::onAddedToStage);
    engine::Stage& stage = *this->stage();
    run_.table = context_.catalogues.itemTable;
    // A full-screen width of zero or less counts as unknown, and the stage's width takes its
    // place.
    run_.W = context_.screen.fullScreenWidth > 0 ? context_.screen.fullScreenWidth : stage.stageWidth();
    run_.H = stage.stageHeight();
    stage.addEventListener(DisplayFramework::ACTIVATE, this, &InGame::onStageActivate);
    stage.addEventListener(DisplayFramework::DEACTIVATE, this, &InGame::onStageDeactivate);

    background_ = addChild(std::make_unique<GameBackground>(context_.media.assets));
    if (isHardwareRendering_) {
        for (const TimedEffectRow& effect : run_.table.effects) {
            // An effect without a trail leaves its slot empty, which is why onGameTick tests each
            // slot for null.
            if (effect.trail == nullptr) {
                continue;
            }
            auto system = std::make_unique<engine::ParticleSystem>(
                ParticleAssets::trailXML(context_.media.dataFiles, effect.trail),
                context_.media.assets.ParticleTexture());
            trails_[effect.slot] = addChild(std::move(system));
            stage.juggler().add(trails_[effect.slot]);
        }
    }
    fall_ = std::make_unique<FallEffects>(*this, context_, run_.W, run_.H);
    aura_ = std::make_unique<HeroAura>(*this, context_);
    // Everything of the play goes in under this empty marker: raising the pause button over the pause veil
    // must never let a later item or obstacle be drawn over the header, the heads-up display or the veil.
    playTop_ = addChild(std::make_unique<engine::Sprite>());
    replaceHero();

    auto pause = std::make_unique<PauseButton>(assets_);
    context_.screen.scale.applyInterfaceTo(*pause);
    pause->setPosition(2 * pause->width(), pause->height() / 2);
    pause->addEventListener(engine::Event::TRIGGERED, this, &InGame::onPauseButtonClick);
    pauseButton_ = addChild(std::move(pause));

    header_ = std::make_unique<RunHeader>(*this, assets_, context_.screen.scale, run_.table);

    items_ = std::make_unique<FoodItemSteps>(*this);
    obstacles_ = std::make_unique<ObstacleSteps>(*this);
    particles_ = std::make_unique<ParticleSteps>(*this);

    hud_ = addChild(std::make_unique<HUD>(assets_, context_));
    header_->layOut(*pauseButton_, hud_->leftEdge(this), hud_->plateBottom(),
                    context_.media.dataFiles.outputScale());
    steeringHint_ = addChild(std::make_unique<SteeringHint>(
        assets_.renderer(), run_.W, run_.H, context_.screen.scale, context_.media.dataFiles.outputScale()));
    pauseOverlay_ = addChild(std::make_unique<PauseOverlay>(
        assets_.renderer(), run_.W, run_.H, context_.screen.scale, context_.media.dataFiles.outputScale()));
    auto gameOver = std::make_unique<GameOverContainer>(assets_, context_);
    gameOver->addEventListener(NavigationEvent::CHANGE_SCREEN, this, &InGame::playAgain);
    gameOver_ = addChild(std::move(gameOver));
}

std::span<const HeaderSpot> InGame::headerSpots() const {
    // The header exists only after onAddedToStage; until then there are no spots, and headerIcon
    // gives null.
    return header_ != nullptr ? header_->spots() : std::span<const HeaderSpot>{};
}

engine::Image* InGame::headerIcon(int index, bool active) const {
    return header_ != nullptr ? header_->icon(index, active) : nullptr;
}

int InGame::credit() const {
    return consumables_->credit();
}

ConsumablesPanel* InGame::consumablesContainer() const {
    return consumables_->panel();
}

engine::ParticleSystem* InGame::trail(const TimedEffectRow& effect) const {
    // Null for an effect without a trail, and for every effect when rendering is not by hardware.
    return trails_.at(effect.slot);
}

RunScreen::Size InGame::heroSize() const {
    return {hero_->width(), hero_->height()};
}

void InGame::showFoodScore(int score) {
    hud_->setFoodScore(score);
}

void InGame::showDiamondScore(int diamonds) {
    hud_->setDiamondScore(diamonds);
}

void InGame::showLives(int lives) {
    hud_->setLives(lives);
}

// ---- Preparing and starting a run ----

void InGame::initialize() {
    engine::Stage& stage = *this->stage();
    stage.addEventListener(engine::KeyboardEvent::KEY_DOWN, this, &InGame::onKeyBackInGame);

    context_.media.sounds.stopAll();
    gameOver_->setVisible(false);
    // The last run's handlers go before anything is reset, so that no tick works on a
    // half-prepared run. calculateElapsed is added again below, ahead of the onGameTick that
    // launchHero adds later.
    removeEventListener(engine::Event::ENTER_FRAME, this, &InGame::calculateElapsed);
    removeEventListener(engine::TouchEvent::TOUCH, this, &InGame::onTouch);
    removeEventListener(engine::Event::ENTER_FRAME, this, &InGame::onGameTick);
    stage.removeEventListener(engine::KeyboardEvent::DESKTOP_KEY, this, &InGame::onDesktopKey);
    // A run left without its end (the menu reached during flight) must not keep steering the next hero.
    stopTilt();

    setVisible(true);
    addEventListener(engine::Event::ENTER_FRAME, this, &InGame::calculateElapsed);
    // The sky scrolls after this frame's tick, by the speed the tick has just set.
    background_->scrollAfterEarlierHandlers();

    context_.media.sounds.sndBgGame.play(999);

    // With W 1000 and H 800 this gives 0, 100, 1000 - 400 = 600 and 800 - 250 = 550. The steering
    // steps bound the hero by it.
    run_.gameArea = {0, 100, run_.W - static_cast<int>(run_.W * 0.4), run_.H - 250};

    run_.lives = GameConstants::HERO_LIVES;
    run_.hitObstacle = 0;
    run_.cameraShake = 0;
    run_.playerSpeed = 0;
    run_.scoreItems = 0;
    run_.scoreDistance = 0;
    run_.diamondItems = 0;
    items_->resetPattern();
    run_.timed = {};
    run_.gameState = GameState::IDLE;

    Hero* hero = replaceHero();
    hero->setPosition(-run_.W, run_.H / 2);
    hero->setState(HeroState::IDLE);
    // The target starts at the hero's own place, so without a touch the entry in idleStep stays
    // level at half the height.
    run_.touchX = hero->x();
    run_.touchY = hero->y();

    hud_->setFoodScore(0);
    hud_->setDistance(0);
    hud_->setLives(GameConstants::HERO_LIVES);
    // Shows the day's count, not the run's: run_.diamondItems has just gone back to 0.
    hud_->setDiamondScore(context_.mission.TODAY_DIAMOND_NUMBER);

    run_.gamePaused = false;
    pauseOverlay_->setVisible(false);
    steeringHint_->setVisible(false);
    fall_->reset();
    aura_->hide();
    background_->setGamePaused(false);
    background_->setSpeed(0);
    background_->setState(0);

    pauseButton_->setVisible(false);

    // Comes last because it hides the new hero and the heads-up display set up above.
    showConsumables();
}

int InGame::playIndex() const {
    // Before the marker exists, children go to the end of the list.
    return playTop_ != nullptr ? getChildIndex(playTop_) : numChildren();
}

void InGame::addToPlayObject(std::unique_ptr<engine::DisplayObject> child) {
    // The child takes the marker's index and pushes the marker up by one: with the marker at 5,
    // the child gets 5 and the marker 6. The next child therefore lands over this one, still under
    // the marker.
    addChildObjectAt(std::move(child), playIndex());
}

Hero* InGame::replaceHero() {
    // A pointer to the hero taken before this call must not be used after it. The new hero goes in
    // directly under the marker, over whatever is already in play.
    if (hero_ != nullptr) {
        removeChild(hero_);
    }
    hero_ = addToPlay(std::make_unique<Hero>(assets_, context_));
    return hero_;
}

void InGame::showRunDisplay() {
    consumables_->hide();
    hud_->setVisible(true);
    pauseButton_->setVisible(true);
    // Armed here and used by the first flying tick, so tilt does not act while the hero is still
    // coming in.
    run_.firTimeAccelerometer = true;
}

void InGame::startWithoutConsumable() {
    showRunDisplay();
    sendReport(context_, "START_BUTTON");
    logAnalytics(context_, "User START_BUTTON");
    // The hero made by initialize was hidden by showConsumables; a fresh one enters instead, from
    // one hero width left of zero.
    Hero* hero = replaceHero();
    hero->setPosition(-hero->width(), run_.H / 2);
    hero->setState(HeroState::IDLE);
    launchHero();
}

void InGame::startGame() {
    // Fills the header before the run display appears. startWithoutConsumable leaves that to the
    // first tick, which calls checkConsumables as well.
    checkConsumables();
    showRunDisplay();
    sendReport(context_, "START_GAME");
    logAnalytics(context_, "START_GAME");
    run_.gameState = GameState::IDLE;
    Hero* hero = replaceHero();
    hero->setPosition(-hero->width(), run_.H / 2);
    hero->setState(HeroState::IDLE);
    launchHero();
}

void InGame::launchHero() {
    run_.playerSpeed = 0;
    // Without a usable accelerometer tiltOf is handed null.
    steeringHint_->show(SteeringHintRecord(context_.services.storage).takeRun(),
                        SteeringHint::tiltOf(accelerometer(context_.services)));
    addEventListener(engine::TouchEvent::TOUCH, this, &InGame::onTouch);
    // From here on the run moves. The handler is taken off at the end of the fall in overStep, or
    // by the next initialize.
    addEventListener(engine::Event::ENTER_FRAME, this, &InGame::onGameTick);
    stage()->addEventListener(engine::KeyboardEvent::DESKTOP_KEY, this, &InGame::onDesktopKey);
}

// ---- The consumables panel and the header ----

void InGame::showConsumables() {
    hud_->setVisible(false);
    // The header would otherwise keep showing the last run's effects beside the panel.
    hideConsumablesHeader();
    hero_->setVisible(false);
    consumables_->show();
}

void InGame::setConsumableActive(int index) {
    run_.activateOnly(index);
}

void InGame::checkConsumables() {
    header_->show(run_);
}

void InGame::hideConsumablesHeader() {
    header_->hide();
}

// ---- The frame ----

void InGame::calculateElapsed(engine::Event&) {
    // Goes on during a pause and while the consumables are shown, so the first tick after either
    // measures one frame and not the whole wait. Timer values of 1000 and 1016 give 0.016 seconds.
    run_.timePrevious = run_.timeCurrent;
    run_.timeCurrent = context_.services.clock->getTimer();
    // The very first step has nothing to measure from.
    run_.elapsed = std::isnan(run_.timePrevious) ? 0 : (run_.timeCurrent - run_.timePrevious) * 0.001;
}

void InGame::onStageDeactivate(engine::Event&) {
    // NaN means that no time away is being measured; a real timer value marks the start of one.
    deactivatedAt_ = context_.services.clock->getTimer();
}

void InGame::onStageActivate(engine::Event&) {
    // The time in the background is not play: the step after the return measures as if the application had
    // never left, one ordinary frame.
    if (!std::isnan(deactivatedAt_)) {
        // Example: last frame at 5000, left at 5010, back at 65010. timeCurrent becomes 65000, and
        // a frame at 65016 measures 0.016 seconds instead of a minute.
        run_.timeCurrent += context_.services.clock->getTimer() - deactivatedAt_;
    }
    deactivatedAt_ = std::numeric_limits<double>::quiet_NaN();
}

void InGame::onGameTick(engine::Event&) {
    // Ahead of the pause test, so the lives shown are right during a pause too.
    hud_->setLives(run_.lives);
    if (run_.gamePaused) {
        return;
    }
    if (isHardwareRendering_) {
        // The trails start a quarter of the hero's width to the right of its x: for a width of 80,
        // 20 further on.
        const double x = hero_->x() + hero_->width() * 0.25;
        for (engine::ParticleSystem* trail : trails_) {
            if (trail != nullptr) {
                trail->setEmitterX(x);
                trail->setEmitterY(hero_->y());
            }
        }
    }
    checkConsumables();
    switch (run_.gameState) {
    case GameState::IDLE:
        idleStep();
        break;
    case GameState::FLYING:
        flyingStep();
        break;
    case GameState::OVER:
        overStep();
        break;
    default:
        break;
    }
    // The state is read again because the step above may have changed it: on the tick that
    // idleStep switches to FLYING the aura already follows the hero.
    if (run_.gameState == GameState::FLYING) {
        aura_->follow(*hero_, run_.lasting(&TimedEffectRow::boostsSpeed),
                      run_.lasting(&TimedEffectRow::attractsItems));
    } else {
        aura_->hide();
    }
}

void InGame::idleStep() {
    Hero& hero = *hero_;
    // The hero comes in by a tenth of the width per tick until it reaches a quarter of it. With W
    // 1000 and a start at -100, it moves to 0, 100, 200 and 300, and the fifth tick starts the
    // flight, as far as bound leaves x alone.
    if (hero.x() < run_.W * 0.25) {
        hero.setX(hero.x() + run_.W * 0.1);
        hero.setY(hero.y() - (hero.y() - run_.touchY) * 0.1);
        // Closes one hundredth of the gap to the minimum speed per tick, so the flight begins well
        // below that speed and flyingStep goes on raising it.
        run_.playerSpeed += (GameConstants::HERO_MIN_SPEED - run_.playerSpeed) * 0.01;
        background_->setSpeed(run_.playerSpeed * run_.elapsed);
    } else {
        run_.gameState = GameState::FLYING;
        hero.setState(HeroState::FLYING);
    }
    HeroSteering::tilt(hero, run_.touchY);
    HeroSteering::bound(hero, run_.gameArea, hero.width() / 2);
}

void InGame::flyingStep() {
    Hero& hero = *hero_;
    if (run_.lasting(&TimedEffectRow::boostsSpeed)) {
        // Closes a fifth of the gap to the maximum per tick. The pull towards the minimum further
        // down still applies, so the speed settles a little under the maximum.
        run_.playerSpeed += (GameConstants::HERO_MAX_SPEED - run_.playerSpeed) * 0.2;
    }
    // While hitObstacle is above zero the hero does not follow the touch target. It drops by one
    // per tick, so a hit that sets it to 20 takes 20 ticks to pass.
    if (run_.hitObstacle <= 0) {
        HeroSteering::followTarget(hero, run_.touchX, run_.touchY);
        if (run_.playerSpeed > FAST_FLIGHT) {
            particles_->createWindForce();
            hero.setHeroAnimationSpeed(1);
        } else {
            hero.setHeroAnimationSpeed(0);
        }
        HeroSteering::tilt(hero, run_.touchY);
        HeroSteering::bound(hero, run_.gameArea, hero.width());
    } else {
        // An absorbing effect spares the hero the hit state and motion, but the count still runs
        // down and the screen still shakes.
        if (!run_.lasting(&TimedEffectRow::absorbsHits)) {
            if (hero.state() != HeroState::HIT) {
                hero.setState(HeroState::HIT);
            }
            HeroSteering::hitMotion(hero, run_.gameArea, run_.H, run_.hitObstacle);
        }
        run_.hitObstacle -= 1;
        // Set afresh from the count, so the shake weakens as the hit passes. When the count
        // reaches 0, shakeAnimation puts the screen back in place.
        run_.cameraShake = run_.hitObstacle;
        shakeAnimation();
    }
    run_.countDown();
    // Takes away one hundredth of the excess over the minimum: 100 above becomes 99. Once a boost
    // ends, an excess of 200 needs about 69 ticks to fall below 100, where the wind stops. Below
    // the minimum the same line raises the speed.
    run_.playerSpeed -= (run_.playerSpeed - GameConstants::HERO_MIN_SPEED) * 0.01;

    items_->setFoodItemsPattern();
    items_->createFoodItemsPattern();
    obstacles_->initObstacle();

    // Taken after steering and before the items and obstacles are animated, so whatever reads them
    // there gets this tick's position, cut to whole numbers: 199.7 becomes 199.
    run_.heroX = static_cast<int>(hero.x());
    run_.heroY = static_cast<int>(hero.y());

    items_->animateFoodItems();
    obstacles_->animateObstacles();
    // From the tick of the hit itself.
    hero.showHit(run_.hitObstacle, run_.lasting(&TimedEffectRow::absorbsHits));
    particles_->animateEatParticles();
    particles_->animateWindParticles();

    background_->setSpeed(run_.playerSpeed * run_.elapsed);
    // A speed of 500 held for two seconds adds 500 * 2 * 0.01 = 10. The sum keeps its fractions;
    // only the figure shown is rounded.
    run_.scoreDistance += run_.playerSpeed * run_.elapsed * 0.01;
    hud_->setDistance(roundHalfUp(run_.scoreDistance));

    // Follows the item step, so a count raised in this tick is already included. The display stops
    // at ten: a count of 12 shows 10.
    if (context_.mission.TODAY_DIAMOND_NUMBER >= DAILY_DIAMONDS) {
        hud_->setDiamondScore(DAILY_DIAMONDS);
        context_.mission.FIRST_TODAY_MISSION = true;
    } else {
        context_.mission.FIRST_TODAY_MISSION_1 = true;
    }

    // Subscribes once per run. Without a usable accelerometer the flag stays set, so each later
    // flying tick asks again and tilt can still join during the run.
    if (run_.firTimeAccelerometer) {
        if (platform::Accelerometer* accel = accelerometer(context_.services)) {
            run_.firTimeAccelerometer = false;
            accel->setListener(accelListener_);
            tiltSubscribed_ = true;
            addEventListener(engine::Event::ENTER_FRAME, this, &InGame::moveHero);
        }
    }
}

void InGame::overStep() {
    // Nothing is left to collect or hit while the hero falls. The step runs on each tick of the
    // fall, so the calls repeat.
    items_->disposeAll();
    obstacles_->disposeAll();
    particles_->disposeAll();
    Hero& hero = *hero_;
    hero.showHit(0, false);
    HeroSteering::setRotationDegrees(hero, HeroSteering::rotationDegrees(hero) + FALL_TURN_DEGREES);
    fall_->step(run_.elapsed, hero.x(), hero.y());
    // The fall covers one stage height per second: with H 800 and a frame of 0.016 seconds, 12.8.
    // It ends once the hero is its own width below the bottom edge.
    if (hero.y() < run_.H + hero.width()) {
        run_.playerSpeed -= run_.playerSpeed * run_.elapsed;
        hero.setY(hero.y() + run_.H * run_.elapsed);
    } else {
        run_.playerSpeed = 0;
        // Taken off before gameOver, so that the panel is filled and faded in only once.
        removeEventListener(engine::Event::ENTER_FRAME, this, &InGame::onGameTick);
        gameOver();
    }
    // Rounded down, unlike in flight: a speed of 300 over 0.016 seconds is 4.8 and scrolls 4.
    background_->setSpeed(std::floor(run_.playerSpeed * run_.elapsed));
}

void InGame::shakeAnimation() {
    if (run_.cameraShake > 0) {
        run_.cameraShake -= 0.1;
        const double shake = run_.cameraShake;
        // Spreads the offset evenly around zero. With a shake of 19.9, a random value of 0.75
        // gives 14.925 - 9.95 = 4.975, and the cast cuts it to 4.
        const double x = context_.random() * shake - shake * 0.5;
        const double y = context_.random() * shake - shake * 0.5;
        shakeTo(static_cast<int>(x), static_cast<int>(y));
    } else if (this->x() != 0 || this->y() != 0) {
        shakeTo(0, 0);
    }
}

// Only the play shakes: the sky, the HUD, the pause button and the power-up header hold still, so that the
// stage's edge never shows and nothing of the interface leaves the screen.
void InGame::shakeTo(double x, double y) {
    // The children move along with the screen, so the steady ones are shifted back by the same
    // difference. Going from 0 to 4 moves them by -4, and the return to 0 gives it back, so
    // repeated shakes add up to no drift.
    const double dx = x - this->x();
    const double dy = y - this->y();
    setPosition(x, y);
    auto holdStill = [dx, dy](engine::DisplayObject* steady) {
        if (steady != nullptr) {
            steady->setPosition(steady->x() - dx, steady->y() - dy);
        }
    };
    holdStill(background_);
    holdStill(hud_);
    holdStill(pauseButton_);
    // The header is not itself a child, so it moves its own parts by the same amount.
    header_->moveBy(-dx, -dy);
}

void InGame::endGame() {
    // overStep does not shake, so an offset left from the last hit would otherwise stay for the
    // whole fall and under the game-over panel.
    shakeTo(0, 0);
    run_.gameState = GameState::OVER;
    fall_->start();
    // Without this moveHero would go on pushing the falling hero about.
    stopTilt();
    sendReport(context_, "END_GAME");
    logAnalytics(context_, "User END_GAME");
}

void InGame::gameOver() {
    // No consumable carries over into the next run.
    setConsumableActive(NO_CONSUMABLE);
    stage()->removeEventListener(engine::KeyboardEvent::KEY_DOWN, this, &InGame::onKeyBackInGame);
    stage()->removeEventListener(engine::KeyboardEvent::DESKTOP_KEY, this, &InGame::onDesktopKey);
    steeringHint_->setVisible(false);
    // The panel's own title and figures take the run's place: its heads-up display and header go.
    hud_->setVisible(false);
    pauseButton_->setVisible(false);
    hideConsumablesHeader();
    bringToFront(gameOver_);
    // Copied out of run_, which the next initialize clears. The distance is rounded as on the
    // heads-up display, so both show the same figure.
    lastRunResult_ = RunResult{run_.scoreItems, roundHalfUp(run_.scoreDistance), run_.diamondItems};
    gameOver_->initialize(lastRunResult_->score, lastRunResult_->distance, lastRunResult_->diamondNumber);
    stage()->juggler().tween(gameOver_, 1.0, {{engine::TweenProperty::ALPHA, 1.0}});
    // Takes the same second as the panel's fade-in, so one gives way to the other.
    fall_->fadeOut(stage()->juggler(), 1.0);
}

void InGame::playAgain(NavigationEvent& event) {
    // Only a wish to play again is handled here; for other destinations this handler does nothing.
    if (event.params.to != Destination::PLAY_AGAIN) {
        return;
    }
    // The new run is prepared only after the one-second fade, so the panel does not vanish at once
    // when initialize hides it.
    stage()->juggler().tween(gameOver_, 1.0, {{engine::TweenProperty::ALPHA, 0.0}})->setOnComplete([this] {
        gameOver_->setVisible(false);
        initialize();
    });
}

// ---- Input ----

void InGame::onKeyBackInGame(engine::KeyboardEvent&) {
    // The back key does nothing during a run, and leaves the key to whoever else listens.
}

void InGame::onTouch(engine::TouchEvent& event) {
    const engine::Touch* touch = event.getTouch(stage());
    // The tap on the panel that started the run is still on its way up when the handler subscribes: it is not
    // a steering target.
    const ConsumablesPanel* panel = consumablesContainer();
    if (touch != nullptr && panel != nullptr && touch->isTouching(panel)) {
        return;
    }
    if (touch != nullptr) {
        // Only the target is set here; the hero moves towards it in the next ticks. The first
        // accepted touch also puts the steering hint away.
        run_.touchX = touch->globalX();
        run_.touchY = touch->globalY();
        steeringHint_->setVisible(false);
    }
}

void InGame::onAccelUpdate(double ax, double ay, double) {
    // Only stored, and applied once per frame by moveHero: of several readings between two frames
    // the last one counts.
    run_.targetX = ax * TILT_FACTOR;
    run_.targetY = ay * TILT_FACTOR;
}

void InGame::moveHero(engine::Event&) {
    // The two axes have opposite signs: a positive targetX moves the hero left, a positive targetY
    // down.
    hero_->setX(hero_->x() - run_.targetX);
    hero_->setY(hero_->y() + run_.targetY);
}

void InGame::stopTilt() {
    // May be called when tilt was not in use: the accelerometer's listener is cleared only if this
    // screen had set it.
    if (tiltSubscribed_) {
        if (platform::Accelerometer* accel = accelerometer(context_.services)) {
            accel->setListener({});
        }
        tiltSubscribed_ = false;
    }
    removeEventListener(engine::Event::ENTER_FRAME, this, &InGame::moveHero);
}

void InGame::onPauseButtonClick(engine::Event& event) {
    event.stopPropagation();
    togglePause();
}

void InGame::onDesktopKey(engine::KeyboardEvent& event) {
    // The button's visibility tells whether a run is on: showRunDisplay shows it, initialize and
    // gameOver hide it. The key therefore works just when the button does.
    if (event.keyCode() == engine::KeyboardEvent::PAUSE && pauseButton_->visible()) {
        togglePause();
    }
}

void InGame::togglePause() {
    // Frames keep coming during a pause; it is onGameTick that returns early on this flag, while
    // the background gets its own notice.
    run_.gamePaused = !run_.gamePaused;
    sendReport(context_, "PauseButtonClick da InGame");
    logAnalytics(context_, "User PauseButtonClick da InGame");
    background_->setGamePaused(run_.gamePaused);
    pauseOverlay_->setVisible(run_.gamePaused);
    if (run_.gamePaused) {
        // Over the items and obstacles that joined the screen since, and under the button that goes on.
        bringToFront(pauseOverlay_);
        bringToFront(pauseButton_);
    }
}

} // namespace game
