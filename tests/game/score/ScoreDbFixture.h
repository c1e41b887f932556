#pragma once

#include "game/GameContext.h"
#include "game/score/MigrateScoreToLocalDB.h"
#include "game/score/PendingSettlements.h"
#include "game/score/RunRecords.h"
#include "game/score/ScoreLocalDB.h"
#include "platform/Calendar.h"
#include "platform/Clock.h"
#include "platform/Services.h"
#include "platform/Storage.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game::test {

// A game installation in a fresh temporary storage directory, on a clock the test sets, in a known time zone.
class ScoreDbFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) {
            oldTz_ = tz;
        }
        setenv("TZ", "Europe/Rome", 1);
        tzset();
        char pattern[] = "/tmp/brackwell-score-XXXXXX";
        dir_ = mkdtemp(pattern);
        storage_ = std::make_unique<platform::Storage>(dir_);
        clock_ = std::make_unique<platform::SimulatedClock>(platform::fromLocalTime(2024, 4, 15, 10));
        oldServices_ = platform::services();
        platform::services().storage = storage_.get();
        platform::services().clock = clock_.get();
        relaunch();
    }

    void TearDown() override {
        context_.reset();
        platform::services() = oldServices_;
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
        if (oldTz_) {
            setenv("TZ", oldTz_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

    void setNow(int year, int month, int day, int hour = 10, int minute = 0) {
        clock_->setEpoch(platform::fromLocalTime(year, month, day, hour, minute));
    }
    [[nodiscard]] std::int64_t now() const { return clock_->nowMs(); }

    [[nodiscard]] std::filesystem::path dbFile() const { return dir_ / ScoreLocalDB::FILE_NAME; }

    // What a launch starts from: a fresh context, with the built-in catalogues. The launch before ends first,
    // closing its database connection.
    void relaunch() {
        context_.reset();
        context_ = std::make_unique<GameContext>(platform::services());
    }
    [[nodiscard]] GameContext& context() { return *context_; }
    // The run records and the database as the launch reads and writes them, on its one connection.
    [[nodiscard]] RunRecords runRecords() { return context_->records.scores.records(); }
    [[nodiscard]] ScoreLocalDB& database() { return context_->records.scores.database(); }
    void launch() { MigrateScoreToLocalDB(context()).migrate(); }

    // Every row of a query as integers, on a connection of the test's own.
    [[nodiscard]] std::vector<std::vector<std::int64_t>> rows(const std::string& sql) const {
        SQLite::Database db(dbFile(), SQLite::OPEN_READONLY);
        SQLite::Statement query(db, sql);
        std::vector<std::vector<std::int64_t>> out;
        while (query.executeStep()) {
            std::vector<std::int64_t> row;
            for (int i = 0; i < query.getColumnCount(); ++i) {
                row.push_back(query.getColumn(i).getInt64());
            }
            out.push_back(row);
        }
        return out;
    }

    // A run record of the given local day, inserted as it stands.
    void addRecord(int year, int month, int day, int scoreValue, int totalScore, int credit,
                   int diamondNumber = 0) const {
        RunRecord r;
        const std::int64_t at = platform::fromLocalTime(year, month, day, 12);
        r.dayOfWeek = platform::toLocalTime(at).dayOfWeek;
        r.dayOfMonth = day;
        r.month = month;
        r.year = year;
        r.weekNumber = weekOf(year, month, day);
        r.scoreValue = scoreValue;
        r.totalScore = totalScore;
        r.diamondNumber = diamondNumber;
        r.annoMeseGiorno = platform::fromLocalTime(year, month, day);
        r.credit = credit;
        ScoreLocalDB(dbFile()).savePartialData(r);
    }

    static int weekOf(int year, int month, int day) { return RunRecords::weekNumberOfDate(year, month, day); }

    std::filesystem::path dir_;
    std::unique_ptr<platform::Storage> storage_;
    std::unique_ptr<platform::SimulatedClock> clock_;

private:
    platform::Services oldServices_;
    std::unique_ptr<GameContext> context_;
    std::optional<std::string> oldTz_;
};

} // namespace game::test
