/*
 * Runs the step between the menu and a run, from reading the balance to the player's choice. The
 * show method must come first, since it builds the panel that hide and the button handlers use
 * without a null check. From there a press either pays for a row and starts the run, starts it
 * with nothing bought, or goes back to the menu. The balance is held in credit_ and written back
 * to the records at each purchase.
 */
#include "game/screens/inGame/ConsumablesFlow.h"

#include "engine/Button.h"
#include "game/GameContext.h"
#include "game/Reports.h"
#include "game/events/NavigationEvent.h"
#include "game/score/RunRecords.h"
#include "game/screens/InGame.h"
#include "game/screens/inGame/ConsumablesPanel.h"
#include "game/screens/inGame/RunState.h"

#include <algorithm>
#include <spdlog/spdlog.h>

namespace game {

ConsumablesFlow::ConsumablesFlow(InGame& screen, engine::AssetManager& assets, GameContext& context,
                                 RunState& run)
    : screen_(screen), assets_(assets), context_(context), run_(run) {}

ConsumablesFlow::~ConsumablesFlow() = default;

// An absent balance or an exception leaves credit_ at its last value, so the panel can still be
// shown.
void ConsumablesFlow::readCredit() {
    try {
        if (const std::optional<int> balance = context_.records.scores.records().getCreditLocalDB()) {
            credit_ = *balance;
        }
    } catch (const std::exception& e) {
        spdlog::error("run screen: the balance cannot be read, keeping {}: {}", credit_, e.what());
    }
}

void ConsumablesFlow::show() {
    readCredit();
    run_.active = {};
    if (panel_ != nullptr) {
        screen_.removeChild(panel_);
        panel_ = nullptr;
    }
    // No handler of the closed panel is on the stack by now, so it can be destroyed.
    closedPanel_.reset();
    // The panel takes the screen's whole height, in its own units, so that on a screen taller than 16:9 its
    // rows spread out to a finger's height each.
    const double interface = context_.screen.scale.interfaceScale;
    // The finger's share of the short side, turned from pixels into panel units by the division.
    const double finger =
        std::min(run_.W, run_.H) * GameConstants::FINGER_DP / GameConstants::SCREEN_SHORT_SIDE_DP / interface;
    auto panel = std::make_unique<ConsumablesPanel>(assets_, context_.catalogues.CONSUMABLES, credit_,
                                                    interface * context_.media.dataFiles.outputScale(),
                                                    run_.W / interface, run_.H / interface, finger);
    panel->setScale(interface);
    // Centres the reference width: at W 2400 and scale 2, the 960 units cover 1920 pixels and x is
    // 240.
    panel->setPosition((run_.W - GameConstants::SCREEN_REF_WIDTH * interface) / 2, 0);
    panel_ = screen_.addChild(std::move(panel));

    for (int i = 0; i < ConsumablesPanel::ROWS; ++i) {
        const ConsumableRow& row = context_.catalogues.CONSUMABLES[static_cast<std::size_t>(i)];
        // A balance equal to the price is enough: credit 50 enables a row costing 50.
        panel_->setLook(i, run_.active[static_cast<std::size_t>(i)] ? ConsumablesPanel::Look::ACTIVE
                           : credit_ >= row.price                   ? ConsumablesPanel::Look::ENABLED
                                                                    : ConsumablesPanel::Look::DISABLED);
    }
    for (int i = 0; i < ConsumablesPanel::ROWS; ++i) {
        panel_->activateButton(i)->addEventListener(engine::Event::TRIGGERED, this,
                                                    &ConsumablesFlow::onActivate);
    }
    panel_->startButton()->addEventListener(engine::Event::TRIGGERED, this, &ConsumablesFlow::onStart);
    panel_->backButton()->addEventListener(engine::Event::TRIGGERED, this, &ConsumablesFlow::onBack);
}

void ConsumablesFlow::hide() {
    panel_->startButton()->setVisible(false);
    panel_->setVisible(false);
}

// Expects a row the balance covers, as the price is subtracted without another comparison. The
// index is the catalogue position and addresses both tables.
void ConsumablesFlow::activate(int index) {
    const ConsumableRow& row = context_.catalogues.CONSUMABLES[static_cast<std::size_t>(index)];
    const ConsumableKindRow& kind = ItemKinds::CONSUMABLES[static_cast<std::size_t>(index)];
    credit_ -= row.price;
    context_.records.scores.records().updateOnlyCreditLocalDB(credit_);
    if (kind.extraLives) {
        // Sets the lives rather than adding to them: an amount of 2 gives HERO_LIVES + 2, whatever
        // the run held before.
        run_.lives = GameConstants::HERO_LIVES + row.amount;
    }
    run_.activateOnly(index);
    panel_->setLook(index, ConsumablesPanel::Look::ACTIVE);
    panel_->setCredit(credit_);
    if (kind.report != nullptr) {
        sendReport(context_, kind.report);
    }
    logAnalytics(context_, kind.analytics);
    screen_.startGame();
}

void ConsumablesFlow::onActivate(engine::Event& event) {
    for (int i = 0; i < ConsumablesPanel::ROWS; ++i) {
        if (panel_->activateButton(i) == event.currentTarget()) {
            activate(i);
            return;
        }
    }
}

void ConsumablesFlow::onStart(engine::Event&) {
    screen_.startWithoutConsumable();
}

void ConsumablesFlow::onBack(engine::Event&) {
    context_.media.sounds.sndCoffee.play();
    panel_->setVisible(false);
    // Taking ownership here keeps the button alive until its own event has finished.
    closedPanel_ = screen_.removeChild(panel_);
    panel_ = nullptr;
    sendReport(context_, "ConsumableBackBtnClick da InGame");
    logAnalytics(context_, "User onConsumableBackBtnClick da InGameda");
    navigate(screen_, Destination::WELCOME);
}

} // namespace game
