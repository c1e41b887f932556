#include "game/score/ScoreStore.h"

#include "platform/Clock.h"
#include "platform/Services.h"
#include "platform/Storage.h"

#include <spdlog/spdlog.h>
#include <sqlite3.h>
#include <unistd.h>

namespace game {

ScoreStore::ScoreStore(platform::Services& services) : services_(services) {}

ScoreStore::~ScoreStore() {
    close();
}

std::filesystem::path ScoreStore::file() const {
    return services_.storage->file(ScoreLocalDB::FILE_NAME);
}

ScoreLocalDB& ScoreStore::database() {
    // A connection is let go only while nothing works on it; the one that replaces it opens after it closed,
    // so that the old file's log (emptied at close) is never read into the new one.
    if (db_ && db_->idle()) {
        if (db_->readOnly() && ::access(openFile_.parent_path().c_str(), W_OK) == 0) {
            spdlog::info("database {}: its directory can be written again", openFile_.string());
            close();
        } else if (db_->fileHasMoved()) {
            spdlog::warn("database {} was moved or replaced: opening the file now there", openFile_.string());
            close();
        }
    }
    if (!db_) {
        openFile_ = file();
        db_ = std::make_unique<ScoreLocalDB>(openFile_);
        ++opens_;
    }
    db_->endLeftoverWork();
    return *db_;
}

RunRecords ScoreStore::records() {
    return RunRecords(database(), *services_.clock);
}

void ScoreStore::abandon() {
    if (db_) {
        sqlite3_db_config(db_->connection().getHandle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        db_.reset();
    }
}

void ScoreStore::close() {
    if (!db_) {
        return;
    }
    if (!db_->readOnly()) {
        // What the log holds goes into the file and the log is emptied, as far as other connections allow.
        // It matters most for a file moved away or replaced: SQLite then leaves the log behind at close, and
        // pages left in it would be read into the file now at the path.
        try {
            SQLite::Statement checkpoint(db_->connection(), "PRAGMA wal_checkpoint(TRUNCATE)");
            if (checkpoint.executeStep() && checkpoint.getColumn(0).getInt() != 0) {
                spdlog::warn("database {}: another connection kept the log from being emptied at close",
                             openFile_.string());
            }
        } catch (const std::exception& e) {
            spdlog::warn("database {}: no checkpoint at close: {}", openFile_.string(), e.what());
        }
    }
    db_.reset();
}

} // namespace game
