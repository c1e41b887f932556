/*
 * Puts the leaving question over the welcome menu and answers its four buttons. Entering builds a
 * fresh dialog as a child of the screen and ties the handlers to it; dialog_ is set while that
 * child is there and null otherwise. Yes raises flags in the shared pacing state and leaves the
 * dialog standing, No takes it down and navigates to the main menu, and the two links report the
 * press and open a page with the dialog still up.
 */
#include "game/screens/welcome/ExitDialogMode.h"

#include "engine/Button.h"
#include "engine/Stage.h"
#include "game/GameContext.h"
#include "game/Reports.h"
#include "game/events/NavigationEvent.h"
#include "game/screens/Welcome.h"
#include "game/screens/welcome/ExitDialog.h"
#include "game/screens/welcome/MenuActions.h"
#include "game/screens/welcome/MenuMainMode.h"

namespace game {

ExitDialogMode::ExitDialogMode(Welcome& screen, GameContext& context) : screen_(screen), context_(context) {}

void ExitDialogMode::enter() {
    // The mode can be entered while its dialog is already shown, so the old one goes first;
    // otherwise it would stay on the screen with nothing pointing at it.
    removeDialog();
    const engine::Stage& stage = *screen_.stage();
    dialog_ = screen_.addChild(
        std::make_unique<ExitDialog>(screen_.art(), stage.stageWidth(), stage.stageHeight()));
    // Reopened by the back key after "Yes": the application is already on its way out.
    dialog_->yesButton()->setEnabled(!context_.pacing.exitGame);
    dialog_->yesButton()->addEventListener(engine::Event::TRIGGERED, this, &ExitDialogMode::onYesClick);
    dialog_->noButton()->addEventListener(engine::Event::TRIGGERED, this, &ExitDialogMode::onNoClick);
    dialog_->moreGamesButton()->addEventListener(engine::Event::TRIGGERED, this,
                                                 &ExitDialogMode::onMoreGamesClick);
    dialog_->rateMeButton()->addEventListener(engine::Event::TRIGGERED, this, &ExitDialogMode::onRateMeClick);
    screen_.menu().showUnder(MenuMode::EXIT_DIALOG);
}

void ExitDialogMode::leave() {
    removeDialog();
}

void ExitDialogMode::onBackKey(engine::KeyboardEvent&) {}

// Does nothing when no dialog is shown, so leave() may follow onNoClick(), which has already
// removed it.
void ExitDialogMode::removeDialog() {
    if (dialog_ != nullptr) {
        screen_.removeChild(dialog_);
        dialog_ = nullptr;
    }
}

void ExitDialogMode::onYesClick(engine::Event&) {
    engine::Button* yes = dialog_->yesButton();
    // A second press stops here, before the flags and the reports, so one dialog reports its Yes
    // once.
    if (!yes->enabled()) {
        return;
    }
    yes->setEnabled(false);
    context_.pacing.exitGame = true;
    context_.pacing.adPause = true;
    logAnalytics(context_, "User onYesExitGameButtonClick");
    endAnalyticsSession(context_);
    sendReport(context_, "onYesExitGameButtonClick");
}

void ExitDialogMode::onNoClick(engine::Event&) {
    context_.media.sounds.sndCoffee.play();
    // Nothing below may read dialog_, which is null from here on.
    removeDialog();
    screen_.menu().stackLinks();
    logAnalytics(context_, "User onNoExitGameButtonClick");
    endAnalyticsSession(context_);
    sendReport(context_, "onNoExitGameButtonClick");
    navigate(screen_, Destination::MAIN_MENU);
}

void ExitDialogMode::onMoreGamesClick(engine::Event&) {
    reportMenuAction(context_, "MORE_GAME_BUTTON Da Welcome", "User onMoreGamesBtnClick Da Welcome");
    openDeveloperPage(context_);
}

void ExitDialogMode::onRateMeClick(engine::Event&) {
    reportMenuAction(context_, "RATE_ME_BUTTON Da Welcome", "User onRateMeBtnClick Da Welcome");
    openGamePage(context_);
}

} // namespace game
