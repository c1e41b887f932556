#include "game/score/MigrateScoreToLocalDB.h"

#include "game/GameContext.h"
#include "game/gameElements/ItemKinds.h"
#include "game/score/LegacyScoreStore.h"
#include "game/score/PendingSettlements.h"
#include "game/score/Transaction.h"
#include "platform/Calendar.h"
#include "platform/Clock.h"
#include "platform/Services.h"
#include "platform/Storage.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <spdlog/spdlog.h>
#include <sqlite3.h>
#include <sys/stat.h>

namespace game {

namespace {

// Indexes for the balance, the leaderboard's lists and the day sums; each keeps the order its query asks for,
// so even a hundred thousand runs are answered from a few index entries.
constexpr const char* INDEXES[] = {
    "CREATE INDEX IF NOT EXISTS scoresPartialData_balance ON scoresPartialData (totalScore, id)",
    "CREATE INDEX IF NOT EXISTS scoresPartialData_best ON scoresPartialData (scoreValue DESC, totalScore, "
    "id)",
    "CREATE INDEX IF NOT EXISTS scoresPartialData_day ON scoresPartialData "
    "(year, month, dayOfMonth, scoreValue DESC, totalScore, id)",
    "CREATE INDEX IF NOT EXISTS scoresPartialData_week ON scoresPartialData "
    "(year, weekNumber, scoreValue DESC, totalScore, id)",
    "CREATE INDEX IF NOT EXISTS scoresPartialData_month ON scoresPartialData "
    "(year, month, scoreValue DESC, totalScore, id)",
};

bool isDamaged(const SQLite::Exception& e) {
    const int code = e.getErrorCode() & 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

std::filesystem::path withSuffix(const std::filesystem::path& file, const std::string& suffix) {
    return file.string() + suffix;
}

} // namespace

MigrateScoreToLocalDB::MigrateScoreToLocalDB(GameContext& context)
    : context_(context), file_(context.records.scores.file()) {}

ScoreLocalDB& MigrateScoreToLocalDB::current() {
    return context_.records.scores.database();
}

ScoreLocalDB& MigrateScoreToLocalDB::reopen() {
    context_.records.scores.close();
    return context_.records.scores.database();
}

void MigrateScoreToLocalDB::migrate() {
    context_.records.pendingSettlements.load(file_.parent_path() / PendingSettlements::FILE_NAME,
                                             context_.services.clock->nowMs());
    const auto characters = context_.catalogues.CHARACTERS;
    const auto consumables = context_.catalogues.CONSUMABLES;
    const int selected = context_.catalogues.characterNumberSelected;
    const auto restoreCatalogues = [&] {
        context_.catalogues.CHARACTERS = characters;
        context_.catalogues.CONSUMABLES = consumables;
        context_.catalogues.characterNumberSelected = selected;
    };
    try {
        migrateOnce();
        return;
    } catch (const SQLite::Exception& e) {
        if (isDamaged(e)) {
            context_.records.scores.abandon(); // its log stays whole, for the copy kept aside
        } else {
            context_.records.scores.close();
        }
        restoreCatalogues();
        if (!isDamaged(e)) {
            spdlog::error("database {} cannot be used, starting on the built-in values: {}", file_.string(),
                          e.what());
            return;
        }
        spdlog::error("database {} is damaged: {}", file_.string(), e.what());
    } catch (const std::exception& e) {
        context_.records.scores.close();
        restoreCatalogues();
        spdlog::error("database {} cannot be used, starting on the built-in values: {}", file_.string(),
                      e.what());
        return;
    }
    const std::optional<std::filesystem::path> aside = moveDamagedFileAside();
    if (!aside) {
        return;
    }
    try {
        migrateOnce();
        salvage(*aside);
        // The states kept go into the catalogues.
        migrateOnce();
    } catch (const std::exception& e) {
        context_.records.scores.close();
        restoreCatalogues();
        spdlog::error("a new database {} cannot be made, starting on the built-in values: {}", file_.string(),
                      e.what());
    }
}

std::optional<std::filesystem::path> MigrateScoreToLocalDB::moveDamagedFileAside() {
    const platform::LocalTime now = platform::toLocalTime(context_.services.clock->nowMs());
    char stamp[96];
    std::snprintf(stamp, sizeof stamp, ".damaged-%04d%02d%02d-%02d%02d%02d-%03d", now.year, now.month + 1,
                  now.day, now.hour, now.minute, now.second, now.millisecond);
    const std::filesystem::path aside = withSuffix(file_, stamp);
    std::error_code error;
    std::filesystem::rename(file_, aside, error);
    if (error) {
        spdlog::error("damaged database {} cannot be moved aside, starting on the built-in values: {}",
                      file_.string(), error.message());
        return std::nullopt;
    }
    ::chmod(aside.c_str(), platform::PRIVATE_FILE_MODE);
    // The journal, the log and its index belong to the damaged file and go with it: the log may hold its
    // newest runs, and SQLite would otherwise play either into the new file.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const std::filesystem::path companion = withSuffix(file_, suffix);
        if (!std::filesystem::exists(companion, error)) {
            continue;
        }
        const std::filesystem::path moved = withSuffix(aside, suffix);
        std::filesystem::rename(companion, moved, error);
        if (error) {
            spdlog::error("{} cannot be moved aside, starting on the built-in values: {}", companion.string(),
                          error.message());
            return std::nullopt;
        }
        ::chmod(moved.c_str(), platform::PRIVATE_FILE_MODE);
    }
    spdlog::warn("damaged database moved aside to {}; starting with a new one", aside.string());
    return aside;
}

void MigrateScoreToLocalDB::salvage(const std::filesystem::path& aside) {
    // What can still be read of the damaged file is copied in, table by table, by the tables' own pages
    // (NOT INDEXED: a damaged index is the commonest case); a table that cannot be read is left behind.
    SQLite::Database& db = current().connection();
    // A read-only connection to a file in WAL mode leaves the log and index it made behind; those are removed
    // again, the damaged file's own ones kept.
    std::vector<std::filesystem::path> made;
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code error;
        if (!std::filesystem::exists(withSuffix(aside, suffix), error)) {
            made.push_back(withSuffix(aside, suffix));
        }
    }
    const auto removeMade = [&] {
        for (const std::filesystem::path& file : made) {
            std::error_code ignored;
            std::filesystem::remove(file, ignored);
        }
    };
    try {
        SQLite::Statement attach(db, "ATTACH DATABASE ? AS damaged");
        attach.bind(1, ScoreLocalDB::uriOf(aside) + "?mode=ro");
        attach.exec();
    } catch (const SQLite::Exception& e) {
        spdlog::error("damaged database {}: nothing can be read out of it: {}", aside.string(), e.what());
        removeMade();
        return;
    }
    struct Copy {
        const char* table;
        const char* columns;
    };
    const Copy copies[] = {
        {"scoresPartialData", "id, dayOfWeek, dayOfMonth, month, year, weekNumber, scoreValue, totalScore, "
                              "diamondNumber, annoMeseGiorno, credit"},
        {"characters", "idPirata, sbloccato, selezionato, nuovo"},
        {"consumables", "idItem, attivato, dataAttivazione"},
        {"settledPending", "key"},
    };
    for (const Copy& copy : copies) {
        try {
            Transaction scope(current());
            db.exec(std::string("DELETE FROM main.") + copy.table);
            const int rows =
                db.exec(std::string("INSERT INTO main.") + copy.table + " (" + copy.columns + ") SELECT " +
                        copy.columns + " FROM damaged." + copy.table + " NOT INDEXED");
            scope.commit();
            spdlog::warn("damaged database {}: {} rows of {} kept", aside.string(), rows, copy.table);
        } catch (const SQLite::Exception& e) {
            spdlog::error("damaged database {}: {} cannot be read, left behind: {}", aside.string(),
                          copy.table, e.what());
        }
    }
    try {
        db.exec("DETACH DATABASE damaged");
    } catch (const SQLite::Exception& e) {
        spdlog::warn("damaged database {}: {}", aside.string(), e.what());
    }
    removeMade();
}

