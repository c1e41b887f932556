/*
 * Plays the game as a state machine driven by what is on screen, one step per frame. A step looks
 * at the stage, works out the current screen, records an arrival when it has changed, then either
 * steers with a held finger or counts down a pause and performs one action. Longer plans live in
 * the errand, which is set on one screen and carried out on the menu. The run log supplies the
 * count of finished runs that decides when to leave.
 */
#include "app/Autopilot.h"

#include "app/Session.h"
#include "game/Game.h"
#include "game/GameConstants.h"
#include "game/gameElements/ItemKinds.h"

#include <spdlog/spdlog.h>
#include <string>

namespace app {

namespace {

using autopilot::Control;

// No settlement for this long (an hour of play at 60 frames a second) means the bot is stuck.
constexpr long STUCK_FRAMES = 60L * 60 * 60;
// After "yes" the game quits once its report has gone; this long without it, the bot closes the game.
constexpr long QUIT_GRACE_FRAMES = 600;
// Store visits at least this often, so that the credits that pile up buy pirates.
constexpr std::size_t STORE_EVERY_RUNS = 6;

// The names stand in the order of the Screen enumerators, which are passed as plain ints: 6 gives
// "flight". A new enumerator needs a name at the same position.
const char* nameOf(int screen) {
    constexpr const char* NAMES[] = {"waiting",     "menu",        "leaderboard", "store",
                                     "exit dialog", "consumables", "flight",      "game over"};
    return NAMES[screen];
}

} // namespace

// One seed fixes both random sequences; steering gets an altered copy so that it does not start
// from the same seed as the menu choices.
Autopilot::Autopilot(Session& session, int runs, std::uint64_t seed)
    : session_(session), runs_(runs), random_(seed), steering_(seed ^ 0x9E3779B97F4A7C15ULL), log_(session) {}

// The counter goes back to zero only when a run settles, so wandering between menus without
// finishing a flight also counts towards being stuck.
bool Autopilot::stuck() const {
    return framesSinceSettled_ > STUCK_FRAMES;
}

// The draw lies in [0, 1), so 0 never succeeds and 1 always does. Each call advances the shared
// generator, so adding or reordering calls changes what a given seed plays.
bool Autopilot::chance(double p) {
    return std::uniform_real_distribution<double>(0, 1)(random_) < p;
}

// Both ends are included. The step counts down before it tests, so a pause of 40 acts on the 40th
// step that reaches the countdown.
void Autopilot::pause(int least, int most) {
    wait_ = std::uniform_int_distribution<int>(least, most)(random_);
}

// A run count of zero or less never finishes.
bool Autopilot::runsDone() const {
    return runs_ > 0 && static_cast<int>(log_.runs().size()) >= runs_;
}

// The first match wins, so the order matters: the store is asked for before the leaderboard, which
// is recognised by a back button with none of the other controls showing.
Autopilot::Screen Autopilot::screenShown() const {
    if (view_.shows(Control::EXIT_YES)) {
        return Screen::EXIT_DIALOG;
    }
    if (view_.shows(Control::OVER_PLAY_AGAIN)) {
        return Screen::GAME_OVER;
    }
    if (view_.shows(Control::START)) {
        return Screen::CONSUMABLES;
    }
    if (view_.shows(Control::STORE_NEXT) || view_.shows(Control::STORE_PREV) ||
        view_.shows(Control::STORE_UNLOCK) || view_.shows(Control::STORE_SELECT)) {
        return Screen::STORE;
    }
    if (view_.shows(Control::PLAY)) {
        return Screen::MENU;
    }
    if (view_.shows(Control::BACK)) {
        return Screen::LEADERBOARD;
    }
    // The hero counts as in flight once part of it is past the left edge and its top is above the
    // bottom; with right() still 0 the bot keeps waiting.
    const engine::Rectangle& hero = view_.hero();
    if (view_.heroShown() && hero.right() > 0 && hero.y < view_.height()) {
        return Screen::FLIGHT;
    }
    return Screen::WAITING;
}

void Autopilot::step() {
    if (finished_ || session_.stage() == nullptr) {
        return;
    }
    if (session_.quitRequested()) {
        finished_ = true;
        return;
    }
    // Counts only after "yes" has been tapped; the 601st such step closes the game directly.
    if (quitting_ && ++framesQuitting_ > QUIT_GRACE_FRAMES) {
        session_.requestQuit();
        finished_ = true;
        return;
    }
    // The view has to be refreshed first, since the screen test and the later taps read from it.
    view_.look(*session_.stage(), session_.game() != nullptr ? session_.game()->screenInGame() : nullptr);
    const Screen shown = screenShown();
    if (shown != screen_) {
        arrive(shown);
    }
    ++framesOnScreen_;
    ++framesSinceSettled_;
    // Flight returns before the pause countdown, so the finger is moved on every frame.
    if (screen_ == Screen::FLIGHT) {
        steer();
        log_.flew();
        return;
    }
    // The steering finger is lifted on the first frame outside flight, before a button can be
    // tapped.
    if (fingerDown_) {
        releaseFinger();
    }
    if (--wait_ > 0) {
        return;
    }
    act();
}

void Autopilot::arrive(Screen screen) {
    spdlog::debug("autopilot: {} at {:.0f} ms", nameOf(static_cast<int>(screen)), session_.nowMs());
    // A flight that drops to waiting and comes back is still the same run, so the log, the
    // steering and the start time are left alone.
    if (screen == Screen::FLIGHT && !log_.inRun()) {
        log_.launched();
        steering_.reset();
        flightStartMs_ = session_.nowMs();
    }
    if (screen == Screen::GAME_OVER && log_.inRun()) {
        log_.settled();
        framesSinceSettled_ = 0;
    }
    if (screen == Screen::LEADERBOARD || screen == Screen::STORE) {
        log_.visited(screen == Screen::STORE);
    }
    if (screen == Screen::STORE) {
        storeAtStart_ = false;
        storeUnlocked_ = -1;
        storeSelected_ = false;
    }
    screen_ = screen;
    framesOnScreen_ = 0;
    switch (screen) {
    case Screen::LEADERBOARD:
        pause(90, 180);
        break;
    case Screen::GAME_OVER:
        pause(60, 120);
        break;
    default:
        pause(25, 50);
        break;
    }
}

void Autopilot::act() {
    switch (screen_) {
    case Screen::MENU:
        onMenu();
        break;
    case Screen::LEADERBOARD:
        back();
        break;
    case Screen::STORE:
        onStore();
        break;
    case Screen::EXIT_DIALOG:
        // Only the quit errand answers "yes"; a dialog that appears at another time is dismissed.
        if (errand_ == Errand::QUIT) {
            quitting_ = true;
            tap(Control::EXIT_YES);
        } else {
            tap(Control::EXIT_NO);
        }
        break;
    case Screen::CONSUMABLES:
        onConsumables();
        break;
    case Screen::GAME_OVER:
        onGameOver();
        break;
    case Screen::WAITING:
    case Screen::FLIGHT:
        break;
    }
}

void Autopilot::tap(Control control) {
    if (view_.shows(control)) {
        const engine::Point at = view_.centre(control);
        spdlog::debug("autopilot: taps {}", autopilot::ScreenView::textureOf(control));
        session_.tap(at.x, at.y);
    }
    // The pause restarts even when the control is not showing, so the next action chooses afresh
    // instead of trying every frame.
    pause(40, 70);
}

void Autopilot::back() {
    if (chance(0.5)) {
        session_.keyBack();
        pause(40, 70);
    } else {
        tap(Control::BACK);
    }
}

void Autopilot::onMenu() {
    if (runsDone()) {
        errand_ = Errand::QUIT;
    } else if (!lookedAround_) {
        // A new player looks around before the first flight.
        lookedAround_ = true;
        // The second draw happens only if the first fails: 30% leaderboard, 0.7 x 0.3 = 21% store,
        // 49% straight to play.
        errand_ = chance(0.3) ? Errand::LEADERBOARD : chance(0.3) ? Errand::STORE : Errand::NONE;
    }
    switch (errand_) {
    case Errand::QUIT:
        // Once "yes" has been tapped the dialog is not opened again; the step's grace count takes
        // over.
        if (quitting_) {
            return;
        }
        // The exit button asks first; "yes" on the dialog leaves.
        tap(Control::MENU_EXIT);
        break;
    case Errand::LEADERBOARD:
        // Cleared before the tap, so that the next visit to the menu starts a flight instead of
        // repeating the errand.
        errand_ = Errand::NONE;
        tap(Control::MENU_LEADERBOARD);
        break;
    case Errand::STORE:
        errand_ = Errand::NONE;
        tap(view_.shows(Control::MENU_STORE_NEW) ? Control::MENU_STORE_NEW : Control::MENU_STORE);
        break;
    case Errand::NONE:
        tap(Control::PLAY);
        break;
    }
}

void Autopilot::onStore() {
    // The pirate on display is recognised by its still texture; -1 means it matches none of the
    // built-in ones.
    int pirate = -1;
    for (std::size_t i = 0; i < game::GameConstants::CHARACTERS_BUILT_IN.size(); ++i) {
        if (game::GameConstants::CHARACTERS_BUILT_IN[i].stillTexture == view_.storePirate()) {
            pirate = static_cast<int>(i);
        }
    }
    if (view_.shows(Control::STORE_UNLOCK)) {
        // The balance is read before the tap so that the log can tell what the purchase cost.
        const int before = log_.balance();
        tap(Control::STORE_UNLOCK);
        log_.spent(before, "pirate " + std::to_string(pirate));
        storeUnlocked_ = pirate;
        return;
    }
    // At most one selection per visit: the pirate just unlocked, or a one in five chance on the
    // walk forward.
    if (view_.shows(Control::STORE_SELECT) && !storeSelected_ &&
        (storeUnlocked_ == pirate || (storeAtStart_ && chance(0.2)))) {
        storeSelected_ = true;
        tap(Control::STORE_SELECT);
        return;
    }
    // The visit walks back to the first pirate, then forward to the last, then leaves. Entering at
    // the third of five takes two taps back and four forward, besides any unlocking or selecting.
    if (!storeAtStart_ && view_.shows(Control::STORE_PREV)) {
        tap(Control::STORE_PREV);
        return;
    }
    storeAtStart_ = true;
    if (view_.shows(Control::STORE_NEXT)) {
        tap(Control::STORE_NEXT);
        return;
    }
    back();
}

void Autopilot::onConsumables() {
    const auto& rows = view_.rows();
    int affordable = 0;
    for (const auto& row : rows) {
        affordable += row.enabled ? 1 : 0;
    }
    if (affordable > 0 && rows.size() == game::ItemKinds::CONSUMABLES.size() && chance(0.35)) {
        // The pick counts enabled rows only. With rows 1, 3 and 4 enabled, a pick of 1 passes row
        // 1, skips row 2 without counting it and buys row 3.
        int pick = std::uniform_int_distribution<int>(0, affordable - 1)(random_);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].enabled && pick-- == 0) {
                const int before = log_.balance();
                const engine::Rectangle& b = rows[i].bounds;
                session_.tap(b.x + b.width / 2, b.y + b.height / 2);
                log_.spent(before, "consumable (row " + std::to_string(i + 1) + ")");
                pause(40, 70);
                return;
            }
        }
    }
    tap(Control::START);
}

