#pragma once

#include "app/autopilot/RunLog.h"
#include "app/autopilot/ScreenView.h"
#include "app/autopilot/Steering.h"

#include <cstdint>
#include <random>

namespace app {

class Session;

// A bot that plays the game through the player's input: it looks at what the screen shows (ScreenView),
// taps the buttons it sees, steers the hero with a held finger (Steering) and uses the back key, never calls
// into the game to act. Between runs it starts or buys a consumable it can afford, plays again, now and then
// looks at the leaderboard, and visits the store to unlock and select pirates. Call step() before each
// Session::frame().
class Autopilot {
public:
    // `runs` runs, then it leaves through the exit dialog; 0 plays on until the game is closed.
    Autopilot(Session& session, int runs, std::uint64_t seed);

    void step();
    // The runs are played and the game has been asked to quit.
    [[nodiscard]] bool finished() const { return finished_; }
    // Nothing has moved on for a long time: the bot is stuck somewhere.
    [[nodiscard]] bool stuck() const;

    [[nodiscard]] const autopilot::RunLog& log() const { return log_; }

private:
    enum class Screen { WAITING, MENU, LEADERBOARD, STORE, EXIT_DIALOG, CONSUMABLES, FLIGHT, GAME_OVER };
    enum class Errand { NONE, LEADERBOARD, STORE, QUIT };

    [[nodiscard]] Screen screenShown() const;
    void arrive(Screen screen);
    void act();
    void steer();
    void releaseFinger();

    void onMenu();
    void onStore();
    void onConsumables();
    void onGameOver();
    void back();
    // Taps the control's face where it shows; the dwell then starts again, so a tap that went astray (an
    // advertisement swallowed it) is repeated.
    void tap(autopilot::Control control);
    // A human pause before the next tap, in frames.
    void pause(int least, int most);
    [[nodiscard]] bool chance(double p);
    [[nodiscard]] bool runsDone() const;

    Session& session_;
    int runs_;
    std::mt19937_64 random_;
    autopilot::ScreenView view_;
    autopilot::Steering steering_;
    autopilot::RunLog log_;

    Screen screen_ = Screen::WAITING;
    Errand errand_ = Errand::NONE;
    int wait_ = 0;
    long framesOnScreen_ = 0;
    long framesSinceSettled_ = 0;
    double flightStartMs_ = 0;
    bool fingerDown_ = false;
    engine::Point fingerAt_;
    bool finished_ = false;
    bool quitting_ = false;
    bool lookedAround_ = false;
    long framesQuitting_ = 0;

    // The store visit: walked back to the first pirate, where it stands, what it has just unlocked.
    bool storeAtStart_ = false;
    int storeUnlocked_ = -1;
    bool storeSelected_ = false;
};

} // namespace app
