/*
 * Builds the record of one run at a time in current_ and files it in runs_ when the run is
 * settled. The calls go in a cycle: launched() sets the baselines, flew() counts each frame,
 * settled() closes the record. Purchases reported through spent() between two runs land in the
 * record already open, so they count towards the run settled next. Bonus and spending are both
 * differences between two balance readings, so they depend on when balance() is called.
 * summaryJson() then adds up the settled runs.
 */
#include "app/autopilot/RunLog.h"

#include "app/Session.h"
#include "game/Game.h"
#include "game/GameContext.h"
#include "game/score/RunRecords.h"
#include "game/screens/InGame.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace app::autopilot {

namespace {

game::RunState* runState(Session& session) {
    return session.game() != nullptr && session.game()->screenInGame() != nullptr
               ? &session.game()->screenInGame()->run()
               : nullptr;
}

} // namespace

int RunLog::balance() const {
    // The bot reads the database as the screens do: a read that fails is logged and the game goes on, here
    // with the balance last read.
    try {
        // No stored credit counts as 0 and becomes the new last reading; only an exception keeps
        // the old one.
        lastBalance_ = session_.context()->records.scores.records().getCreditLocalDB().value_or(0);
    } catch (const std::exception& e) {
        spdlog::error("autopilot: the balance cannot be read, taking the last one read ({}): {}",
                      lastBalance_, e.what());
    }
    return lastBalance_;
}

void RunLog::launched() {
    inRun_ = true;
    balanceAtLaunch_ = balance();
    // Only these two are reset: spent and bought may already hold purchases made since the last
    // settlement.
    current_.ticks = 0;
    current_.livesLost = 0;
    const game::RunState* run = runState(session_);
    lastLives_ = run != nullptr ? run->lives : 0;
}

void RunLog::flew() {
    ++current_.ticks;
    if (const game::RunState* run = runState(session_)) {
        // Only drops count, and a gain just moves the baseline: lives going 3, 2, 3, 2 make two
        // lost.
        if (run->lives < lastLives_) {
            current_.livesLost += lastLives_ - run->lives;
        }
        lastLives_ = run->lives;
    }
}

void RunLog::settled() {
    // Further calls for the same run stop here, so it is filed once.
    if (!inRun_) {
        return;
    }
    inRun_ = false;
    if (const game::RunState* run = runState(session_)) {
        // Rounds to the nearest whole number, halves upwards: 120.5 gives 121.
        current_.distance = static_cast<int>(std::floor(run->scoreDistance + 0.5));
        current_.coins = run->scoreItems;
        current_.diamonds = run->diamondItems;
        // Catches a life lost after the last flew().
        if (run->lives < lastLives_) {
            current_.livesLost += lastLives_ - run->lives;
        }
    }
    current_.score = current_.distance + current_.coins;
    current_.balance = balance();
    // Launched with 500, scored 150, now at 700: the bonus is 50.
    current_.bonus = current_.balance - balanceAtLaunch_ - current_.score;
    runs_.push_back(std::move(current_));
    // Starts the next record from zeros and an empty list after the move.
    current_ = {};
}

void RunLog::spent(int balanceBefore, const std::string& what) {
    // 900 before and 700 now means 200 spent; an unchanged balance records no purchase.
    const int amount = balanceBefore - balance();
    if (amount != 0) {
        current_.spent += amount;
        current_.bought.push_back(what);
    }
}

void RunLog::visited(bool store) {
    ++(store ? storeVisits_ : leaderboardVisits_);
}

std::string RunLog::summaryJson() const {
    nlohmann::json runs = nlohmann::json::array();
    nlohmann::json totals = {{"runs", runs_.size()}, {"score", 0},     {"distance", 0},   {"coins", 0},
                             {"diamonds", 0},        {"livesLost", 0}, {"ticks", 0},      {"bonus", 0},
                             {"spent", 0},           {"unlocks", 0},   {"consumables", 0}};
    std::vector<int> scores;
    for (const Run& run : runs_) {
        runs.push_back({{"score", run.score},
                        {"distance", run.distance},
                        {"coins", run.coins},
                        {"diamonds", run.diamonds},
                        {"livesLost", run.livesLost},
                        {"ticks", run.ticks},
                        {"balance", run.balance},
                        {"bonus", run.bonus},
                        {"spent", run.spent},
                        {"bought", run.bought}});
        for (const char* key :
             {"score", "distance", "coins", "diamonds", "livesLost", "ticks", "bonus", "spent"}) {
            totals[key] = totals[key].get<long>() + runs.back()[key].get<long>();
        }
        for (const std::string& what : run.bought) {
            const char* key = what.starts_with("pirate") ? "unlocks" : "consumables";
            totals[key] = totals[key].get<int>() + 1;
        }
        scores.push_back(run.score);
    }
    std::sort(scores.begin(), scores.end());
    totals["bestScore"] = scores.empty() ? 0 : scores.back();
    // With an even count this is the upper of the middle two: 10, 20, 30, 40 gives 30.
    totals["medianScore"] = scores.empty() ? 0 : scores[scores.size() / 2];
    totals["balance"] = balance();
    totals["storeVisits"] = storeVisits_;
    totals["leaderboardVisits"] = leaderboardVisits_;

    // Stays -1 when the count fails, which tells a failure from an empty table.
    int records = -1;
    try {
        records = session_.context()
                      ->records.scores.database()
                      .connection()
                      .execAndGet("SELECT COUNT(*) FROM scoresPartialData")
                      .getInt();
    } catch (const std::exception& e) {
        spdlog::error("autopilot: the run records cannot be counted: {}", e.what());
    }
    return nlohmann::json{{"runs", runs}, {"totals", totals}, {"records", records}}.dump(2) + "\n";
}

bool RunLog::writeSummary(const std::filesystem::path& file) const {
    std::ofstream out(file);
    out << summaryJson();
    // A file that could not be opened leaves the stream failed, which gives false here.
    return static_cast<bool>(out);
}

} // namespace app::autopilot