void Autopilot::onGameOver() {
    // Leaving is possible only from the menu, where the errand then opens the exit dialog.
    if (runsDone()) {
        errand_ = Errand::QUIT;
        tap(Control::OVER_MAIN);
        return;
    }
    const std::size_t played = log_.runs().size();
    const Control store =
        view_.shows(Control::OVER_STORE_NEW) ? Control::OVER_STORE_NEW : Control::OVER_STORE;
    // Runs 6, 12 and so on lead to the store. Otherwise the chances chain: 7% leaderboard, 8% of
    // the remaining 93% the menu, and about 86% play again.
    if (played % STORE_EVERY_RUNS == 0 || (store == Control::OVER_STORE_NEW && chance(0.5))) {
        tap(store);
    } else if (chance(0.07)) {
        tap(Control::OVER_LEADERBOARD);
    } else if (chance(0.08)) {
        errand_ = chance(0.5) ? Errand::LEADERBOARD : Errand::NONE;
        tap(Control::OVER_MAIN);
    } else {
        tap(Control::OVER_PLAY_AGAIN);
    }
}

void Autopilot::steer() {
    const double seconds = (session_.nowMs() - flightStartMs_) / 1000.0;
    const engine::Point at = steering_.target(view_.sight(), seconds);
    // The press starts at the hero's centre, before the first move, so the drag begins on the
    // hero.
    if (!fingerDown_) {
        const engine::Rectangle& hero = view_.hero();
        session_.touchDown(hero.x + hero.width / 2, hero.y + hero.height / 2);
        fingerDown_ = true;
    }
    session_.touchMove(at.x, at.y);
    fingerAt_ = at;
}

// The release happens where the finger last moved, so it adds no movement of its own.
void Autopilot::releaseFinger() {
    session_.touchUp(fingerAt_.x, fingerAt_.y);
    fingerDown_ = false;
}

} // namespace app