void MigrateScoreToLocalDB::migrateOnce() {
    reopen();
    checkPages();
    if (!isSetUp()) {
        firstLaunch();
    } else {
        // Harmless on a complete database; mends one that lost a table.
        createTables();
        updateCharacters();
    }
    updateConsumables();
}

void MigrateScoreToLocalDB::checkPages() {
    // Start-up reads only a few pages of the file; a damaged one elsewhere (the root of a table or an index)
    // would fail every run's settlement for ever. The check reads them all, within a bound: a file too big
    // to check in time is used as it stands.
    SQLite::Database& db = current().connection();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(CHECK_BUDGET_MS);
    auto pastDeadline = [](void* end) -> int {
        return std::chrono::steady_clock::now() > *static_cast<std::chrono::steady_clock::time_point*>(end)
                   ? 1
                   : 0;
    };
    auto limit = deadline;
    sqlite3_progress_handler(db.getHandle(), 10000, pastDeadline, &limit);
    std::string verdict;
    try {
        verdict = db.execAndGet("PRAGMA quick_check(1)").getString();
    } catch (const SQLite::Exception& e) {
        sqlite3_progress_handler(db.getHandle(), 0, nullptr, nullptr);
        if ((e.getErrorCode() & 0xff) == SQLITE_INTERRUPT) {
            spdlog::warn("database {}: not checked within {} ms, used as it stands", file_.string(),
                         CHECK_BUDGET_MS);
            return;
        }
        throw;
    }
    sqlite3_progress_handler(db.getHandle(), 0, nullptr, nullptr);
    if (verdict != "ok") {
        throw SQLite::Exception("quick_check: " + verdict, SQLITE_CORRUPT);
    }
}

