#pragma once

#include "game/score/RunRecord.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace game {

// A connection to the game's database file "brackwell" and the statements the screens run on it. Every
// select that finds no row gives nullopt, never an empty list. Database errors leave as SQLite::Exception.
// The game keeps one for the launch in its ScoreStore; tests and tools open their own beside it, as another
// process would.
class ScoreLocalDB {
public:
    static constexpr const char* FILE_NAME = "brackwell";
    // How long a statement waits for another connection's lock before it fails: short enough that a frame
    // that meets a lock held elsewhere is never held up for long.
    static constexpr int BUSY_TIMEOUT_MS = 20;

    // Opens the file, creating it when missing.
    explicit ScoreLocalDB(const std::filesystem::path& file);

    [[nodiscard]] SQLite::Database& connection() { return db_; }
    // Opened read only because its directory cannot be written (see open()).
    [[nodiscard]] bool readOnly() const { return readOnly_; }
    // The path no longer names the file this connection reads (moved, deleted or replaced).
    [[nodiscard]] bool fileHasMoved();
    // No Transaction scope is open and no statement is prepared: the connection may be let go.
    [[nodiscard]] bool idle();
    // Resets a statement left stepping and rolls back a transaction no Transaction scope holds any more,
    // logging each; between uses the connection then holds no lock and no read snapshot.
    void endLeftoverWork();

    // Reads every run record, by totalScore ascending (ties by id), into partialData; leaves partialData as
    // it was when the table is empty.
    void getPartialData();
    [[nodiscard]] const std::optional<std::vector<RunRecord>>& partialData() const { return partialData_; }

    // Inserts a run record (its id is ignored) and returns the id the database gave it.
    std::int64_t savePartialData(const RunRecord& record);
    void updateCredit(std::int64_t id, int credit);
    void saveUnlockCharacter(int idPirata, int sbloccato);
    void saveSelectedCharacter(int idPirata);
    void updateNewState(int idPirata, int nuovo);

    // The record with the greatest totalScore, the greatest id among equals.
    [[nodiscard]] std::optional<RunRecord> getBalanceRecord();
    [[nodiscard]] std::optional<int> getBestScore();
    // At most ten records by scoreValue descending, ties in getPartialData's order.
    [[nodiscard]] std::optional<std::vector<RunRecord>> getBestTen();
    [[nodiscard]] std::optional<std::vector<RunRecord>> getBestTenOfDay(int year, int month, int dayOfMonth);
    [[nodiscard]] std::optional<std::vector<RunRecord>> getBestTenOfWeek(int year, int weekNumber);
    [[nodiscard]] std::optional<std::vector<RunRecord>> getBestTenOfMonth(int year, int month);
    // The diamonds of every run of one calendar day; 0 without runs.
    [[nodiscard]] int getDiamondNumberOfDay(int year, int month, int dayOfMonth);

    // The file as an SQLite URI ("file:" and the path with '?', '#' and '%' escaped), for parameters after
    // it.
    [[nodiscard]] static std::string uriOf(const std::filesystem::path& file);

    // annoMeseGiorno is stored as the local date text "YYYY-MM-DD".
    [[nodiscard]] static std::string annoMeseGiornoText(std::int64_t epochMs);
    [[nodiscard]] static std::optional<std::int64_t> annoMeseGiornoFromText(const std::string& text);

private:
    friend class Transaction;

    [[nodiscard]] static SQLite::Database open(const std::filesystem::path& file, bool& readOnly);
    [[nodiscard]] std::optional<std::vector<RunRecord>> selectRecords(SQLite::Statement& query);

    bool readOnly_ = false;
    SQLite::Database db_;
    // Transaction scopes open on this connection.
    int scopes_ = 0;
    std::optional<std::vector<RunRecord>> partialData_;
};

} // namespace game
