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
#include "game/screens/inGame/ConsumablesPanel.h"
#include "game/screens/inGame/FoodItemSteps.h"
#include "game/screens/inGame/HeroSteering.h"
#include "game/screens/inGame/ObstacleSteps.h"
#include "game/screens/inGame/ParticleSteps.h"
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
constexpr double FAST_FLIGHT = GameConstants::HERO_MIN_SPEED + 100;
constexpr int NO_CONSUMABLE = 100;
constexpr int DAILY_DIAMONDS = 10;

platform::Accelerometer* accelerometer(const platform::Services& services) {
    platform::Accelerometer* accel = services.accelerometer;
    return accel != nullptr && accel->isSupported() ? accel : nullptr;
}

} // namespace

InGame::InGame(engine::AssetManager& assets, GameContext& context)
    : assets_(assets), context_(context), deactivatedAt_(std::numeric_limits<double>::quiet_NaN()) {
    isHardwareRendering_ =
        context_.hardwareRenderingOverride.value_or(assets.renderer().isHardwareAccelerated());
    accelListener_ = [this](double ax, double ay, double az) {
        onAccelUpdate(ax, ay, az);
    };
    setVisible(false);
    addEventListener(engine::Event::ADDED_TO_STAGE, this, &InGame::onAddedToStage);
}

InGame::~InGame() {
    if (tiltSubscribed_) {
        if (platform::Accelerometer* accel = accelerometer(context_.services)) {
            accel->setListener({});
        }
    }
}

void InGame::onAddedToStage(engine::Event&) {
    removeEventListener(engine::Event::ADDED_TO_STAGE, this, &InGame::onAddedToStage);
    engine::Stage& stage = *this->stage();
    run_.W = context_.fullScreenWidth > 0 ? context_.fullScreenWidth : stage.stageWidth();
    run_.H = stage.stageHeight();
    stage.addEventListener(DisplayFramework::ACTIVATE, this, &InGame::onStageActivate);
    stage.addEventListener(DisplayFramework::DEACTIVATE, this, &InGame::onStageDeactivate);

    background_ = addChild(std::make_unique<GameBackground>(context_.assets));
    if (isHardwareRendering_) {
        for (auto [pex, slot] :
             {std::pair{ParticleAssets::ParticleCoffeeXML(context_.dataFiles), &particleCoffee_},
              std::pair{ParticleAssets::ParticleMushroomXML(context_.dataFiles), &particleMushroom_}}) {
            auto system = std::make_unique<engine::ParticleSystem>(pex, context_.assets.ParticleTexture());
            *slot = addChild(std::move(system));
            stage.juggler().add(*slot);
        }
    }
    // Everything of the play goes in under this empty marker: raising the pause button over the pause veil
    // must never let a later item or obstacle be drawn over the header, the heads-up display or the veil.
    playTop_ = addChild(std::make_unique<engine::Sprite>());
    replaceHero();

    auto pause = std::make_unique<PauseButton>(assets_);
    context_.scale.applyInterfaceTo(*pause);
    pause->setPosition(2 * pause->width(), pause->height() / 2);
    pause->addEventListener(engine::Event::TRIGGERED, this, &InGame::onPauseButtonClick);
    pauseButton_ = addChild(std::move(pause));

    double spotX = pauseButton_->x() + pauseButton_->width() + 10;
    for (std::size_t i = 0; i < ItemKinds::HEADER_ORDER.size(); ++i) {
        const ConsumableKindRow& kind = ItemKinds::of(ItemKinds::HEADER_ORDER[i]);
        double spotWidth = 0;
        for (auto [name, slot] : {std::pair{kind.headerActive, &headerActive_},
                                  std::pair{kind.headerInactive, &headerInactive_}}) {
            auto image = std::make_unique<engine::Image>(assets_.getTexture(name));
            context_.scale.applyInterfaceTo(*image);
            image->setPosition(spotX, pauseButton_->y() + (pauseButton_->height() - image->height()) / 2);
            spotWidth = image->width();
            (*slot)[i] = addChild(std::move(image));
        }
        spotX += spotWidth + 10;
    }
    hideConsumablesHeader();

    items_ = std::make_unique<FoodItemSteps>(*this);
    obstacles_ = std::make_unique<ObstacleSteps>(*this);
    particles_ = std::make_unique<ParticleSteps>(*this);

    hud_ = addChild(std::make_unique<HUD>(assets_, context_));
    steeringHint_ =
        addChild(std::make_unique<SteeringHint>(assets_.renderer(), run_.W, run_.H, context_.scale));
    pauseOverlay_ =
        addChild(std::make_unique<PauseOverlay>(assets_.renderer(), run_.W, run_.H, context_.scale));
    auto gameOver = std::make_unique<GameOverContainer>(assets_, context_);
    gameOver->addEventListener(NavigationEvent::CHANGE_SCREEN, this, &InGame::playAgain);
    gameOver_ = addChild(std::move(gameOver));
}