bool MigrateScoreToLocalDB::isSetUp() {
    SQLite::Database& db = current().connection();
    if (db.execAndGet("PRAGMA user_version").getInt() >= SET_UP_VERSION) {
        return true;
    }
    // Versions before the mark kept no user_version: their databases count as set up once their pirates are
    // stored. A file with no pirates (empty, or left by a launch cut short) is set up again from the start.
    if (!db.tableExists("characters") || db.execAndGet("SELECT COUNT(*) FROM characters").getInt64() == 0) {
        return false;
    }
    try {
        db.exec("PRAGMA user_version = " + std::to_string(SET_UP_VERSION));
    } catch (const SQLite::Exception& e) {
        // Only the mark is missing; a launch that can write sets it.
        spdlog::debug("database {} cannot be marked set up yet: {}", file_.string(), e.what());
    }
    return true;
}

void MigrateScoreToLocalDB::firstLaunch() {
    LegacyScoreStore store(file_.parent_path() / LegacyScoreStore::FILE_NAME);
    bool copied = false;
    {
        // The tables, the older history and the pirates commit as one, with the mark that says so last: a
        // launch killed anywhere before the commit leaves nothing, and the next one does it all again.
        Transaction scope(current());
        createTables();
        copied = copyOlderRecords(store);
        seedCharacters();
        current().connection().exec("PRAGMA user_version = " + std::to_string(SET_UP_VERSION));
        scope.commit();
    }
    context_.catalogues.characterNumberSelected = 0;
    if (copied) {
        store.clear();
    }
}

bool MigrateScoreToLocalDB::copyOlderRecords(const LegacyScoreStore& store) {
    const LegacyScoreStore::Contents contents = store.read();
    if (contents.state != LegacyScoreStore::State::HasScore) {
        return false;
    }
    SQLite::Database& db = current().connection();
    if (db.execAndGet("SELECT COUNT(*) FROM scoresPartialData").getInt64() > 0) {
        // Only a version that copied and seeded in two steps leaves records without pirates: the copy
        // happened, and doing it again would count the history twice.
        spdlog::warn("older run records already copied, not copied again");
        return false;
    }
    std::vector<RunRecord> records = contents.records;
    std::stable_sort(records.begin(), records.end(),
                     [](const RunRecord& a, const RunRecord& b) { return a.totalScore < b.totalScore; });
    int skipped = contents.skipped;
    int inserted = 0;
    // The history is copied whole or not at all (with the rest of the first launch); the older store is
    // erased only once the copy is stored.
    for (RunRecord record : records) {
        const std::int64_t balance = std::int64_t{record.credit} + record.totalScore;
        if (balance > std::numeric_limits<int>::max() || balance < 0) {
            spdlog::error("older run record with totalScore {} and credit {} skipped: balance out of range",
                          record.totalScore, record.credit);
            ++skipped;
            continue;
        }
        record.credit = static_cast<int>(balance);
        savePartialData(record);
        ++inserted;
    }
    spdlog::info("{} older run records copied, {} skipped", inserted, skipped);
    return skipped == 0;
}

