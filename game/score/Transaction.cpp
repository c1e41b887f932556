#include "game/score/Transaction.h"

#include "game/score/ScoreLocalDB.h"

#include <spdlog/spdlog.h>

namespace game {

// A savepoint rather than BEGIN, so that a scope inside another one is legal.
Transaction::Transaction(ScoreLocalDB& db) : db_(db.connection()) {
    db_.exec("SAVEPOINT brackwell_scope");
}

Transaction::~Transaction() {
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
}

void Transaction::commit() {
    db_.exec("RELEASE brackwell_scope");
    open_ = false;
}

} // namespace game