engine::Image* InGame::headerIcon(int index, bool active) const {
    return (active ? headerActive_ : headerInactive_).at(static_cast<std::size_t>(index));
}

// ---- Preparing and starting a run ----

void InGame::initialize() {
    engine::Stage& stage = *this->stage();
    stage.addEventListener(engine::KeyboardEvent::KEY_DOWN, this, &InGame::onKeyBackInGame);

    context_.sounds.stopAll();
    gameOver_->setVisible(false);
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

    context_.sounds.sndBgGame.play(999);

    run_.gameArea = {0, 100, run_.W - static_cast<int>(run_.W * 0.4), run_.H - 250};

    run_.lives = GameConstants::HERO_LIVES;
    context_.heroEffectiveLives = GameConstants::HERO_LIVES;
    run_.hitObstacle = 0;
    run_.cameraShake = 0;
    run_.playerSpeed = 0;
    run_.scoreItems = 0;
    run_.scoreDistance = 0;
    run_.diamondItems = 0;
    items_->resetPattern();
    run_.coffee = 0;
    run_.mushroom = 0;
    run_.gameState = GameState::IDLE;

    Hero* hero = replaceHero();
    hero->setPosition(-run_.W, run_.H / 2);
    hero->setState(HeroState::IDLE);
    run_.touchX = hero->x();
    run_.touchY = hero->y();

    hud_->setFoodScore(0);
    hud_->setDistance(0);
    hud_->setLives(GameConstants::HERO_LIVES);
    hud_->setDiamondScore(context_.TODAY_DIAMOND_NUMBER);

    run_.gamePaused = false;
    pauseOverlay_->setVisible(false);
    steeringHint_->setVisible(false);
    background_->setGamePaused(false);
    background_->setSpeed(0);
    background_->setState(0);

    pauseButton_->setVisible(false);

    showConsumables();
}

int InGame::playIndex() const {
    return playTop_ != nullptr ? getChildIndex(playTop_) : numChildren();
}

Hero* InGame::replaceHero() {
    if (hero_ != nullptr) {
        removeChild(hero_);
    }
    hero_ = addToPlay(std::make_unique<Hero>(assets_, context_));
    return hero_;
}

void InGame::showRunDisplay() {
    consumablesContainer_->startButton()->setVisible(false);
    consumablesContainer_->setVisible(false);
    hud_->setVisible(true);
    pauseButton_->setVisible(true);
    run_.firTimeAccelerometer = true;
}

void InGame::onStartButtonClick(engine::Event&) {
    showRunDisplay();
    sendReport(context_, "START_BUTTON");
    logAnalytics(context_, "User START_BUTTON");
    Hero* hero = replaceHero();
    hero->setPosition(-hero->width(), run_.H / 2);
    hero->setState(HeroState::IDLE);
    launchHero();
}