void MigrateScoreToLocalDB::seedCharacters() {
    for (std::size_t i = 0; i < context_.catalogues.CHARACTERS.size(); ++i) {
        const CharacterRow& builtIn = GameConstants::CHARACTERS_BUILT_IN[i];
        const bool first = i == 0;
        saveCharacter(builtIn.idPirata, builtIn.sbloccato, first ? 1 : 0, first ? 0 : 1);
        context_.catalogues.CHARACTERS[i].nuovo = first ? 0 : 1;
    }
}

void MigrateScoreToLocalDB::updateCharacters() {
    const bool hadNewColumn = hasNewColumn();
    if (!hadNewColumn) {
        addNewColumn();
    }
    const auto stored = selectCharacters();
    const std::size_t storedCount = stored ? stored->size() : 0;
    if (!hadNewColumn) {
        for (std::size_t i = 0; i < storedCount; ++i) {
            if (i < context_.catalogues.CHARACTERS.size()) {
                context_.catalogues.CHARACTERS[i].nuovo = 0;
            }
            current().updateNewState((*stored)[i].idPirata, 0);
        }
    }
    auto& catalogue = context_.catalogues.CHARACTERS;
    for (std::size_t i = 0; i < std::min(storedCount, catalogue.size()); ++i) {
        const CharacterState& row = (*stored)[i];
        catalogue[i].sbloccato = row.sbloccato;
        catalogue[i].nuovo = hadNewColumn ? row.nuovo.value_or(0) : 0;
        if (row.selezionato == 1) {
            if (row.idPirata >= 0 && row.idPirata < static_cast<int>(catalogue.size())) {
                context_.catalogues.characterNumberSelected = row.idPirata;
            } else {
                spdlog::warn("selected pirate {} is not in the catalogue; keeping pirate {}", row.idPirata,
                             context_.catalogues.characterNumberSelected);
            }
        }
    }
    for (std::size_t i = storedCount; i < catalogue.size(); ++i) {
        const CharacterRow& builtIn = GameConstants::CHARACTERS_BUILT_IN[i];
        saveCharacter(builtIn.idPirata, builtIn.sbloccato, 0, builtIn.nuovo);
    }
}

void MigrateScoreToLocalDB::updateConsumables() {
    createConsumablesTable();
    const auto stored = selectConsumables();
    const std::size_t storedCount = stored ? stored->size() : 0;
    auto& catalogue = context_.catalogues.CONSUMABLES;
    for (std::size_t i = 0; i < std::min(storedCount, catalogue.size()); ++i) {
        catalogue[i].attivato = (*stored)[i].attivato;
        catalogue[i].dataAttivazione = (*stored)[i].dataAttivazione;
    }
    const std::int64_t now = context_.services.clock->nowMs();
    for (std::size_t i = storedCount; i < catalogue.size(); ++i) {
        const ConsumableRow& builtIn = ItemKinds::CONSUMABLES[i].builtIn;
        saveConsumables(builtIn.idItem, builtIn.attivato, now);
    }
}

void MigrateScoreToLocalDB::savePartialData(const RunRecord& record) {
    current().savePartialData(record);
}

void MigrateScoreToLocalDB::saveCharacter(int idPirata, int sbloccato, int selezionato, int nuovo) {
    SQLite::Statement insert(
        current().connection(),
        "INSERT INTO characters (idPirata, sbloccato, selezionato, nuovo) VALUES (?, ?, ?, ?)");
    insert.bind(1, idPirata);
    insert.bind(2, sbloccato);
    insert.bind(3, selezionato);
    insert.bind(4, nuovo);
    insert.exec();
}

