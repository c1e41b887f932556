#include "game/score/Transaction.h"

#include "game/score/ScoreLocalDB.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>

namespace game {

// The scope itself is a savepoint, so that a scope inside another one is legal; the outermost one first
// opens the transaction that holds the write lock.
Transaction::Transaction(ScoreLocalDB& db, int attempts) : owner_(db), db_(db.connection()) {
    if (owner_.scopes_ == 0 && sqlite3_get_autocommit(db_.getHandle()) != 0) {
        for (int attempt = 1;; ++attempt) {
            try {
                db_.exec("BEGIN IMMEDIATE");
                break;
            } catch (const SQLite::Exception& e) {
                if ((e.getErrorCode() & 0xff) != SQLITE_BUSY || attempt >= attempts) {
                    throw;
                }
            }
        }
        outermost_ = true;
    }
    try {
        db_.exec("SAVEPOINT brackwell_scope");
    } catch (const SQLite::Exception&) {
        if (outermost_) {
            db_.exec("ROLLBACK");
        }
        throw;
    }
    ++owner_.scopes_;
}

Transaction::~Transaction() {
    --owner_.scopes_;
    if (!open_) {
        return;
    }
    try {
        db_.exec("ROLLBACK TO brackwell_scope");
        db_.exec("RELEASE brackwell_scope");
    } catch (const std::exception& e) {
        // SQLite may already have rolled the whole transaction back (a full disk does that).
        spdlog::warn("rolling back a database scope: {}", e.what());
    }
    // The connection outlives the scope: whatever went wrong above, the outermost scope leaves it with no
    // transaction open, so the next use starts clean and sees what other connections committed.
    if (owner_.scopes_ == 0 && sqlite3_get_autocommit(db_.getHandle()) == 0) {
        try {
            db_.exec("ROLLBACK");
        } catch (const std::exception& e) {
            spdlog::warn("rolling back a database transaction: {}", e.what());
        }
    }
}

void Transaction::commit() {
    db_.exec("RELEASE brackwell_scope");
    if (outermost_) {
        // A commit that fails (a full disk) leaves the transaction to the destructor's rollback.
        db_.exec("COMMIT");
    }
    open_ = false;
}

} // namespace game
