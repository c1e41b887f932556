#include "game/score/ScoreLocalDB.h"

#include "game/score/Transaction.h"
#include "platform/Calendar.h"
#include "platform/Storage.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sqlite3.h>

namespace game {

namespace {

constexpr const char* RECORD_COLUMNS =
    "id, dayOfWeek, dayOfMonth, month, year, weekNumber, scoreValue, totalScore, "
    "diamondNumber, annoMeseGiorno, credit";

// Equal scores keep the order of the list by totalScore, so the leaderboard is the same whichever way it is
// read.
constexpr const char* BEST_FIRST = " ORDER BY scoreValue DESC, totalScore ASC, id ASC LIMIT 10";

std::string recordSelect(const std::string& tail) {
    return std::string("SELECT ") + RECORD_COLUMNS + " FROM scoresPartialData" + tail;
}

// A stored figure as the game's int fields hold it: a file edited by hand or written by an older version may
// hold more, which saturates rather than wrapping.
int clampedInt(const SQLite::Column& column) {
    const std::int64_t value = column.getInt64();
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

RunRecord readRecord(SQLite::Statement& query) {
    RunRecord r;
    r.id = query.getColumn(0).getInt64();
    r.dayOfWeek = query.getColumn(1).getInt();
    r.dayOfMonth = query.getColumn(2).getInt();
    r.month = query.getColumn(3).getInt();
    r.year = query.getColumn(4).getInt();
    r.weekNumber = query.getColumn(5).getInt();
    r.scoreValue = clampedInt(query.getColumn(6));
    r.totalScore = clampedInt(query.getColumn(7));
    r.diamondNumber = clampedInt(query.getColumn(8));
    r.annoMeseGiorno = ScoreLocalDB::annoMeseGiornoFromText(query.getColumn(9).getString()).value_or(0);
    r.credit = clampedInt(query.getColumn(10));
    return r;
}

} // namespace

ScoreLocalDB::ScoreLocalDB(const std::filesystem::path& file) : db_(open(file, readOnly_)) {}

namespace {

// SQLite makes a new file 0644 less the umask, and its log and index with the file's own mode: the file is
// made here first, 0600 whatever the umask, so that all three are the player's alone.
void makePrivateFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
        ::fchmod(fd, platform::PRIVATE_FILE_MODE);
        ::close(fd);
    }
}

// A log or index that a launch on a read-only file made with that file's read-only mode stays so after the
// file is writable again, and every write then fails for one more launch. Ours (same owner) are given the
// file's own write permission back.
void mendStaleCompanions(const std::filesystem::path& file) {
    struct stat main {};
    if (::stat(file.c_str(), &main) != 0 || (main.st_mode & S_IWUSR) == 0 || ::access(file.c_str(), W_OK) != 0) {
        return;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string companion = file.string() + suffix;
        struct stat info {};
        if (::lstat(companion.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
            (info.st_mode & S_IWUSR) == 0) {
            spdlog::warn("database {}: {} was left read-only, made writable again", file.string(), suffix);
            ::chmod(companion.c_str(), main.st_mode & 07777);
        }
    }
}

} // namespace

SQLite::Database ScoreLocalDB::open(const std::filesystem::path& file, bool& readOnly) {
    makePrivateFile(file);
    mendStaleCompanions(file);
    // URIs are read only where one is given, as to ATTACH: a path is a path, whatever its characters.
    SQLite::Database db(file, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_URI,
                        BUSY_TIMEOUT_MS);
    // In WAL mode readers (a second copy of the game, a backup tool) never hold up the writer. The mode is
    // kept in the file, so only the first connection ever changes anything; a file that cannot take it
    // (read-only) stays in its rollback journal and still works.
    try {
        db.exec("PRAGMA journal_mode = WAL");
        return db;
    } catch (const SQLite::Exception& e) {
        std::error_code error;
        if ((e.getErrorCode() & 0xff) != SQLITE_CANTOPEN || !std::filesystem::exists(file, error)) {
            spdlog::warn("database {} stays in its journal mode: {}", file.string(), e.what());
            return db;
        }
    }
    // A WAL database in a directory that cannot be written: SQLite cannot make the shared-memory file it
    // reads through, so the file is read as it stands, without writes.
    SQLite::Database immutable(uriOf(file) + "?immutable=1", SQLite::OPEN_READONLY | SQLite::OPEN_URI,
                               BUSY_TIMEOUT_MS);
    spdlog::warn("database {} is in a directory that cannot be written: read only", file.string());
    readOnly = true;
    return immutable;
}

std::string ScoreLocalDB::uriOf(const std::filesystem::path& file) {
    std::string uri = "file:";
    for (const char c : file.string()) {
        if (c == '?' || c == '#' || c == '%') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri;
}

bool ScoreLocalDB::fileHasMoved() {
    int moved = 0;
    return sqlite3_file_control(db_.getHandle(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
           moved != 0;
}

bool ScoreLocalDB::idle() {
    return scopes_ == 0 && sqlite3_next_stmt(db_.getHandle(), nullptr) == nullptr;
}

void ScoreLocalDB::endLeftoverWork() {
    if (scopes_ > 0) {
        return; // a scope is still at work
    }
    sqlite3* handle = db_.getHandle();
    for (sqlite3_stmt* statement = sqlite3_next_stmt(handle, nullptr); statement != nullptr;
         statement = sqlite3_next_stmt(handle, statement)) {
        if (sqlite3_stmt_busy(statement) != 0) {
            spdlog::warn("database: a statement was left stepping, reset: {}", sqlite3_sql(statement));
            sqlite3_reset(statement);
        }
    }
    if (sqlite3_get_autocommit(handle) == 0) {
        spdlog::warn("database: a transaction was left open, rolled back");
        try {
            db_.exec("ROLLBACK");
        } catch (const SQLite::Exception& e) {
            spdlog::warn("database: rolling back a transaction left open: {}", e.what());
        }
    }
}

std::optional<std::vector<RunRecord>> ScoreLocalDB::selectRecords(SQLite::Statement& query) {
    std::vector<RunRecord> rows;
    while (query.executeStep()) {
        rows.push_back(readRecord(query));
    }
    if (rows.empty()) {
        return std::nullopt;
    }
    return rows;
}

void ScoreLocalDB::getPartialData() {
    SQLite::Statement query(db_, recordSelect(" ORDER BY totalScore ASC, id ASC"));
    if (auto rows = selectRecords(query)) {
        partialData_ = std::move(rows);
    }
}

std::int64_t ScoreLocalDB::savePartialData(const RunRecord& record) {
    SQLite::Statement insert(db_,
                             "INSERT INTO scoresPartialData (dayOfWeek, dayOfMonth, month, year, weekNumber, "
                             "scoreValue, totalScore, diamondNumber, annoMeseGiorno, credit) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, record.dayOfWeek);
    insert.bind(2, record.dayOfMonth);
    insert.bind(3, record.month);
    insert.bind(4, record.year);
    insert.bind(5, record.weekNumber);
    insert.bind(6, record.scoreValue);
    insert.bind(7, record.totalScore);
    insert.bind(8, record.diamondNumber);
    insert.bind(9, annoMeseGiornoText(record.annoMeseGiorno));
    insert.bind(10, record.credit);
    insert.exec();
    return db_.getLastInsertRowid();
}

void ScoreLocalDB::updateCredit(std::int64_t id, int credit) {
    SQLite::Statement update(db_, "UPDATE scoresPartialData SET credit = ? WHERE id = ?");
    update.bind(1, credit);
    update.bind(2, id);
    update.exec();
}

void ScoreLocalDB::saveUnlockCharacter(int idPirata, int sbloccato) {
    SQLite::Statement update(db_, "UPDATE characters SET sbloccato = ? WHERE idPirata = ?");
    update.bind(1, sbloccato);
    update.bind(2, idPirata);
    update.exec();
}

void ScoreLocalDB::saveSelectedCharacter(int idPirata) {
    // Clearing every row, not only ids 0 to count - 1, keeps exactly one pirate selected even if the table
    // ever holds an id outside that range. Both updates commit together.
    Transaction scope(*this);
    db_.exec("UPDATE characters SET selezionato = 0");
    SQLite::Statement choose(db_, "UPDATE characters SET selezionato = 1 WHERE idPirata = ?");
    choose.bind(1, idPirata);
    choose.exec();
    scope.commit();

    SQLite::Statement rows(db_, "SELECT idPirata, sbloccato, selezionato FROM characters ORDER BY idPirata");
    while (rows.executeStep()) {
        spdlog::debug("character {} sbloccato {} selezionato {}", rows.getColumn(0).getInt(),
                      rows.getColumn(1).getInt(), rows.getColumn(2).getInt());
    }
}

void ScoreLocalDB::updateNewState(int idPirata, int nuovo) {
    SQLite::Statement update(db_, "UPDATE characters SET nuovo = ? WHERE idPirata = ?");
    update.bind(1, nuovo);
    update.bind(2, idPirata);
    update.exec();
}

std::optional<RunRecord> ScoreLocalDB::getBalanceRecord() {
    SQLite::Statement query(db_, recordSelect(" ORDER BY totalScore DESC, id DESC LIMIT 1"));
    if (!query.executeStep()) {
        return std::nullopt;
    }
    return readRecord(query);
}

std::optional<int> ScoreLocalDB::getBestScore() {
    SQLite::Statement query(db_, "SELECT MAX(scoreValue) FROM scoresPartialData");
    if (!query.executeStep() || query.getColumn(0).isNull()) {
        return std::nullopt;
    }
    return clampedInt(query.getColumn(0));
}

std::optional<std::vector<RunRecord>> ScoreLocalDB::getBestTen() {
    SQLite::Statement query(db_, recordSelect(BEST_FIRST));
    return selectRecords(query);
}

std::optional<std::vector<RunRecord>> ScoreLocalDB::getBestTenOfDay(int year, int month, int dayOfMonth) {
    SQLite::Statement query(
        db_, recordSelect(std::string(" WHERE year = ? AND month = ? AND dayOfMonth = ?") + BEST_FIRST));
    query.bind(1, year);
    query.bind(2, month);
    query.bind(3, dayOfMonth);
    return selectRecords(query);
}

std::optional<std::vector<RunRecord>> ScoreLocalDB::getBestTenOfWeek(int year, int weekNumber) {
    SQLite::Statement query(db_,
                            recordSelect(std::string(" WHERE year = ? AND weekNumber = ?") + BEST_FIRST));
    query.bind(1, year);
    query.bind(2, weekNumber);
    return selectRecords(query);
}

std::optional<std::vector<RunRecord>> ScoreLocalDB::getBestTenOfMonth(int year, int month) {
    SQLite::Statement query(db_, recordSelect(std::string(" WHERE year = ? AND month = ?") + BEST_FIRST));
    query.bind(1, year);
    query.bind(2, month);
    return selectRecords(query);
}

int ScoreLocalDB::getDiamondNumberOfDay(int year, int month, int dayOfMonth) {
    SQLite::Statement query(db_, "SELECT COALESCE(SUM(diamondNumber), 0) FROM scoresPartialData "
                                 "WHERE year = ? AND month = ? AND dayOfMonth = ?");
    query.bind(1, year);
    query.bind(2, month);
    query.bind(3, dayOfMonth);
    query.executeStep();
    return clampedInt(query.getColumn(0));
}

std::string ScoreLocalDB::annoMeseGiornoText(std::int64_t epochMs) {
    // The local calendar date as "YYYY-MM-DD" (month from 1, as SQLite's date functions read it): texts of
    // this form sort and compare by day, and the sqlite3 shell shows them as they are.
    const platform::LocalTime day = platform::toLocalTime(epochMs);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month + 1, day.day);
    return text;
}

std::optional<std::int64_t> ScoreLocalDB::annoMeseGiornoFromText(const std::string& text) {
    int year = 0;
    int month = 0;
    int day = 0;
    int consumed = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &year, &month, &day, &consumed) != 3 ||
        consumed != static_cast<int>(text.size()) || month < 1 || month > 12 || day < 1 || day > 31) {
        return std::nullopt;
    }
    const std::int64_t midnight = platform::fromLocalTime(year, month - 1, day);
    const platform::LocalTime check = platform::toLocalTime(midnight);
    if (check.year != year || check.month != month - 1 || check.day != day) {
        return std::nullopt; // a day the month does not have, such as 2014-02-30
    }
    return midnight;
}

} // namespace game
