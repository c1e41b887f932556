// The run-record operations a game over and the leaderboard run, on histories of 1,000 to 100,000 runs:
// each indexed operation beside the read-everything-and-sort way of getting the same answer.

#include "game/GameContext.h"
#include "game/score/MigrateScoreToLocalDB.h"
#include "game/score/RunRecords.h"
#include "game/score/ScoreLocalDB.h"
#include "game/score/ScoreStore.h"
#include "game/score/Transaction.h"
#include "platform/Calendar.h"
#include "platform/Clock.h"
#include "platform/Services.h"
#include "platform/Storage.h"
#include "tests/support/ReadAllRecords.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <spdlog/spdlog.h>
#include <string>

namespace {

// Builds on-disk histories of runs under a simulated clock, then times pairs of operations on
// them, one through the run records and one through a full read. Before its timed loop each
// benchmark calls history(), which builds or reuses the history for its size and points the
// process-wide storage and `current` at it. The operations take no arguments and find their data
// through those two, so none may run before history() has.
constexpr int RUNS_PER_DAY = 100;

// A storage directory holding a history of `size` runs, a hundred a day up to today.
class History {
public:
    // The directory and storage come first, because the context built here and its migration work
    // through the process-wide services that use() has just pointed at this storage.
    explicit History(int size) {
        // mkdtemp writes the final name over the X's, so this has to be a writable array.
        char pattern[] = "/tmp/brackwell-bench-XXXXXX";
        dir_ = mkdtemp(pattern);
        storage_ = std::make_unique<platform::Storage>(dir_);
        use();
        game::GameContext context(platform::services());
        game::MigrateScoreToLocalDB(context).migrate();
        // Seeded by size, so the read and write histories of one size start with the same scores
        // and diamonds.
        std::mt19937 random(static_cast<unsigned>(size));
        game::ScoreLocalDB& db = context.records.scores.database();
        game::Transaction scope(db);
        int total = 0;
        for (int i = 0; i < size; ++i) {
            // The oldest run comes first: with size 1000, i = 0 gives 999 / 100 = 9 days ago, and
            // the last hundred runs give 0, today.
            const int daysAgo = (size - 1 - i) / RUNS_PER_DAY;
            // The 64-bit factor matters: 100,000 runs reach back 999 days, about 86 billion
            // milliseconds, far beyond a 32-bit int.
            const std::int64_t at = clock().nowMs() - std::int64_t{daysAgo} * 86'400'000;
            const platform::LocalTime day = platform::toLocalTime(at);
            game::RunRecord r;
            r.dayOfWeek = day.dayOfWeek;
            r.dayOfMonth = day.day;
            r.month = day.month;
            r.year = day.year;
            r.weekNumber = game::RunRecords::weekNumberOfDate(day.year, day.month, day.day);
            r.scoreValue = static_cast<int>(random() % 3000);
            // A running sum, so the newest row carries the balance. At most 2999 * 100,000, just
            // under 300 million, it fits an int.
            total += r.scoreValue;
            r.totalScore = total;
            r.diamondNumber = static_cast<int>(random() % 4);
            r.annoMeseGiorno = platform::localMidnight(at);
            r.credit = total / 2;
            db.savePartialData(r);
        }
        scope.commit();
    }
    ~History() {
        // With an error code remove_all reports failure instead of throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // The store the game reads through: one connection for the history, kept open as the game keeps it.
    game::ScoreStore& use() {
        // Storage is one process-wide pointer, so this must run again at each switch between
        // histories; the History keeps ownership.
        platform::services().storage = storage_.get();
        return store_;
    }

    static platform::SimulatedClock& clock() {
        // Created on the first call, and from a local time, so the time zone must be set before
        // anyone asks for it.
        static platform::SimulatedClock clock(platform::fromLocalTime(2026, 4, 20, 18));
        return clock;
    }

private:
    std::filesystem::path dir_;
    std::unique_ptr<platform::Storage> storage_;
    game::ScoreStore store_{platform::services()};
};

// One history per size and purpose, built on first use: the writes get their own so the reads see fixed data.
game::ScoreStore* current = nullptr;

History& history(int size, bool forWrites = false) {
    static std::map<std::pair<int, bool>, std::unique_ptr<History>> histories;
    auto& slot = histories[{size, forWrites}];
    if (!slot) {
        // A fixed zone keeps day boundaries and week numbers the same on every machine. It
        // precedes the first clock() call, which converts a local time.
        setenv("TZ", "Europe/Rome", 1);
        tzset();
        spdlog::set_level(spdlog::level::warn);
        platform::services().clock = &History::clock();
        slot = std::make_unique<History>(size);
    }
    // Done on reuse too, since another size or purpose may have been selected in between.
    current = &slot->use();
    return *slot;
}

game::RunRecords records() {
    return current->records();
}

std::vector<game::RunRecord> readAll() {
    game::ScoreLocalDB& db = current->database();
    db.getPartialData();
    // Copies the rows out, a cost that counts in every read-all timing; no data gives an empty
    // list.
    return db.partialData() ? *db.partialData() : std::vector<game::RunRecord>{};
}

platform::LocalTime today() {
    return platform::toLocalTime(platform::services().clock->nowMs());
}

// Read all, take the balance, insert, read all again for the best score.
int writeRunReadAll() {
    game::ScoreLocalDB& db = current->database();
    db.getPartialData();
    game::RunRecord r;
    // Dereferenced below without a check: the history must hold at least one run, as every
    // registered size does.
    const auto balance = game::ReadAllRecords::balanceRecord(*db.partialData());
    r.scoreValue = 1200;
    r.totalScore = balance->totalScore + 1200;
    r.credit = balance->credit + 1200;
    db.savePartialData(r);
    // The first read predates the insert, so the rows are loaded again for the maximum to include
    // the new run.
    db.getPartialData();
    const auto& rows = *db.partialData();
    return std::max_element(rows.begin(), rows.end(),
                            [](const auto& a, const auto& b) { return a.scoreValue < b.scoreValue; })
        ->scoreValue;
}

using Lists = std::vector<game::RunRecord> (*)(const std::vector<game::RunRecord>&,
                                               const platform::LocalTime&);

std::vector<game::RunRecord> listReadAll(Lists filter) {
    // The whole history is sorted before the filter narrows it to the period, so the sort's cost
    // grows with the full size.
    return filter(game::ReadAllRecords::byScore(readAll()), today());
}

// Registers "<name>Indexed" and "<name>ReadAll" at every size.
template <typename Indexed, typename ReadAll>
void registerPair(const std::string& name, Indexed indexed, ReadAll readAllWay, bool writes = false) {
    const auto add = [&](const std::string& full, auto operation) {
        // The operation is captured by value because the benchmark runs long after registerPair
        // has returned.
        benchmark::RegisterBenchmark(full.c_str(),
                                     [operation, writes](benchmark::State& state) {
                                         // Outside the loop, so building a history is never timed.
                                         history(static_cast<int>(state.range(0)), writes);
                                         for (auto _ : state) {
                                             benchmark::DoNotOptimize(operation());
                                         }
                                     })
            ->Arg(1000)
            ->Arg(10000)
            ->Arg(100000)
            ->Unit(benchmark::kMillisecond);
    };
    add(name + "Indexed", indexed);
    add(name + "ReadAll", readAllWay);
}

} // namespace

int main(int argc, char** argv) {
    registerPair(
        "Balance", [] { return records().getCreditLocalDB(); },
        [] { return game::ReadAllRecords::balanceRecord(readAll()); });
    // Both ways write to the same history, apart from the one the reads use. writeRunReadAll adds
    // a row per iteration, so the size argument is where that history starts.
    registerPair(
        "WriteRun", [] { return records().updateTopScoreLocalDB(1200, 2).totalScore; }, writeRunReadAll,
        true);
    registerPair(
        "Day", [] { return records().getDayArray(); },
        [] { return listReadAll(&game::ReadAllRecords::dayArray); });
    registerPair(
        "Week", [] { return records().getWeekArray(); },
        [] { return listReadAll(&game::ReadAllRecords::weekArray); });
    registerPair(
        "Month", [] { return records().getMonthArray(); },
        [] { return listReadAll(&game::ReadAllRecords::monthArray); });
    registerPair(
        "Diamonds", [] { return records().getDiamondNumberOfLast5Days(); },
        [] {
            return game::ReadAllRecords::diamondNumberOfLast5Days(readAll(),
                                                                  platform::services().clock->nowMs());
        });
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
