#include "game/screens/Welcome.h"

#include "engine/AssetManager.h"
#include "engine/Image.h"
#include "engine/KeyboardEvent.h"
#include "engine/Stage.h"
#include "game/Assets.h"
#include "game/GameContext.h"
#include "game/Reports.h"
#include "game/screens/welcome/ExitDialogMode.h"
#include "game/screens/welcome/LeadboardMode.h"
#include "game/screens/welcome/MenuMainMode.h"
#include "game/screens/welcome/StoreMode.h"
#include "game/ui/Backdrop.h"
#include "platform/Ads.h"
#include "platform/Services.h"

namespace game {

Welcome::Welcome(engine::AssetManager& assets, GameContext& context)
    : assets_(assets), context_(context), art_(assets, context.screen.scale),
      menu_(std::make_unique<MenuMainMode>(*this, context)),
      leadboard_(std::make_unique<LeadboardMode>(*this, context)),
      store_(std::make_unique<StoreMode>(*this, context)),
      exitDialog_(std::make_unique<ExitDialogMode>(*this, context)) {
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
    const double W = stage()->stageWidth();
    const double H = stage()->stageHeight();

    const double cover = Backdrop::coverScale(W, H);
    background_ = addChild(Backdrop::image(context_.media.assets.getScaled("BgWelcome", cover, cover), W, H));

    title_ = addChild(art_.image("welcome_title"));
    title_->setPosition(W - art_.px(10) - title_->width(), art_.px(20));

    // The banner exists only for a promotion that runs at start-up; later shows only hide or show it.
    if (const int event = context_.checkForEvent(); event > 0) {
        eventBanner_ = addChild(art_.image(context_.catalogues.EVENTS.at(event - 1).texture));
        eventBanner_->setPosition(title_->x() - art_.px(10) - eventBanner_->width(), title_->y());
    }

    menu_->build();
    leadboard_->build();
    menu_->layoutBottomRow();
}

// Coming back from the leaderboard by its back key, the menu's music plays on and the first interstitial
// stays owed; every other way back restarts the music and counts as the first show.
bool Welcome::musicCarriesOn() const {
    return screenMode_ == MenuMode::LEADBOARD && leadboard_->keepsMenuMusic();
}

void Welcome::initialize() {
    const bool carriesOn = musicCarriesOn();
    takeBackKey(*menu_);
    disposeTemporarily();
    setVisible(true);
    if (!carriesOn && !context_.media.sounds.muted) {
        context_.media.sounds.sndBgMain.play(999);
    }
    const platform::Ads* ads = context_.services.ads;
    if (!context_.pacing.adPause && !carriesOn && ads != nullptr && ads->isSupported()) {
        context_.pacing.firstTimeAd = false;
    }
    screenMode_ = MenuMode::WELCOME;
    // A mode's content never outlives a return to the menu, whichever way it came.
    store_->leave();
    leadboard_->leave();
    exitDialog_->leave();

    menu_->enter();
    if (eventBanner_ != nullptr) {
        eventBanner_->setVisible(context_.checkForEvent() > 0);
    }
}

void Welcome::disposeTemporarily() {
    setVisible(false);
    menu_->leave();
    if (!musicCarriesOn()) {
        context_.media.sounds.stopAll();
    }
}

WelcomeMode* Welcome::shownOver(MenuMode mode) const {
    switch (mode) {
    case MenuMode::LEADBOARD:
        return leadboard_.get();
    case MenuMode::STORE:
        return store_.get();
    case MenuMode::EXIT_DIALOG:
        return exitDialog_.get();
    case MenuMode::NONE:
    case MenuMode::WELCOME:
        break;
    }
    return nullptr;
}

void Welcome::showMode(MenuMode mode) {
    WelcomeMode* shown = shownOver(mode);
    if (shown == nullptr) {
        initialize();
        return;
    }
    // The game shows these over the menu itself; should one take another's place, the other goes first.
    if (WelcomeMode* previous = shownOver(screenMode_); previous != nullptr && previous != shown) {
        previous->leave();
    }
    screenMode_ = mode;
    shown->enter();
}

void Welcome::takeBackKey(WelcomeMode& mode) {
    releaseBackKey();
    backKeyHolder_ = &mode;
    stage()->addEventListener(engine::KeyboardEvent::KEY_DOWN, this, &Welcome::onBackKey);
}

void Welcome::releaseBackKey() {
    backKeyHolder_ = nullptr;
    stage()->removeEventListener(engine::KeyboardEvent::KEY_DOWN, this, &Welcome::onBackKey);
}

void Welcome::onBackKey(engine::KeyboardEvent& event) {
    if (backKeyHolder_ != nullptr) {
        backKeyHolder_->onBackKey(event);
    }
}

} // namespace game
