#pragma once

namespace SQLite {
class Database;
}

namespace game {

class ScoreLocalDB;

// A scope whose writes on one connection are stored together or not at all: commit() keeps them, leaving the
// scope without commit() (an exception, an early return) rolls them back. Scopes nest, so an operation that
// guards its own statements can run inside a caller's scope, as the settlement of a run does.
//
// The outermost scope takes the database's write lock as it opens (BEGIN IMMEDIATE), before anything is
// read: what it reads (the balance, the day's diamonds) cannot change under it before its writes, whatever
// another connection or process does meanwhile. A lock held elsewhere is waited for, each try within the
// connection's busy time-out, `attempts` times in all before the scope fails with "database is locked".
class Transaction {
public:
    static constexpr int DEFAULT_ATTEMPTS = 5;

    explicit Transaction(ScoreLocalDB& db, int attempts = DEFAULT_ATTEMPTS);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    ScoreLocalDB& owner_;
    SQLite::Database& db_;
    bool outermost_ = false;
    bool open_ = true;
};

} // namespace game
