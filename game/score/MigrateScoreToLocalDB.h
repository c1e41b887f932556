#pragma once

#include "game/score/RunRecord.h"
#include "game/score/ScoreLocalDB.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace game {

class GameContext;

// Brings the database to the current layout at every launch and loads the stored pirate and consumable
// states into the context's catalogues; on the first launch it also moves the older store's run records in.
// It also loads the runs an earlier launch left pending (see PendingSettlements).
class LegacyScoreStore;

class MigrateScoreToLocalDB {
public:
    // PRAGMA user_version of a database whose first launch completed.
    static constexpr int SET_UP_VERSION = 1;
    // The launch's check of every page stops after this long.
    static constexpr int CHECK_BUDGET_MS = 1500;

    struct CharacterState {
        int idPirata = 0;
        int sbloccato = 0;
        int selezionato = 0;
        std::optional<int> nuovo; // absent in databases written before the column existed
    };
    struct ConsumableState {
        int idItem = 0;
        int attivato = 0;
        std::int64_t dataAttivazione = 0;
    };

    // Works on the context's database connection, which it opens afresh at each migration.
    explicit MigrateScoreToLocalDB(GameContext& context);

    // Never throws: a file SQLite calls damaged, at open or in a check of all its pages, is moved aside under
    // a timestamped name, a new database is made and what can be read of the old one is copied in; any other
    // failure is logged, leaves the files as they are and the catalogues at their values from
    // before the call (the built-in ones at launch).
    void migrate();

    void savePartialData(const RunRecord& record);
    void saveCharacter(int idPirata, int sbloccato, int selezionato, int nuovo);
    void saveConsumables(int idItem, int attivato, std::int64_t dataAttivazione);
    void updateNewState(int idPirata, int nuovo);

    void createTables();
    void addNewColumn();
    void createConsumablesTable();
    [[nodiscard]] std::optional<std::vector<CharacterState>> selectCharacters();
    [[nodiscard]] std::optional<std::vector<ConsumableState>> selectConsumables();

private:
    ScoreLocalDB& current();
    ScoreLocalDB& reopen();
    void migrateOnce();
    bool isSetUp();
    void firstLaunch();
    // True when every older record was copied, so the older store may be cleared.
    bool copyOlderRecords(const LegacyScoreStore& store);
    void seedCharacters();
    void updateCharacters();
    void updateConsumables();
    bool hasNewColumn();
    // Reads every page of the file (PRAGMA quick_check) within CHECK_BUDGET_MS; a page found damaged throws
    // as SQLite's own damage errors do.
    void checkPages();
    // Moves the file, with its journal, log and log index, aside under a timestamped name; the new name.
    std::optional<std::filesystem::path> moveDamagedFileAside();
    // Copies what can still be read of the damaged file into the new one.
    void salvage(const std::filesystem::path& aside);

    GameContext& context_;
    std::filesystem::path file_;
};

} // namespace game