void MigrateScoreToLocalDB::saveConsumables(int idItem, int attivato, std::int64_t dataAttivazione) {
    SQLite::Statement insert(current().connection(),
                             "INSERT INTO consumables (idItem, attivato, dataAttivazione) VALUES (?, ?, ?)");
    insert.bind(1, idItem);
    insert.bind(2, attivato);
    insert.bind(3, dataAttivazione);
    insert.exec();
}

void MigrateScoreToLocalDB::updateNewState(int idPirata, int nuovo) {
    current().updateNewState(idPirata, nuovo);
}

void MigrateScoreToLocalDB::createTables() {
    SQLite::Database& db = current().connection();
    db.exec(
        "CREATE TABLE IF NOT EXISTS scores (id INTEGER PRIMARY KEY AUTOINCREMENT, idApp TEXT, score INTEGER, "
        "max_score INTEGER, total_score INTEGER, credit INTEGER, total_credit INTEGER)");
    db.exec("CREATE TABLE IF NOT EXISTS scoresPartialData (id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "dayOfWeek INTEGER, dayOfMonth INTEGER, month INTEGER, year INTEGER, weekNumber INTEGER, "
            "scoreValue INTEGER, totalScore INTEGER, diamondNumber INTEGER, annoMeseGiorno DATE, credit "
            "INTEGER)");
    db.exec(
        "CREATE TABLE IF NOT EXISTS characters (idPirata INTEGER, sbloccato INTEGER, selezionato INTEGER, "
        "nuovo INTEGER)");
    // The keys of runs settled after their launch, so that each is stored once.
    db.exec("CREATE TABLE IF NOT EXISTS settledPending (key TEXT PRIMARY KEY)");
    for (const char* index : INDEXES) {
        db.exec(index);
    }
}

void MigrateScoreToLocalDB::addNewColumn() {
    current().connection().exec("ALTER TABLE characters ADD COLUMN nuovo INTEGER");
}

void MigrateScoreToLocalDB::createConsumablesTable() {
    current().connection().exec(
        "CREATE TABLE IF NOT EXISTS consumables (idItem INTEGER, attivato INTEGER, dataAttivazione BIGINT)");
}

bool MigrateScoreToLocalDB::hasNewColumn() {
    SQLite::Statement columns(current().connection(), "SELECT 1 FROM pragma_table_info('characters') "
                                                      "WHERE name = 'nuovo'");
    return columns.executeStep();
}

std::optional<std::vector<MigrateScoreToLocalDB::CharacterState>> MigrateScoreToLocalDB::selectCharacters() {
    SQLite::Statement query(current().connection(), "SELECT * FROM characters ORDER BY idPirata");
    const int nuovoColumn = [&] {
        for (int i = 0; i < query.getColumnCount(); ++i) {
            if (std::string(query.getColumnName(i)) == "nuovo") {
                return i;
            }
        }
        return -1;
    }();
    std::vector<CharacterState> rows;
    while (query.executeStep()) {
        CharacterState row;
        row.idPirata = query.getColumn("idPirata").getInt();
        row.sbloccato = query.getColumn("sbloccato").getInt();
        row.selezionato = query.getColumn("selezionato").getInt();
        if (nuovoColumn >= 0) {
            row.nuovo = query.getColumn(nuovoColumn).getInt();
        }
        rows.push_back(row);
    }
    if (rows.empty()) {
        return std::nullopt;
    }
    return rows;
}

std::optional<std::vector<MigrateScoreToLocalDB::ConsumableState>>
MigrateScoreToLocalDB::selectConsumables() {
    SQLite::Statement query(current().connection(),
                            "SELECT idItem, attivato, dataAttivazione FROM consumables ORDER BY idItem");
    std::vector<ConsumableState> rows;
    while (query.executeStep()) {
        rows.push_back(
            {query.getColumn(0).getInt(), query.getColumn(1).getInt(), query.getColumn(2).getInt64()});
    }
    if (rows.empty()) {
        return std::nullopt;
    }
    return rows;
}

} // namespace game
