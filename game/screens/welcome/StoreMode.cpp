/*
 * Runs the pirate store over the menu. The mode keeps an index into the character catalogue and a
 * copy of the balance, and show() turns them into a fresh container with its listeners attached.
 * Browsing and selecting change the state and then call show() again, while an unlock updates the
 * container already on screen. Leaving only asks for navigation, and leave() takes the container
 * away.
 */
#include "game/screens/welcome/StoreMode.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/KeyboardEvent.h"
#include "engine/Stage.h"
#include "game/GameContext.h"
#include "game/events/NavigationEvent.h"
#include "game/score/MigrateScoreToLocalDB.h"
#include "game/score/RunRecords.h"
#include "game/score/ScoreLocalDB.h"
#include "game/screens/Welcome.h"
#include "game/screens/welcome/MenuActions.h"
#include "game/screens/welcome/MenuMainMode.h"
#include "game/screens/welcome/StoreContainer.h"

#include <spdlog/spdlog.h>

namespace game {

StoreMode::StoreMode(Welcome& screen, GameContext& context) : screen_(screen), context_(context) {}

// The index is a member and is not reset here, so reopening the store returns to the pirate last
// shown.
void StoreMode::enter() {
    show();
}

void StoreMode::show() {
    screen_.takeBackKey(*this);
    try {
        // An empty result or a failed read keeps the credit_ from before, which is 0 until a first
        // read succeeds.
        if (const std::optional<int> balance = context_.records.scores.records().getCreditLocalDB()) {
            credit_ = *balance;
        }
    } catch (const std::exception& e) {
        spdlog::error("store: the balance cannot be read, showing {}: {}", credit_, e.what());
    }
    // The old container goes before its successor is added, so the screen holds one store at a
    // time and the old buttons' listeners leave with it.
    removeContainer();

    // at() throws for an index outside the catalogue. The browsing handlers keep the index between
    // 0 and size - 1, but an empty catalogue would still throw here.
    CharacterRow& character = context_.catalogues.CHARACTERS.at(characterNumber_);
    // Read before the flag is cleared below, so the container is told of the first view whether or
    // not the write succeeds.
    const bool firstView = character.nuovo == 1;
    if (firstView) {
        // Stored before the memory copy changes, so a failed write leaves the two agreeing; the store opens
        // either way.
        try {
            updateCharacterNew(character.idPirata, 0);
            character.nuovo = 0;
            // Comes after the flag is cleared in memory, and a failed write skips it along with
            // that change.
            screen_.menu().checkStoreNew();
        } catch (const std::exception& e) {
            spdlog::error("store: pirate {} stays marked new: {}", character.idPirata, e.what());
        }
    }
    StoreContainer::Shown shown;
    shown.characterNumber = characterNumber_;
    shown.characterCount = static_cast<int>(context_.catalogues.CHARACTERS.size());
    shown.credit = credit_;
    shown.firstView = firstView;
    const engine::Stage& stage = *screen_.stage();
    // The screen owns the container; container_ only points at it and must be reset whenever the
    // child is removed.
    container_ = screen_.addChild(std::make_unique<StoreContainer>(screen_.art(), character, shown,
                                                                   stage.stageWidth(), stage.stageHeight()));
    // The container may lack any of these four buttons, so each is checked before it gets a
    // listener. The back button further down is used unchecked and must always exist.
    if (engine::Button* next = container_->nextButton()) {
        next->addEventListener(engine::Event::TRIGGERED, this, &StoreMode::onNextBtnClick);
    }
    if (engine::Button* prev = container_->prevButton()) {
        prev->addEventListener(engine::Event::TRIGGERED, this, &StoreMode::onPrevBtnClick);
    }
    if (engine::Button* select = container_->selectButton()) {
        select->addEventListener(engine::Event::TRIGGERED, this, &StoreMode::onSelectBtnClick);
    }
    if (engine::Button* unlock = container_->unlockButton()) {
        unlock->addEventListener(engine::Event::TRIGGERED, this, &StoreMode::onUnLockBtnClick);
    }
    container_->backButton()->addEventListener(engine::Event::TRIGGERED, this, &StoreMode::onBackBtnClick);

    screen_.menu().showUnder(MenuMode::STORE);
    if (engine::Image* banner = screen_.eventBanner()) {
        banner->setVisible(false);
    }
}

void StoreMode::leave() {
    removeContainer();
}

// Does nothing when no container is up, as on the first show(). Resetting the pointer is what
// makes container() report null once the store is closed.
void StoreMode::removeContainer() {
    if (container_ != nullptr) {
        screen_.removeChild(container_);
        container_ = nullptr;
    }
}

void StoreMode::onNextBtnClick(engine::Event&) {
    context_.media.sounds.sndCoffee.play();
    reportMenuAction(context_, "onStoreNextBtnClick Da Welcome", "User onStoreNextBtnClick Da Welcome");
    // The index stops at the last pirate: with 5 in the catalogue it stays at 4, and the click
    // merely redraws the same one.
    if (characterNumber_ < static_cast<int>(context_.catalogues.CHARACTERS.size()) - 1) {
        ++characterNumber_;
    }
    // Comes last because it removes the container holding the button that was clicked.
    show();
}

void StoreMode::onPrevBtnClick(engine::Event&) {
    context_.media.sounds.sndCoffee.play();
    reportMenuAction(context_, "onStorePrevBtnClick Da Welcome", "User onStorePrevBtnClick Da Welcome");
    if (characterNumber_ > 0) {
        --characterNumber_;
    }
    show();
}

void StoreMode::onUnLockBtnClick(engine::Event&) {
    CharacterRow& character = context_.catalogues.CHARACTERS.at(characterNumber_);
    // A balance equal to the price is enough: 500 credits against a price of 500 pass and leave 0.
    // An already unlocked pirate returns here, so a repeated click cannot charge twice.
    if (character.sbloccato == 1 || credit_ < character.price) {
        return;
    }
    context_.media.sounds.sndCoffee.play();
    const int balance = credit_ - character.price;
    // The balance and the unlock are stored before anything changes on screen or in memory: a failed
    // write then leaves the pirate locked and the credits unspent, as the database has them.
    updateCreditLocalDB(balance, character.idPirata);
    credit_ = balance;
    const std::string n = std::to_string(characterNumber_);
    reportMenuAction(context_, "StoreUnLockBtnClick characterNumber = " + n + "da Welcome",
                     "User StoreUnLockBtnClick characterNumber = " + n);
    character.sbloccato = 1;
    // The container is changed in place instead of rebuilt through show(), so the select button
    // needs its listener attached below. That button must exist once this call returns.
    container_->showUnlocked(credit_);
    context_.media.sounds.sndDiamond.play();
    container_->selectButton()->addEventListener(engine::Event::TRIGGERED, this,
                                                 &StoreMode::onSelectBtnClick);
}

void StoreMode::onSelectBtnClick(engine::Event&) {
    if (context_.catalogues.CHARACTERS.at(characterNumber_).sbloccato != 1) {
        return;
    }
    context_.media.sounds.sndCoffee.play();
    // Set before updateCharacterSelected(), which takes no argument and saves whatever index the
    // catalogue holds.
    context_.catalogues.characterNumberSelected = characterNumber_;
    const std::string text =
        "User StoreSelectBtnClick characterNumber = " + std::to_string(characterNumber_) + " da welcome";
    reportMenuAction(context_, text, text);
    updateCharacterSelected();
    show();
}

void StoreMode::onBackBtnClick(engine::Event&) {
    reportMenuAction(context_, "onStoreBackBtnClick da welcome", "User onStoreBackBtnClick da welcome");
    leaveStore();
}

void StoreMode::onBackKey(engine::KeyboardEvent& event) {
    keepBackKey(event);
    reportMenuAction(context_, "onKeyBackStore da welcome", "User onKeyBackStore da welcome");
    leaveStore();
}

// Shared by the back button and the back key, which differ only in what they report. The container
// stays up until leave() runs.
void StoreMode::leaveStore() {
    context_.media.sounds.sndCoffee.play();
    navigate(screen_, Destination::WELCOME);
}

void StoreMode::updateCreditLocalDB(int credit, int idPirata) {
    context_.records.scores.records().updateCreditLocalDB(credit, idPirata);
}

void StoreMode::updateCharacterSelected() {
    context_.records.scores.database().saveSelectedCharacter(context_.catalogues.characterNumberSelected);
}

// Lets a failed write throw to show(), which logs it and keeps the pirate marked new in memory
// too.
void StoreMode::updateCharacterNew(int idPirata, int nuovo) {
    MigrateScoreToLocalDB(context_).updateNewState(idPirata, nuovo);
}

} // namespace game
