#include "game/screens/Welcome.h"

#include "engine/AssetManager.h"
#include "engine/BlendMode.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Juggler.h"
#include "engine/KeyboardEvent.h"
#include "engine/Stage.h"
#include "engine/Transitions.h"
#include "engine/Tween.h"
#include "game/Assets.h"
#include "game/GameContext.h"
#include "game/Reports.h"
#include "game/events/NavigationEvent.h"
#include "game/score/MigrateScoreToLocalDB.h"
#include "game/score/ScoreLocalDB.h"
#include "game/screens/welcome/ExitDialog.h"
#include "game/screens/welcome/LeadboardTable.h"
#include "game/screens/welcome/MenuArt.h"
#include "game/screens/welcome/StoreContainer.h"
#include "game/ui/Backdrop.h"
#include "platform/Ads.h"
#include "platform/Analytics.h"
#include "platform/Browser.h"
#include "platform/Clock.h"
#include "platform/Services.h"
#include "platform/Settings.h"

#include <algorithm>
#include <cmath>
#include <spdlog/spdlog.h>

namespace game {

namespace {

constexpr double HERO_X = 60;
constexpr double HERO_Y = 80;
constexpr double HERO_SWING = 25;
constexpr double HERO_ENTRANCE_SECONDS = 4;

void report(GameContext& context, const std::string& event, const std::string& analytics) {
    logAnalytics(context, analytics);
    sendReport(context, event);
}

void endAnalyticsSession(const platform::Services& services) {
    if (platform::Analytics* analytics = services.analytics) {
        analytics->endSession();
    }
}

void openPage(const platform::Services& services, std::string platform::Settings::*address) {
    if (services.browser != nullptr && services.settings != nullptr) {
        services.browser->openUrl(services.settings->*address);
    }
}

void stopKey(engine::KeyboardEvent& event) {
    event.preventDefault();
    event.stopImmediatePropagation();
}

} // namespace

Welcome::Welcome(engine::AssetManager& assets, GameContext& context)
    : assets_(assets), context_(context), art_(assets, context.scale) {
    setVisible(false);
    sendReport(context_, "INIT_WELCOME");
    logAnalytics(context_, "INIT_WELCOME");
    addEventListener(engine::Event::ADDED_TO_STAGE, this, &Welcome::onAddedToStage);
}

Welcome::~Welcome() = default;

void Welcome::onAddedToStage(engine::Event&) {
    removeEventListener(engine::Event::ADDED_TO_STAGE, this, &Welcome::onAddedToStage);
    drawScreen();
}

void Welcome::drawScreen() {
    checkStoreNew();
    const double W = stage()->stageWidth();
    const double H = stage()->stageHeight();

    const double cover = Backdrop::coverScale(W, H);
    background_ = addChild(Backdrop::image(context_.assets.getScaled("BgWelcome", cover, cover), W, H));

    title_ = addChild(art_.image("welcome_title"));
    title_->setPosition(W - art_.px(10) - title_->width(), art_.px(20));

    // The banner exists only for a promotion that runs at start-up; later shows only hide or show it.
    if (const int event = context_.checkForEvent(); event > 0) {
        eventBanner_ = addChild(art_.image(context_.EVENTS.at(event - 1).texture));
        eventBanner_->setPosition(title_->x() - art_.px(10) - eventBanner_->width(), title_->y());
    }

    hero_ = addChild(art_.image("welcome_hero"));
    hero_->setPosition(-hero_->width(), art_.px(HERO_Y));

    leadboardButton_ = addChild(art_.button("welcome_leadboardButton"));
    leadboardButton_->setPosition(W / 2 - art_.px(20), H * 2 / 3);
    leadboardButton_->addEventListener(engine::Event::TRIGGERED, this, &Welcome::onLeadboardClick);
    playButton_ = addChild(art_.button("welcome_playButton"));
    playButton_->setPosition(leadboardButton_->x() - art_.px(20) - playButton_->width(), H * 2 / 3);
    playButton_->addEventListener(engine::Event::TRIGGERED, this, &Welcome::onPlayClick);

    storeButton_ = addChild(art_.button("storeButton"));
    storeButton_->addEventListener(engine::Event::TRIGGERED, this, &Welcome::onStoreBtnClick);
    storeButtonNew_ = addChild(art_.button("storeButtonNew"));
    storeButtonNew_->addEventListener(engine::Event::TRIGGERED, this, &Welcome::onStoreBtnClick);
    exitButton_ = addChild(art_.button("welcome_exitButton"));
    exitButton_->addEventListener(engine::Event::TRIGGERED, this, &Welcome::onExitClick);
    rateMeButton_ = addChild(art_.button("rateMeButton"));
    rateMeButton_->addEventListener(engine::Event::TRIGGERED, this, &Welcome::onRateMeBtnClick);
    moreGamesButton_ = addChild(art_.button("moreGamesButton"));
    moreGamesButton_->addEventListener(engine::Event::TRIGGERED, this, &Welcome::onMoreGamesBtnClick);
    backButton_ = addChild(art_.button("leadboard_backButton"));
    backButton_->addEventListener(engine::Event::TRIGGERED, this, &Welcome::onLeadboardBackClick);
    backButton_->setVisible(false);
    layoutBottomRow();
}

void Welcome::layoutBottomRow() {
    const double W = stage()->stageWidth();
    const double H = stage()->stageHeight();
    moreGamesButton_->setPosition(W - art_.px(linksStacked_ ? 15 : 10) - moreGamesButton_->width(),
                                  H - art_.px(10) - moreGamesButton_->height());
    const double rowMiddle = moreGamesButton_->y() + moreGamesButton_->height() / 2;
    auto centreOnRow = [rowMiddle](engine::DisplayObject* object, double x) {
        object->setPosition(x, rowMiddle - object->height() / 2);
    };
    if (linksStacked_) {
        rateMeButton_->setPosition(moreGamesButton_->x() +
                                       (moreGamesButton_->width() - rateMeButton_->width()) / 2,
                                   moreGamesButton_->y() - art_.px(20) - rateMeButton_->height());
        return;
    }
    centreOnRow(rateMeButton_, moreGamesButton_->x() - art_.px(40) - rateMeButton_->width());
    centreOnRow(exitButton_, rateMeButton_->x() - art_.px(40) - exitButton_->width());
    centreOnRow(storeButton_, art_.px(30));
    centreOnRow(storeButtonNew_, art_.px(30));
    centreOnRow(backButton_, art_.px(450));
}

void Welcome::initialize() {
    takeBackKey(&Welcome::onKeyBackWelcome);
    disposeTemporarily();
    setVisible(true);
    if (screenMode_ != MenuMode::LEADBOARD && !context_.sounds.muted) {
        context_.sounds.sndBgMain.play(999);
    }
    playButton_->setEnabled(true);
    playButton_->setVisible(true);
    const platform::Ads* ads = context_.services.ads;
    if (!context_.adPause && screenMode_ != MenuMode::STORE && screenMode_ != MenuMode::LEADBOARD &&
        ads != nullptr && ads->isSupported()) {
        context_.firstTimeAd = false;
    }
    checkStoreNew();
    screenMode_ = MenuMode::WELCOME;
    // A mode's content never outlives a return to the menu, whichever way it came.
    removeStore();
    removeLeadboard();
    removeExitDialog();

    setMenuContentVisible(true);
    if (eventBanner_ != nullptr) {
        eventBanner_->setVisible(context_.checkForEvent() > 0);
    }
    storeButton_->setVisible(!storeNew_);
    storeButtonNew_->setVisible(storeNew_);
    rateMeButton_->setVisible(lifetimeTotalReachesRateMe());
    backButton_->setVisible(false);

    stage()->juggler().removeTweens(hero_);
    hero_->setPosition(-hero_->width(), art_.px(HERO_Y));
    stage()->juggler().tween(hero_, HERO_ENTRANCE_SECONDS, {{engine::TweenProperty::X, art_.px(HERO_X)}},
                             engine::Transitions::EASE_OUT);
    addEventListener(engine::Event::ENTER_FRAME, this, &Welcome::floatingAnimation);
}

void Welcome::disposeTemporarily() {
    setVisible(false);
    removeEventListener(engine::Event::ENTER_FRAME, this, &Welcome::floatingAnimation);
    if (screenMode_ != MenuMode::LEADBOARD) {
        context_.sounds.stopAll();
    }
}

void Welcome::floatingAnimation(engine::Event&) {
    const double t = context_.services.clock->getTimer();
    hero_->setY(art_.px(HERO_Y) + art_.px(HERO_SWING) * std::cos(0.002 * t));
}

void Welcome::takeBackKey(KeyHandler handler) {
    releaseBackKey();
    stage()->addEventListener(engine::KeyboardEvent::KEY_DOWN, this, handler);
}

void Welcome::releaseBackKey() {
    engine::Stage* s = stage();
    for (KeyHandler handler :
         {&Welcome::onKeyBackWelcome, &Welcome::onKeyBackLeadboard, &Welcome::onKeyBackStore}) {
        s->removeEventListener(engine::KeyboardEvent::KEY_DOWN, this, handler);
    }
}

void Welcome::setMenuContentVisible(bool visible) {
    for (engine::DisplayObject* object :
         {static_cast<engine::DisplayObject*>(title_), static_cast<engine::DisplayObject*>(hero_),
          static_cast<engine::DisplayObject*>(playButton_),
          static_cast<engine::DisplayObject*>(leadboardButton_),
          static_cast<engine::DisplayObject*>(exitButton_),
          static_cast<engine::DisplayObject*>(moreGamesButton_)}) {
        object->setVisible(visible);
    }
}

bool Welcome::lifetimeTotalReachesRateMe() {
    try {
        return context_.scores.records().getTotalCreditLocalDB() >= GameConstants::rateMeLimit;
    } catch (const std::exception& e) {
        spdlog::error("menu: the lifetime total cannot be read, no rate-me button: {}", e.what());
        return false;
    }
}

// The menu's controls.

void Welcome::onPlayClick(engine::Event&) {
    if (!playButton_->enabled()) {
        return;
    }
    playButton_->setEnabled(false);
    releaseBackKey();
    report(context_, "PLAY_BUTTON", "User PlayClick");
    navigate(*this, Destination::PLAY);
}

void Welcome::onLeadboardClick(engine::Event&) {
    report(context_, "LEADBOARD_BUTTON_DA_WELCOME", "User LeadboardClick");
    showLeadboard();
}

void Welcome::onStoreBtnClick(engine::Event&) {
    report(context_, "User onStoreBtnClick da welcome", "User onStoreBtnClick da welcome");
    showStore();
}

void Welcome::onExitClick(engine::Event&) {
    report(context_, "exitClick", "User exitClick");
    navigate(*this, Destination::SHOW_EXIT_GAME);
}

void Welcome::onRateMeBtnClick(engine::Event&) {
    report(context_, "RATE_ME_BUTTON da welcome", "User onRateMeBtnClick da welcome");
    openPage(context_.services, &platform::Settings::gamePageUrl);
}

void Welcome::onMoreGamesBtnClick(engine::Event&) {
    report(context_, "MORE_GAME_BUTTON da welcome", "User onMoreGamesBtnClick da welcome");
    openPage(context_.services, &platform::Settings::developerPageUrl);
}

void Welcome::onKeyBackWelcome(engine::KeyboardEvent& event) {
    stopKey(event);
    report(context_, "onKeyBackWelcome", "User onKeyBackWelcome");
    navigate(*this, Destination::SHOW_EXIT_GAME);
}

// The leaderboard.

void Welcome::getTopScoreLocalDB() {
    try {
        topScores_ = context_.scores.records().getTopScores();
    } catch (const std::exception& e) {
        // The leaderboard still opens, empty, with its way back.
        spdlog::error("leaderboard: the run records cannot be read: {}", e.what());
        topScores_.reset();
    }
    noScore_ = !topScores_.has_value();
}

void Welcome::showLeadboard() {
    takeBackKey(&Welcome::onKeyBackLeadboard);
    screenMode_ = MenuMode::LEADBOARD;
    getTopScoreLocalDB();
    removeLeadboard();
    leadboardTable_ = addChild(std::make_unique<LeadboardTable>(
        art_, assets_.renderer(), topScores_, stage()->stageWidth(), stage()->stageHeight()));
    fitTitleRightOf(leadboardTable_->right() + art_.px(10));

    for (engine::DisplayObject* hidden :
         {static_cast<engine::DisplayObject*>(hero_), static_cast<engine::DisplayObject*>(playButton_),
          static_cast<engine::DisplayObject*>(leadboardButton_),
          static_cast<engine::DisplayObject*>(exitButton_),
          static_cast<engine::DisplayObject*>(rateMeButton_)}) {
        hidden->setVisible(false);
    }
    if (eventBanner_ != nullptr) {
        eventBanner_->setVisible(false);
    }
    backButton_->setVisible(true);
}

void Welcome::removeLeadboard() {
    if (leadboardTable_ != nullptr) {
        removeChild(leadboardTable_);
        leadboardTable_ = nullptr;
        fitTitleRightOf(0);
    }
}

// The title sign keeps its top-right corner; beside the leaderboard's table it shrinks where it would
// otherwise lie over the table's last column.
void Welcome::fitTitleRightOf(double left) {
    const double W = stage()->stageWidth();
    const double right = W - art_.px(10);
    const double full = context_.scale.interfaceScale;
    const double natural = title_->texture()->width() * full;
    title_->setScale(full * std::clamp((right - left) / natural, 0.5, 1.0));
    title_->setX(right - title_->width());
}

void Welcome::onLeadboardBackClick(engine::Event&) {
    report(context_, "onLeadboardBackClick da welcome", "User onLeadboardBackClick da welcome");
    context_.sounds.sndCoffee.play();
    takeBackKey(&Welcome::onKeyBackWelcome);
    navigate(*this, Destination::WELCOME);
    removeLeadboard();
    initialize();
}

void Welcome::onKeyBackLeadboard(engine::KeyboardEvent& event) {
    stopKey(event);
    report(context_, "onKeyBackLeadboard", "User onKeyBackLeadboard");
    takeBackKey(&Welcome::onKeyBackWelcome);
    removeLeadboard();
    navigate(*this, Destination::MAIN_MENU);
}

// The character store.

void Welcome::checkStoreNew() {
    storeNew_ = false;
    for (const CharacterRow& row : context_.CHARACTERS) {
        storeNew_ = storeNew_ || row.nuovo == 1;
    }
}

void Welcome::showStore() {
    screenMode_ = MenuMode::STORE;
    takeBackKey(&Welcome::onKeyBackStore);
    try {
        if (const std::optional<int> balance = context_.scores.records().getCreditLocalDB()) {
            credit_ = *balance;
        }
    } catch (const std::exception& e) {
        spdlog::error("store: the balance cannot be read, showing {}: {}", credit_, e.what());
    }
    removeStore();
    removeLeadboard();
    rateMeButton_->setVisible(false);
    backButton_->setVisible(false);

    CharacterRow& character = context_.CHARACTERS.at(characterNumber_);
    const bool firstView = character.nuovo == 1;
    if (firstView) {
        // Stored before the memory copy changes, so a failed write leaves the two agreeing; the store opens
        // either way.
        try {
            updateCharacterNew(character.idPirata, 0);
            character.nuovo = 0;
            checkStoreNew();
        } catch (const std::exception& e) {
            spdlog::error("store: pirate {} stays marked new: {}", character.idPirata, e.what());
        }
    }
    StoreContainer::Shown shown;
    shown.characterNumber = characterNumber_;
    shown.characterCount = static_cast<int>(context_.CHARACTERS.size());
    shown.credit = credit_;
    shown.firstView = firstView;
    storeContainer_ = addChild(std::make_unique<StoreContainer>(art_, character, shown, stage()->stageWidth(),
                                                                stage()->stageHeight()));
    if (engine::Button* next = storeContainer_->nextButton()) {
        next->addEventListener(engine::Event::TRIGGERED, this, &Welcome::onStoreNextBtnClick);
    }
    if (engine::Button* prev = storeContainer_->prevButton()) {
        prev->addEventListener(engine::Event::TRIGGERED, this, &Welcome::onStorePrevBtnClick);
    }
    if (engine::Button* select = storeContainer_->selectButton()) {
        select->addEventListener(engine::Event::TRIGGERED, this, &Welcome::onStoreSelectBtnClick);
    }
    if (engine::Button* unlock = storeContainer_->unlockButton()) {
        unlock->addEventListener(engine::Event::TRIGGERED, this, &Welcome::onStoreUnLockBtnClick);
    }
    storeContainer_->backButton()->addEventListener(engine::Event::TRIGGERED, this,
                                                    &Welcome::onStoreBackBtnClick);

    setMenuContentVisible(false);
    storeButton_->setVisible(false);
    storeButtonNew_->setVisible(false);
    if (eventBanner_ != nullptr) {
        eventBanner_->setVisible(false);
    }
}

void Welcome::removeStore() {
    if (storeContainer_ != nullptr) {
        removeChild(storeContainer_);
        storeContainer_ = nullptr;
    }
}

void Welcome::onStoreNextBtnClick(engine::Event&) {
    context_.sounds.sndCoffee.play();
    report(context_, "onStoreNextBtnClick Da Welcome", "User onStoreNextBtnClick Da Welcome");
    if (characterNumber_ < static_cast<int>(context_.CHARACTERS.size()) - 1) {
        ++characterNumber_;
    }
    showStore();
}

void Welcome::onStorePrevBtnClick(engine::Event&) {
    context_.sounds.sndCoffee.play();
    report(context_, "onStorePrevBtnClick Da Welcome", "User onStorePrevBtnClick Da Welcome");
    if (characterNumber_ > 0) {
        --characterNumber_;
    }
    showStore();
}

void Welcome::onStoreUnLockBtnClick(engine::Event&) {
    CharacterRow& character = context_.CHARACTERS.at(characterNumber_);
    if (character.sbloccato == 1 || credit_ < character.price) {
        return;
    }
    context_.sounds.sndCoffee.play();
    const int balance = credit_ - character.price;
    // The balance and the unlock are stored before anything changes on screen or in memory: a failed
    // write then leaves the pirate locked and the credits unspent, as the database has them.
    updateCreditLocalDB(balance, character.idPirata);
    credit_ = balance;
    const std::string n = std::to_string(characterNumber_);
    report(context_, "StoreUnLockBtnClick characterNumber = " + n + "da Welcome",
           "User StoreUnLockBtnClick characterNumber = " + n);
    character.sbloccato = 1;
    storeContainer_->showUnlocked(credit_);
    context_.sounds.sndDiamond.play();
    storeContainer_->selectButton()->addEventListener(engine::Event::TRIGGERED, this,
                                                      &Welcome::onStoreSelectBtnClick);
}

void Welcome::onStoreSelectBtnClick(engine::Event&) {
    if (context_.CHARACTERS.at(characterNumber_).sbloccato != 1) {
        return;
    }
    context_.sounds.sndCoffee.play();
    context_.characterNumberSelected = characterNumber_;
    const std::string text =
        "User StoreSelectBtnClick characterNumber = " + std::to_string(characterNumber_) + " da welcome";
    report(context_, text, text);
    updateCharacterSelected();
    showStore();
}

void Welcome::onStoreBackBtnClick(engine::Event&) {
    takeBackKey(&Welcome::onKeyBackWelcome);
    report(context_, "onStoreBackBtnClick da welcome", "User onStoreBackBtnClick da welcome");
    leaveStore();
}

void Welcome::onKeyBackStore(engine::KeyboardEvent& event) {
    stopKey(event);
    takeBackKey(&Welcome::onKeyBackWelcome);
    report(context_, "onKeyBackStore da welcome", "User onKeyBackStore da welcome");
    leaveStore();
}

void Welcome::leaveStore() {
    context_.sounds.sndCoffee.play();
    navigate(*this, Destination::WELCOME);
    removeStore();
    removeLeadboard();
    initialize();
}

void Welcome::updateCreditLocalDB(int credit, int idPirata) {
    context_.scores.records().updateCreditLocalDB(credit, idPirata);
}

void Welcome::updateCharacterSelected() {
    context_.scores.database().saveSelectedCharacter(context_.characterNumberSelected);
}

void Welcome::updateCharacterNew(int idPirata, int nuovo) {
    MigrateScoreToLocalDB(context_).updateNewState(idPirata, nuovo);
}

// The exit dialog.

void Welcome::showExitGame() {
    screenMode_ = MenuMode::EXIT_DIALOG;
    removeExitDialog();
    exitDialog_ = addChild(std::make_unique<ExitDialog>(art_, stage()->stageWidth(), stage()->stageHeight()));
    // Reopened by the back key after "Yes": the application is already on its way out.
    exitDialog_->yesButton()->setEnabled(!context_.exitGame);
    exitDialog_->yesButton()->addEventListener(engine::Event::TRIGGERED, this,
                                               &Welcome::onYesExitGameButtonButtonClick);
    exitDialog_->noButton()->addEventListener(engine::Event::TRIGGERED, this,
                                              &Welcome::onNoExitGameButtonClick);
    exitDialog_->moreGamesButton()->addEventListener(engine::Event::TRIGGERED, this,
                                                     &Welcome::onMoreGamesExitBtnClick);
    exitDialog_->rateMeButton()->addEventListener(engine::Event::TRIGGERED, this,
                                                  &Welcome::onRateMeExitBtnClick);

    setMenuContentVisible(false);
    for (engine::Button* hidden : {backButton_, storeButton_, storeButtonNew_, rateMeButton_}) {
        hidden->setVisible(false);
    }
}

void Welcome::removeExitDialog() {
    if (exitDialog_ != nullptr) {
        removeChild(exitDialog_);
        exitDialog_ = nullptr;
    }
}

void Welcome::onYesExitGameButtonButtonClick(engine::Event&) {
    engine::Button* yes = exitDialog_->yesButton();
    if (!yes->enabled()) {
        return;
    }
    yes->setEnabled(false);
    context_.exitGame = true;
    context_.adPause = true;
    logAnalytics(context_, "User onYesExitGameButtonClick");
    endAnalyticsSession(context_.services);
    sendReport(context_, "onYesExitGameButtonClick");
}

void Welcome::onNoExitGameButtonClick(engine::Event&) {
    context_.sounds.sndCoffee.play();
    removeExitDialog();
    linksStacked_ = true;
    layoutBottomRow();
    logAnalytics(context_, "User onNoExitGameButtonClick");
    endAnalyticsSession(context_.services);
    sendReport(context_, "onNoExitGameButtonClick");
    navigate(*this, Destination::MAIN_MENU);
}

void Welcome::onMoreGamesExitBtnClick(engine::Event&) {
    report(context_, "MORE_GAME_BUTTON Da Welcome", "User onMoreGamesBtnClick Da Welcome");
    openPage(context_.services, &platform::Settings::developerPageUrl);
}

void Welcome::onRateMeExitBtnClick(engine::Event&) {
    report(context_, "RATE_ME_BUTTON Da Welcome", "User onRateMeBtnClick Da Welcome");
    openPage(context_.services, &platform::Settings::gamePageUrl);
}

} // namespace game
