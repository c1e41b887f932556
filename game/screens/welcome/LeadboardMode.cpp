/*
 * Shows the table of best scores over the welcome menu and takes it away again. The back button is
 * made once by build(), which has to run before enter() and leave(), as both use the button
 * without a check; the table is made anew on each entry from scores read just before. The two ways
 * out differ: the button notes itself in leftByButton_ and goes to WELCOME, the back key goes to
 * MAIN_MENU.
 */
#include "game/screens/welcome/LeadboardMode.h"

#include "engine/AssetManager.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/KeyboardEvent.h"
#include "engine/Stage.h"
#include "game/GameContext.h"
#include "game/events/NavigationEvent.h"
#include "game/screens/Welcome.h"
#include "game/screens/welcome/LeadboardTable.h"
#include "game/screens/welcome/MenuActions.h"
#include "game/screens/welcome/MenuMainMode.h"

#include <algorithm>
#include <spdlog/spdlog.h>

namespace game {

LeadboardMode::LeadboardMode(Welcome& screen, GameContext& context) : screen_(screen), context_(context) {}

void LeadboardMode::build() {
    backButton_ = screen_.addChild(screen_.art().button("leadboard_backButton"));
    backButton_->addEventListener(engine::Event::TRIGGERED, this, &LeadboardMode::onBackClick);
    backButton_->setVisible(false);
}

void LeadboardMode::enter() {
    // Cleared on each entry so that keepsMenuMusic() answers for this visit and not for the last
    // one.
    leftByButton_ = false;
    screen_.takeBackKey(*this);
    readTopScores();
    removeTable();
    const engine::Stage& stage = *screen_.stage();
    table_ = screen_.addChild(std::make_unique<LeadboardTable>(
        screen_.art(), screen_.assets().renderer(), topScores_, stage.stageWidth(), stage.stageHeight()));
    // Needs the new table's right edge, so it comes after the table is added.
    fitTitleRightOf(table_->right() + screen_.art().px(10));

    screen_.menu().showUnder(MenuMode::LEADBOARD);
    if (engine::Image* banner = screen_.eventBanner()) {
        banner->setVisible(false);
    }
    backButton_->setVisible(true);
}

void LeadboardMode::leave() {
    removeTable();
    backButton_->setVisible(false);
}

void LeadboardMode::readTopScores() {
    try {
        topScores_ = context_.records.scores.records().getTopScores();
    } catch (const std::exception& e) {
        // The leaderboard still opens, empty, with its way back.
        spdlog::error("leaderboard: the run records cannot be read: {}", e.what());
        topScores_.reset();
    }
    // True only when there is no set of scores at all; a set whose lists are empty leaves it
    // false.
    noScore_ = !topScores_.has_value();
}

void LeadboardMode::removeTable() {
    if (table_ != nullptr) {
        screen_.removeChild(table_);
        table_ = nullptr;
        // With the left limit at 0 the title has the stage's width up to its margin and grows back
        // to full size if it fits there.
        fitTitleRightOf(0);
    }
}

// The title sign keeps its top-right corner; beside the table it shrinks where it would otherwise lie over
// the table's last column.
void LeadboardMode::fitTitleRightOf(double left) {
    engine::Image& title = *screen_.title();
    const double right = screen_.stage()->stageWidth() - screen_.art().px(10);
    const double full = context_.screen.scale.interfaceScale;
    // Taken from the texture, not from the title's present width, so that repeated fitting does
    // not shrink it further.
    const double natural = title.texture()->width() * full;
    // With right at 950, left at 700 and a natural width of 400, the share is 250 / 400 = 0.625;
    // it never drops below half.
    title.setScale(full * std::clamp((right - left) / natural, 0.5, 1.0));
    // Comes after the scale, since the position depends on the width the scale leaves.
    title.setX(right - title.width());
}

void LeadboardMode::onBackClick(engine::Event&) {
    reportMenuAction(context_, "onLeadboardBackClick da welcome", "User onLeadboardBackClick da welcome");
    context_.media.sounds.sndCoffee.play();
    // Set before navigating, so that it already holds when the change of screen asks about the
    // music.
    leftByButton_ = true;
    navigate(screen_, Destination::WELCOME);
}

void LeadboardMode::onBackKey(engine::KeyboardEvent& event) {
    keepBackKey(event);
    reportMenuAction(context_, "onKeyBackLeadboard", "User onKeyBackLeadboard");
    navigate(screen_, Destination::MAIN_MENU);
}

} // namespace game
