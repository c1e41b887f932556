#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace app {
class Session;
}

namespace app::autopilot {

// The autopilot's notebook for the summary: what each run came to and what was bought between runs. Playing
// never reads it; it takes the run's figures from the run screen and the balance from the database, as the
// game over shows them to the player.
class RunLog {
public:
    struct Run {
        int score = 0;
        int distance = 0;
        int coins = 0;
        int diamonds = 0;
        int livesLost = 0;
        long ticks = 0;
        int balance = 0;
        // The daily bonus the settlement paid: the balance's growth beyond the score.
        int bonus = 0;
        // Credits spent since the previous settlement, and on what ("pirate N", "consumable N").
        int spent = 0;
        std::vector<std::string> bought;
    };

    explicit RunLog(Session& session) : session_(session) {}

    // The hero has been launched.
    void launched();
    // One frame of flight.
    void flew();
    // The game-over panel shows: the run is settled.
    void settled();
    // Around a press that may spend credits: the balance before, then what the press bought.
    [[nodiscard]] int balance() const;
    void spent(int balanceBefore, const std::string& what);
    void visited(bool store);

    [[nodiscard]] const std::vector<Run>& runs() const { return runs_; }
    [[nodiscard]] bool inRun() const { return inRun_; }
    // {"runs": [...], "totals": {...}, "records": N}.
    [[nodiscard]] std::string summaryJson() const;
    bool writeSummary(const std::filesystem::path& file) const;

private:
    Session& session_;
    std::vector<Run> runs_;
    Run current_;
    bool inRun_ = false;
    int balanceAtLaunch_ = 0;
    mutable int lastBalance_ = 0;
    int lastLives_ = 0;
    int storeVisits_ = 0;
    int leaderboardVisits_ = 0;
};

} // namespace app::autopilot
