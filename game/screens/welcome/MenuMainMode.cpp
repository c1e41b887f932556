/*
 * Runs the main menu: build() creates the controls and hands them to the screen, which owns them,
 * while plain pointers stay here for later calls. enter() refreshes what depends on saved data,
 * lays out the bottom row and starts the hero, and leave() stops its floating. A click is reported
 * first and then either navigates or opens a page. showUnder() only hides controls; enter() is
 * what brings them back. The control pointers are null until build() has run.
 */
#include "game/screens/welcome/MenuMainMode.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Juggler.h"
#include "engine/KeyboardEvent.h"
#include "engine/Stage.h"
#include "engine/Transitions.h"
#include "engine/Tween.h"
#include "game/GameContext.h"
#include "game/events/NavigationEvent.h"
#include "game/score/RunRecords.h"
#include "game/screens/Welcome.h"
#include "game/screens/welcome/LeadboardMode.h"
#include "game/screens/welcome/MenuActions.h"
#include "platform/Clock.h"
#include "platform/Services.h"

#include <cmath>
#include <spdlog/spdlog.h>

namespace game {

namespace {

constexpr double HERO_X = 60;
constexpr double HERO_Y = 80;
constexpr double HERO_SWING = 25;
constexpr double HERO_ENTRANCE_SECONDS = 4;

} // namespace

MenuMainMode::MenuMainMode(Welcome& screen, GameContext& context) : screen_(screen), context_(context) {}

void MenuMainMode::build() {
    // Gives storeNew() a real answer even before the first enter().
    checkStoreNew();
    const MenuArt& art = screen_.art();
    const double W = screen_.stage()->stageWidth();
    const double H = screen_.stage()->stageHeight();

    hero_ = screen_.addChild(art.image("welcome_hero"));
    hero_->setPosition(-hero_->width(), art.px(HERO_Y));

    leadboardButton_ = screen_.addChild(art.button("welcome_leadboardButton"));
    // On a 960x540 stage at scale 1 this button starts at x 460 and play ends at 440, both at y
    // 360.
    leadboardButton_->setPosition(W / 2 - art.px(20), H * 2 / 3);
    leadboardButton_->addEventListener(engine::Event::TRIGGERED, this, &MenuMainMode::onLeadboardClick);
    playButton_ = screen_.addChild(art.button("welcome_playButton"));
    playButton_->setPosition(leadboardButton_->x() - art.px(20) - playButton_->width(), H * 2 / 3);
    playButton_->addEventListener(engine::Event::TRIGGERED, this, &MenuMainMode::onPlayClick);

    // The buttons from here on get no position yet; layoutBottomRow() places them.
    storeButton_ = screen_.addChild(art.button("storeButton"));
    storeButton_->addEventListener(engine::Event::TRIGGERED, this, &MenuMainMode::onStoreBtnClick);
    // Both store buttons share one place and one handler; enter() shows exactly one of them.
    storeButtonNew_ = screen_.addChild(art.button("storeButtonNew"));
    storeButtonNew_->addEventListener(engine::Event::TRIGGERED, this, &MenuMainMode::onStoreBtnClick);
    exitButton_ = screen_.addChild(art.button("welcome_exitButton"));
    exitButton_->addEventListener(engine::Event::TRIGGERED, this, &MenuMainMode::onExitClick);
    rateMeButton_ = screen_.addChild(art.button("rateMeButton"));
    rateMeButton_->addEventListener(engine::Event::TRIGGERED, this, &MenuMainMode::onRateMeBtnClick);
    moreGamesButton_ = screen_.addChild(art.button("moreGamesButton"));
    moreGamesButton_->addEventListener(engine::Event::TRIGGERED, this, &MenuMainMode::onMoreGamesBtnClick);
}

void MenuMainMode::layoutBottomRow() {
    const MenuArt& art = screen_.art();
    const double W = screen_.stage()->stageWidth();
    const double H = screen_.stage()->stageHeight();
    // The height does not depend on linksStacked_, so the row's middle stays the same in both
    // arrangements.
    moreGamesButton_->setPosition(W - art.px(linksStacked_ ? 15 : 10) - moreGamesButton_->width(),
                                  H - art.px(10) - moreGamesButton_->height());
    const double rowMiddle = moreGamesButton_->y() + moreGamesButton_->height() / 2;
    auto centreOnRow = [rowMiddle](engine::DisplayObject* object, double x) {
        object->setPosition(x, rowMiddle - object->height() / 2);
    };
    // Stacked, only the two links move. Exit, store and back keep the places an earlier unstacked
    // layout gave them, so one must have run before, as enter() does.
    if (linksStacked_) {
        rateMeButton_->setPosition(moreGamesButton_->x() +
                                       (moreGamesButton_->width() - rateMeButton_->width()) / 2,
                                   moreGamesButton_->y() - art.px(20) - rateMeButton_->height());
        return;
    }
    centreOnRow(rateMeButton_, moreGamesButton_->x() - art.px(40) - rateMeButton_->width());
    // Exit keeps 40 px from rate-me; while rate-me is not shown there is nothing to keep from, and exit
    // stands in the middle of the row, as it does on the reference screen.
    if (rateMeButton_->visible()) {
        centreOnRow(exitButton_, rateMeButton_->x() - art.px(40) - exitButton_->width());
    } else {
        centreOnRow(exitButton_, (W - exitButton_->width()) / 2);
    }
    centreOnRow(storeButton_, art.px(30));
    centreOnRow(storeButtonNew_, art.px(30));
    // This button belongs to the leaderboard mode, which must have created it before the row is
    // laid out.
    centreOnRow(screen_.leadboard().backButton(), art.px(450));
}

void MenuMainMode::enter() {
    // Undoes the disabling in onPlayClick(); without it play would stay dead on a return to the
    // menu.
    playButton_->setEnabled(true);
    playButton_->setVisible(true);
    checkStoreNew();
    setContentVisible(true);
    storeButton_->setVisible(!storeNew_);
    storeButtonNew_->setVisible(storeNew_);
    // Must come before layoutBottomRow(), which reads rate-me's visibility to place exit.
    rateMeButton_->setVisible(lifetimeTotalReachesRateMe());
    layoutBottomRow();

    const MenuArt& art = screen_.art();
    engine::Juggler& juggler = screen_.stage()->juggler();
    // An entrance from an earlier visit may still be running, and two tweens would then pull at
    // the hero's x together.
    juggler.removeTweens(hero_);
    hero_->setPosition(-hero_->width(), art.px(HERO_Y));
    // The tween moves only x and floatingAnimation() only y, so the hero can slide in and float at
    // once.
    juggler.tween(hero_, HERO_ENTRANCE_SECONDS, {{engine::TweenProperty::X, art.px(HERO_X)}},
                  engine::Transitions::EASE_OUT);
    screen_.addEventListener(engine::Event::ENTER_FRAME, this, &MenuMainMode::floatingAnimation);
}

void MenuMainMode::leave() {
    screen_.removeEventListener(engine::Event::ENTER_FRAME, this, &MenuMainMode::floatingAnimation);
}

void MenuMainMode::showUnder(MenuMode mode) {
    switch (mode) {
    case MenuMode::LEADBOARD:
        // The casts give the list a single element type; Image and Button pointers mixed would not
        // compile. Title, store and more-games are left as they are under the leaderboard.
        for (engine::DisplayObject* hidden :
             {static_cast<engine::DisplayObject*>(hero_), static_cast<engine::DisplayObject*>(playButton_),
              static_cast<engine::DisplayObject*>(leadboardButton_),
              static_cast<engine::DisplayObject*>(exitButton_),
              static_cast<engine::DisplayObject*>(rateMeButton_)}) {
            hidden->setVisible(false);
        }
        break;
    case MenuMode::STORE:
    case MenuMode::EXIT_DIALOG:
        setContentVisible(false);
        for (engine::Button* hidden : {storeButton_, storeButtonNew_, rateMeButton_}) {
            hidden->setVisible(false);
        }
        break;
    case MenuMode::NONE:
    case MenuMode::WELCOME:
        break;
    }
}

void MenuMainMode::stackLinks() {
    linksStacked_ = true;
    layoutBottomRow();
}

// One row with nuovo equal to 1 is enough. Only the flag changes here; the store buttons follow at
// the next enter().
void MenuMainMode::checkStoreNew() {
    storeNew_ = false;
    for (const CharacterRow& row : context_.catalogues.CHARACTERS) {
        storeNew_ = storeNew_ || row.nuovo == 1;
    }
}

// Leaves out the two store buttons and rate-me, whose visibility depends on saved data, so callers
// set those themselves.
void MenuMainMode::setContentVisible(bool visible) {
    for (engine::DisplayObject* object :
         {static_cast<engine::DisplayObject*>(screen_.title()), static_cast<engine::DisplayObject*>(hero_),
          static_cast<engine::DisplayObject*>(playButton_),
          static_cast<engine::DisplayObject*>(leadboardButton_),
          static_cast<engine::DisplayObject*>(exitButton_),
          static_cast<engine::DisplayObject*>(moreGamesButton_)}) {
        object->setVisible(visible);
    }
}

// Reaching the limit exactly counts. A failed read is logged and treated as not reached, so the
// menu still opens, just without the button.
bool MenuMainMode::lifetimeTotalReachesRateMe() {
    try {
        return context_.records.scores.records().getTotalCreditLocalDB() >= GameConstants::rateMeLimit;
    } catch (const std::exception& e) {
        spdlog::error("menu: the lifetime total cannot be read, no rate-me button: {}", e.what());
        return false;
    }
}

// The height is worked out afresh from the clock, not added up per frame, so dropped frames cause
// no drift. In reference pixels y swings between 55 and 105 around 80, one full swing taking about
// 3142 timer units (2π / 0.002).
void MenuMainMode::floatingAnimation(engine::Event&) {
    const MenuArt& art = screen_.art();
    const double t = context_.services.clock->getTimer();
    hero_->setY(art.px(HERO_Y) + art.px(HERO_SWING) * std::cos(0.002 * t));
}

void MenuMainMode::onPlayClick(engine::Event&) {
    // Turns away a second press that arrives after the first has already started the game; the
    // button stays disabled until the next enter().
    if (!playButton_->enabled()) {
        return;
    }
    playButton_->setEnabled(false);
    screen_.releaseBackKey();
    reportMenuAction(context_, "PLAY_BUTTON", "User PlayClick");
    navigate(screen_, Destination::PLAY);
}

void MenuMainMode::onLeadboardClick(engine::Event&) {
    reportMenuAction(context_, "LEADBOARD_BUTTON_DA_WELCOME", "User LeadboardClick");
    navigate(screen_, Destination::LEADBOARD);
}

void MenuMainMode::onStoreBtnClick(engine::Event&) {
    reportMenuAction(context_, "User onStoreBtnClick da welcome", "User onStoreBtnClick da welcome");
    navigate(screen_, Destination::STORE);
}

void MenuMainMode::onExitClick(engine::Event&) {
    reportMenuAction(context_, "exitClick", "User exitClick");
    navigate(screen_, Destination::SHOW_EXIT_GAME);
}

// Opening a page does not navigate, so the menu stays in its current mode; the report goes out
// even if no browser service is there to open it.
void MenuMainMode::onRateMeBtnClick(engine::Event&) {
    reportMenuAction(context_, "RATE_ME_BUTTON da welcome", "User onRateMeBtnClick da welcome");
    openGamePage(context_);
}

void MenuMainMode::onMoreGamesBtnClick(engine::Event&) {
    reportMenuAction(context_, "MORE_GAME_BUTTON da welcome", "User onMoreGamesBtnClick da welcome");
    openDeveloperPage(context_);
}

// Also while the exit dialog shows, which keeps the menu's back key: the dialog then shows afresh.
void MenuMainMode::onBackKey(engine::KeyboardEvent& event) {
    // Claimed before navigating, so that the key's default action does not run alongside the exit
    // dialog.
    keepBackKey(event);
    reportMenuAction(context_, "onKeyBackWelcome", "User onKeyBackWelcome");
    navigate(screen_, Destination::SHOW_EXIT_GAME);
}

} // namespace game
