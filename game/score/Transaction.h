#pragma once

namespace SQLite {
class Database;
}

namespace game {

class ScoreLocalDB;

// A scope whose writes on one connection are stored together or not at all: commit() keeps them, leaving the
// scope without commit() (an exception, an early return) rolls them back. Scopes nest, so an operation that
// guards its own statements can run inside a caller's scope, as the settlement of a run does. All work of
// the scope must go through the connection it was opened on: another connection that tries to write meanwhile
// fails with "database is locked".
class Transaction {
public:
    explicit Transaction(ScoreLocalDB& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    ScoreLocalDB& owner_;
    SQLite::Database& db_;
    bool open_ = true;
};

} // namespace game
