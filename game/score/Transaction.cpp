#include "game/score/Transaction.h"

#include "game/score/ScoreLocalDB.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>

namespace game {

// A savepoint rather than BEGIN, so that a scope inside another one is legal.
Transaction::Transaction(ScoreLocalDB& db) : owner_(db), db_(db.connection()) {
    db_.exec("SAVEPOINT brackwell_scope");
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
    open_ = false;
}

} // namespace game