void InGame::startGame() {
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
    steeringHint_->show(SteeringHintRecord(context_.services.storage).takeRun(),
                        SteeringHint::tiltOf(accelerometer(context_.services)));
    addEventListener(engine::TouchEvent::TOUCH, this, &InGame::onTouch);
    addEventListener(engine::Event::ENTER_FRAME, this, &InGame::onGameTick);
    stage()->addEventListener(engine::KeyboardEvent::DESKTOP_KEY, this, &InGame::onDesktopKey);
}

// ---- The consumables panel ----

void InGame::showConsumables() {
    hud_->setVisible(false);
    hideConsumablesHeader();
    getCreditLocalDB();

    for (ConsumableRow& row : context_.CONSUMABLES) {
        row.attivato = 0;
    }

    hero_->setVisible(false);
    if (consumablesContainer_ != nullptr) {
        removeChild(consumablesContainer_);
        consumablesContainer_ = nullptr;
    }
    closedPanel_.reset();
    const double interface = context_.scale.interfaceScale;
    auto panel = std::make_unique<ConsumablesPanel>(assets_, context_.CONSUMABLES, credit_, interface);
    panel->setScale(interface);
    panel->setPosition((run_.W - GameConstants::SCREEN_REF_WIDTH * interface) / 2,
                       (run_.H - GameConstants::SCREEN_REF_HEIGHT * interface) / 2);
    consumablesContainer_ = addChild(std::move(panel));

    for (int i = 0; i < ConsumablesPanel::ROWS; ++i) {
        const ConsumableRow& row = context_.CONSUMABLES[static_cast<std::size_t>(i)];
        consumablesContainer_->setLook(i, row.attivato == 1      ? ConsumablesPanel::Look::ACTIVE
                                          : credit_ >= row.price ? ConsumablesPanel::Look::ENABLED
                                                                 : ConsumablesPanel::Look::DISABLED);
    }
    for (int i = 0; i < ConsumablesPanel::ROWS; ++i) {
        consumablesContainer_->activateButton(i)->addEventListener(engine::Event::TRIGGERED, this,
                                                                   &InGame::onActivateBtnClick);
    }
    consumablesContainer_->startButton()->addEventListener(engine::Event::TRIGGERED, this,
                                                           &InGame::onStartButtonClick);
    consumablesContainer_->backButton()->addEventListener(engine::Event::TRIGGERED, this,
                                                          &InGame::onConsumableBackBtnClick);
}

void InGame::activateConsumable(int index) {
    const ConsumableRow& row = context_.CONSUMABLES[static_cast<std::size_t>(index)];
    const ConsumableKindRow& kind = ItemKinds::CONSUMABLES[static_cast<std::size_t>(index)];
    credit_ -= row.price;
    updateOnlyCreditLocalDB(credit_);
    if (kind.extraLives) {
        context_.heroEffectiveLives = GameConstants::HERO_LIVES + row.amount;
    }
    setConsumableActive(index);
    consumablesContainer_->setLook(index, ConsumablesPanel::Look::ACTIVE);
    consumablesContainer_->setCredit(credit_);
    if (kind.report != nullptr) {
        sendReport(context_, kind.report);
    }
    logAnalytics(context_, kind.analytics);
    startGame();
}

void InGame::onActivateBtnClick(engine::Event& event) {
    for (int i = 0; i < ConsumablesPanel::ROWS; ++i) {
        if (consumablesContainer_->activateButton(i) == event.currentTarget()) {
            activateConsumable(i);
            return;
        }
    }
}

void InGame::onConsumableBackBtnClick(engine::Event&) {
    context_.sounds.sndCoffee.play();
    consumablesContainer_->setVisible(false);
    closedPanel_ = removeChild(consumablesContainer_);
    consumablesContainer_ = nullptr;
    sendReport(context_, "ConsumableBackBtnClick da InGame");
    logAnalytics(context_, "User onConsumableBackBtnClick da InGameda");
    navigate(*this, Destination::WELCOME);
}

void InGame::setConsumableActive(int index) {
    for (int i = 0; i < static_cast<int>(context_.CONSUMABLES.size()); ++i) {
        context_.CONSUMABLES[static_cast<std::size_t>(i)].attivato = i == index ? 1 : 0;
    }
}

void InGame::checkConsumables() {
    for (std::size_t i = 0; i < headerActive_.size(); ++i) {
        const bool active = context_.CONSUMABLES[ItemKinds::row(ItemKinds::HEADER_ORDER[i])].attivato == 1;
        headerActive_[i]->setVisible(active);
        headerInactive_[i]->setVisible(!active);
    }
}

void InGame::hideConsumablesHeader() {
    for (std::size_t i = 0; i < headerActive_.size(); ++i) {
        headerActive_[i]->setVisible(false);
        headerInactive_[i]->setVisible(false);
    }
}

void InGame::getCreditLocalDB() {
    try {
        if (const std::optional<int> balance = context_.scores.records().getCreditLocalDB()) {
            credit_ = *balance;
        }
    } catch (const std::exception& e) {
        spdlog::error("run screen: the balance cannot be read, keeping {}: {}", credit_, e.what());
    }
}

int InGame::getTotalCreditLocalDB() {
    try {
        return context_.scores.records().getTotalCreditLocalDB();
    } catch (const std::exception& e) {
        spdlog::error("run screen: the lifetime total cannot be read: {}", e.what());
        return 0;
    }
}

void InGame::updateOnlyCreditLocalDB(int credit) {
    context_.scores.records().updateOnlyCreditLocalDB(credit);
}

// ---- The frame ----

void InGame::calculateElapsed(engine::Event&) {
    run_.timePrevious = run_.timeCurrent;
    run_.timeCurrent = context_.services.clock->getTimer();
    // The very first step has nothing to measure from.
    run_.elapsed = std::isnan(run_.timePrevious) ? 0 : (run_.timeCurrent - run_.timePrevious) * 0.001;
}

void InGame::onStageDeactivate(engine::Event&) {
    deactivatedAt_ = context_.services.clock->getTimer();
}

void InGame::onStageActivate(engine::Event&) {
    // The time in the background is not play: the step after the return measures as if the application had
    // never left, one ordinary frame.
    if (!std::isnan(deactivatedAt_)) {
        run_.timeCurrent += context_.services.clock->getTimer() - deactivatedAt_;
    }
    deactivatedAt_ = std::numeric_limits<double>::quiet_NaN();
}

void InGame::onGameTick(engine::Event&) {
    run_.lives = context_.heroEffectiveLives;
    hud_->setLives(run_.lives);
    if (run_.gamePaused) {
        return;
    }
    if (isHardwareRendering_) {
        const double x = hero_->x() + hero_->width() * 0.25;
        for (engine::ParticleSystem* trail : {particleCoffee_, particleMushroom_}) {
            trail->setEmitterX(x);
            trail->setEmitterY(hero_->y());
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
}

void InGame::idleStep() {
    Hero& hero = *hero_;
    if (hero.x() < run_.W * 0.25) {
        hero.setX(hero.x() + run_.W * 0.1);
        hero.setY(hero.y() - (hero.y() - run_.touchY) * 0.1);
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
    if (run_.coffee > 0) {
        run_.playerSpeed += (GameConstants::HERO_MAX_SPEED - run_.playerSpeed) * 0.2;
    }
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
        if (run_.coffee <= 0) {
            if (hero.state() != HeroState::HIT) {
                hero.setState(HeroState::HIT);
            }
            HeroSteering::hitMotion(hero, run_.gameArea, run_.H, run_.hitObstacle);
        }
        run_.hitObstacle -= 1;
        run_.cameraShake = run_.hitObstacle;
        shakeAnimation();
    }
    if (run_.mushroom > 0) {
        run_.mushroom -= run_.elapsed;
    }
    if (run_.coffee > 0) {
        run_.coffee -= run_.elapsed;
    }
    run_.playerSpeed -= (run_.playerSpeed - GameConstants::HERO_MIN_SPEED) * 0.01;

    items_->setFoodItemsPattern();
    items_->createFoodItemsPattern();
    obstacles_->initObstacle();

    run_.heroX = static_cast<int>(hero.x());
    run_.heroY = static_cast<int>(hero.y());

    items_->animateFoodItems();
    obstacles_->animateObstacles();
    particles_->animateEatParticles();
    particles_->animateWindParticles();

    background_->setSpeed(run_.playerSpeed * run_.elapsed);
    run_.scoreDistance += run_.playerSpeed * run_.elapsed * 0.01;
    hud_->setDistance(roundHalfUp(run_.scoreDistance));

    if (context_.TODAY_DIAMOND_NUMBER >= DAILY_DIAMONDS) {
        hud_->setDiamondScore(DAILY_DIAMONDS);
        context_.FIRST_TODAY_MISSION = true;
    } else {
        context_.FIRST_TODAY_MISSION_1 = true;
    }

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
    items_->disposeAll();
    obstacles_->disposeAll();
    particles_->disposeAll();
    Hero& hero = *hero_;
    HeroSteering::setRotationDegrees(hero, HeroSteering::rotationDegrees(hero) + FALL_TURN_DEGREES);
    if (hero.y() < run_.H + hero.width()) {
        run_.playerSpeed -= run_.playerSpeed * run_.elapsed;
        hero.setY(hero.y() + run_.H * run_.elapsed);
    } else {
        run_.playerSpeed = 0;
        removeEventListener(engine::Event::ENTER_FRAME, this, &InGame::onGameTick);
        gameOver();
    }
    background_->setSpeed(std::floor(run_.playerSpeed * run_.elapsed));
}

void InGame::shakeAnimation() {
    if (run_.cameraShake > 0) {
        run_.cameraShake -= 0.1;
        const double shake = run_.cameraShake;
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
    for (engine::Image* icon : headerActive_) {
        holdStill(icon);
    }
    for (engine::Image* icon : headerInactive_) {
        holdStill(icon);
    }
}

void InGame::endGame() {
    shakeTo(0, 0);
    run_.gameState = GameState::OVER;
    stopTilt();
    sendReport(context_, "END_GAME");
    logAnalytics(context_, "User END_GAME");
}

void InGame::gameOver() {
    setConsumableActive(NO_CONSUMABLE);
    stage()->removeEventListener(engine::KeyboardEvent::KEY_DOWN, this, &InGame::onKeyBackInGame);
    stage()->removeEventListener(engine::KeyboardEvent::DESKTOP_KEY, this, &InGame::onDesktopKey);
    steeringHint_->setVisible(false);
    // The panel's own title and figures take the run's place: its heads-up display and header go.
    hud_->setVisible(false);
    pauseButton_->setVisible(false);
    hideConsumablesHeader();
    bringToFront(gameOver_);
    lastRunResult_ = RunResult{run_.scoreItems, roundHalfUp(run_.scoreDistance), run_.diamondItems};
    gameOver_->initialize(lastRunResult_->score, lastRunResult_->distance, lastRunResult_->diamondNumber);
    stage()->juggler().tween(gameOver_, 1.0, {{engine::TweenProperty::ALPHA, 1.0}});
}

void InGame::playAgain(NavigationEvent& event) {
    if (event.params.to != Destination::PLAY_AGAIN) {
        return;
    }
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
    if (touch != nullptr && consumablesContainer_ != nullptr && touch->isTouching(consumablesContainer_)) {
        return;
    }
    if (touch != nullptr) {
        run_.touchX = touch->globalX();
        run_.touchY = touch->globalY();
        steeringHint_->setVisible(false);
    }
}

void InGame::onAccelUpdate(double ax, double ay, double) {
    run_.targetX = ax * TILT_FACTOR;
    run_.targetY = ay * TILT_FACTOR;
}

void InGame::moveHero(engine::Event&) {
    hero_->setX(hero_->x() - run_.targetX);
    hero_->setY(hero_->y() + run_.targetY);
}

void InGame::stopTilt() {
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
    if (event.keyCode() == engine::KeyboardEvent::PAUSE && pauseButton_->visible()) {
        togglePause();
    }
}

void InGame::togglePause() {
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
