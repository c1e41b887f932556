/*
 * Keeps posts in PostgreSQL through libpq and reads back the leaderboard and the operator's
 * figures. Reports and scores go through a CommitQueue, whose threads gather a batch and insert it
 * as one statement; refusals and reads run directly on the caller's thread. Both ways borrow a
 * connection from a shared pool through a Lease, which opens it when needed. The constructor
 * brings the schema up to date before the queue starts, and the destructor stops the queue before
 * it closes the pool. Failures reported by libpq are thrown as StoreError.
 */
#include "server/Clock.h"
#include "server/store/CommitQueue.h"
#include "server/store/Figures.h"
#include "server/store/Migrations.h"
#include "server/store/Queries.h"
#include "server/store/Store.h"

#include <chrono>
#include <condition_variable>
#include <libpq-fe.h>
#include <memory>
#include <mutex>
#include <vector>

namespace server {

namespace {

// One query's result, cleared whatever happens.
class Result {
public:
    // Takes ownership of the result. A null one, which libpq returns when it cannot make a result,
    // is accepted: PQclear ignores it and check() sees it as a fatal error.
    explicit Result(PGresult* result) : result_(result) {}
    ~Result() { PQclear(result_); }
    // The source is left null, so that the result is cleared once.
    Result(Result&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    Result& operator=(Result&&) = delete;
    [[nodiscard]] PGresult* raw() const { return result_; }
    [[nodiscard]] int rows() const { return PQntuples(result_); }
    [[nodiscard]] bool null(int row, int column) const { return PQgetisnull(result_, row, column) != 0; }
    [[nodiscard]] std::string text(int row, int column) const { return PQgetvalue(result_, row, column); }
    // SQL NULL reads as 0, which is what an aggregate over no rows needs here; a caller that must
    // tell the two apart asks null() first.
    [[nodiscard]] std::int64_t number(int row, int column) const {
        return null(row, column) ? 0 : std::stoll(PQgetvalue(result_, row, column));
    }

private:
    PGresult* result_;
};

// Notices ("already exists, skipping") are not news to the operator: the server's own lines say what
// matters.
PGconn* connect(const std::string& conninfo) {
    // A failed attempt still yields an object holding the error, so the caller must check PQstatus
    // and call PQfinish in either case.
    PGconn* pg = PQconnectdb(conninfo.c_str());
    PQsetNoticeProcessor(
        pg, [](void*, const char*) {}, nullptr);
    return pg;
}

// A connection of the pool.
struct Connection {
    // Null until a Lease first needs it, and again after a failed connection is dropped.
    PGconn* pg = nullptr;
};

class PostgresStore : public Store {
public:
    // Fills the pool with unopened slots and uses a separate connection for the migration, so a
    // database that cannot be reached or is refused stops the construction. The committers start
    // last, when the tables exist. There must be at least one slot, or a Lease would wait for
    // ever.
    PostgresStore(std::string conninfo, int connections) : conninfo_(std::move(conninfo)) {
        for (int i = 0; i < connections; ++i) {
            idle_.push_back(Connection{});
        }
        PGconn* pg = connect(conninfo_);
        try {
            if (PQstatus(pg) != CONNECTION_OK) {
                throw StoreError(std::string("postgres: cannot connect: ") + PQerrorMessage(pg));
            }
            migrate(pg);
        } catch (...) {
            PQfinish(pg);
            throw;
        }
        PQfinish(pg);
        // A few committers, so that one batch's wait for the disk does not hold up the next.
        commits_ = std::make_unique<CommitQueue>([this](const auto& batch) { commitBatch(batch); },
                                                 std::max(1, std::min(4, connections)));
    }

    ~PostgresStore() override {
        // Comes first because it joins the committers, which finish the queued batches and still
        // need the pool. Afterwards their connections are back in idle_ and can be closed.
        commits_.reset();
        for (Connection& connection : idle_) {
            if (connection.pg != nullptr) {
                PQfinish(connection.pg);
            }
        }
    }

    void addReport(const ReportPost& report) override {
        // The order must follow the columns of INSERT_REPORTS, and the number of values must equal
        // REPORT_COLUMNS, because the batch is one flat list that is cut into rows by count alone.
        const std::string values[] = {std::to_string(report.receivedMs),
                                      std::to_string(utcDay(report.receivedMs)),
                                      report.test ? "1" : "0",
                                      report.idApp,
                                      report.event,
                                      report.sessionId,
                                      report.versionNumber};
        // Runs later on a committing thread, so gathered() is that thread's batch. Capturing
        // values by reference works because write() does not return before the work is done.
        commits_->write([&] {
            gathered().reports.insert(gathered().reports.end(), std::begin(values), std::end(values));
        });
    }

    void addScore(const ScorePost& score) override {
        // Bound by the same rule as a report's values: the order of INSERT_SCORES, and
        // SCORE_COLUMNS of them.
        const std::string values[] = {
            std::to_string(score.receivedMs), std::to_string(utcDay(score.receivedMs)),
            score.test ? "1" : "0",           score.idApp,
            std::to_string(score.score),      std::to_string(score.maxScore),
            std::to_string(score.totalScore), std::to_string(score.credit),
            std::to_string(score.totalCredit)};
        commits_->write(
            [&] { gathered().scores.insert(gathered().scores.end(), std::begin(values), std::end(values)); });
    }

    void addRefusals(int day, const std::map<std::string, std::int64_t>& counts) override {
        Lease lease(*this);
        PGconn* pg = lease.connection();
        // One transaction for the whole map: if one reason fails, none of the counts is kept, and
        // the caller can pass the same map again.
        command(pg, "BEGIN");
        try {
            for (const auto& [reason, count] : counts) {
                query(pg, queries::ADD_REFUSALS, {std::to_string(day), reason, std::to_string(count)});
            }
            command(pg, "COMMIT");
        } catch (...) {
            // The outcome of the rollback is dropped, since on a broken connection it fails too;
            // the first error is the one passed on.
            PQclear(PQexec(pg, "ROLLBACK"));
            throw;
        }
    }

    Leaderboard leaderboard(std::int64_t sinceMs, const std::string& idApp, int limit) override {
        Lease lease(*this);
        PGconn* pg = lease.connection();
        Leaderboard board;
        const Result top = query(pg, queries::TOP_SCORES, {std::to_string(sinceMs), std::to_string(limit)});
        for (int row = 0; row < top.rows(); ++row) {
            // The 0 holds the place of the rank, which rankInOrder fills in once the rows are all
            // there, highest first.
            board.top.push_back({0, top.text(row, 0), static_cast<std::int32_t>(top.number(row, 1))});
        }
        rankInOrder(board.top);
        if (!idApp.empty()) {
            const Result own = query(pg, queries::OWN_BEST, {idApp, std::to_string(sinceMs)});
            // An aggregate gives one row even when nothing matches, with NULL in it; then the
            // installation has no best and board.own stays unset.
            if (own.rows() == 1 && !own.null(0, 0)) {
                const auto best = static_cast<std::int32_t>(own.number(0, 0));
                const Result above =
                    query(pg, queries::INSTALLATIONS_ABOVE, {std::to_string(sinceMs), std::to_string(best)});
                // The rank is one more than the count above: with 3 above, it is 4. It is worked
                // out separately because the installation may be outside the top rows.
                board.own = RankedScore{static_cast<int>(above.number(0, 0)) + 1, idApp, best};
            }
        }
        return board;
    }

    OperatorFigures operatorFigures(std::int64_t now, int days) override {
        Lease lease(*this);
        PGconn* pg = lease.connection();
        OperatorFigures figures;
        const std::string since = std::to_string(firstDay(now, days));
        std::map<int, DayFigures> byDay;
        const Result reports = query(pg, queries::REPORTS_BY_DAY, {since});
        for (int row = 0; row < reports.rows(); ++row) {
            // The two queries meet in this map by day. A day may appear in only one of them, so
            // both loops set day.day; a day in neither is left out of the figures.
            DayFigures& day = byDay[static_cast<int>(reports.number(row, 0))];
            day.day = static_cast<int>(reports.number(row, 0));
            day.launches = reports.number(row, 1);
            day.events = reports.number(row, 2);
        }
        const Result runs = query(pg, queries::RUNS_BY_DAY, {since});
        for (int row = 0; row < runs.rows(); ++row) {
            DayFigures& day = byDay[static_cast<int>(runs.number(row, 0))];
            day.day = static_cast<int>(runs.number(row, 0));
            day.runs = runs.number(row, 1);
        }
        figures.days = newestFirst(byDay);
        const Result refusals = query(pg, queries::REFUSALS_SINCE, {since});
        for (int row = 0; row < refusals.rows(); ++row) {
            figures.refusals.push_back(
                {static_cast<int>(refusals.number(row, 0)), refusals.text(row, 1), refusals.number(row, 2)});
        }
        const Result recent =
            query(pg, queries::POSTS_SINCE, {std::to_string(now - queries::RATE_WINDOW_MS)});
        // Scales the count to one second: 120 posts in a window of 60000 ms would be 2.0.
        figures.postsPerSecond = static_cast<double>(recent.number(0, 0)) * 1000.0 / queries::RATE_WINDOW_MS;
        figures.schemaVersion = static_cast<int>(query(pg, queries::SCHEMA_VERSION, {}).number(0, 0));
        return figures;
    }

    bool healthy() override {
        try {
            // Goes through the pool as other calls do, so it waits while all connections are out
            // and reopens a broken one before it answers.
            Lease lease(*this);
            query(lease.connection(), "SELECT 1", {});
            return true;
        } catch (const StoreError&) {
            return false;
        }
    }

private:
    // A connection taken from the pool for one call, opened (or opened again after a failure) on the way.
    class Lease {
    public:
        // Blocks until a slot is free. Slots are taken from the back, where they are also
        // returned, so open connections are reused before unopened ones. Hold one Lease at a time
        // on a thread: with a pool of one, a second would wait for the first for ever.
        explicit Lease(PostgresStore& store) : store_(store) {
            std::unique_lock lock(store_.mutex_);
            store_.returned_.wait(lock, [&] { return !store_.idle_.empty(); });
            connection_ = store_.idle_.back();
            store_.idle_.pop_back();
        }
        ~Lease() {
            {
                std::lock_guard lock(store_.mutex_);
                // The slot goes back even when its connection is broken or null; the next user's
                // connection() puts that right.
                store_.idle_.push_back(connection_);
            }
            store_.returned_.notify_one();
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        // Gives an open connection or throws. It may be called again during the lease: after a
        // failure it closes the old connection and opens another, so pointers from earlier calls
        // must not be kept.
        PGconn* connection() {
            if (connection_.pg != nullptr && PQstatus(connection_.pg) != CONNECTION_OK) {
                PQfinish(connection_.pg);
                connection_ = Connection{};
            }
            if (connection_.pg == nullptr) {
                connection_.pg = connect(store_.conninfo_);
                if (PQstatus(connection_.pg) != CONNECTION_OK) {
                    // Copied first, because the message belongs to the connection and goes with
                    // PQfinish.
                    const std::string error = PQerrorMessage(connection_.pg);
                    PQfinish(connection_.pg);
                    // Without this the destructor would return a freed pointer to the pool.
                    connection_ = Connection{};
                    throw StoreError("postgres: cannot connect: " + error);
                }
            }
            return connection_.pg;
        }

    private:
        PostgresStore& store_;
        Connection connection_;
    };
    friend class Lease;

    // Accepts statements with and without rows. The error text is the connection's latest, so call
    // this before anything else runs on pg.
    static void check(PGconn* pg, const Result& result, const char* what) {
        const ExecStatusType status = PQresultStatus(result.raw());
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            throw StoreError(std::string("postgres: ") + what + ": " + PQerrorMessage(pg));
        }
    }

    static Result query(PGconn* pg, const char* sql, const std::vector<std::string>& values) {
        std::vector<const char*> pointers;
        for (const std::string& value : values) {
            // These point into values, which must stay unchanged until PQexecParams returns. The
            // values travel as text and the server infers their types.
            pointers.push_back(value.c_str());
        }
        Result result(PQexecParams(pg, sql, static_cast<int>(pointers.size()), nullptr, pointers.data(),
                                   nullptr, nullptr, 0));
        check(pg, result, sql);
        return result;
    }

    static void command(PGconn* pg, const char* sql) {
        const Result result(PQexec(pg, sql));
        check(pg, result, sql);
    }

    // The posts of the batch being gathered by this committing thread.
    struct Gathered {
        // Flat lists, row after row: two reports of 7 values make 14 entries.
        std::vector<std::string> reports;
        std::vector<std::string> scores;
    };
    static Gathered& gathered() {
        // Each committing thread has its own batch, so gathering needs no lock.
        thread_local Gathered batch;
        return batch;
    }

    // The whole batch as one statement (reports and scores inserted together, so that either kind is
    // kept only with the other): one round trip and one commit, whatever its size.
    static std::string batchStatement(const Gathered& batch) {
        std::string sql;
        // Shared by both calls of rows, so the scores' numbers go on where the reports' stop. One
        // report of 7 values and one score of 9 give ($1 ... $7) and ($8 ... $16).
        int parameter = 1;
        const auto rows = [&](const std::vector<std::string>& values, std::size_t columns) {
            std::string text;
            for (std::size_t row = 0; row < values.size() / columns; ++row) {
                text += row == 0 ? "(" : ", (";
                for (std::size_t column = 0; column < columns; ++column) {
                    text += (column == 0 ? "$" : ", $") + std::to_string(parameter++);
                }
                text += ")";
            }
            return text;
        };
        // Reports must be numbered before scores, because commitBatch lists the values in that
        // order.
        const std::string reports = rows(batch.reports, queries::REPORT_COLUMNS);
        const std::string scores = rows(batch.scores, queries::SCORE_COLUMNS);
        if (!reports.empty() && !scores.empty()) {
            // PostgreSQL runs an INSERT inside WITH to the end even when the main statement does
            // not read from it.
            sql = "WITH kept_reports AS (" + std::string(queries::INSERT_REPORTS) + reports + ") " +
                  queries::INSERT_SCORES + scores;
        } else if (!reports.empty()) {
            sql = queries::INSERT_REPORTS + reports;
        } else {
            sql = queries::INSERT_SCORES + scores;
        }
        return sql;
    }

    // A connection that died while it waited in the pool (the database restarted) is only found out by
    // using it: the batch is tried once more on a new one. It failed before the database had it, as it
    // does on a dead connection, so nothing is kept twice.
    void commitBatch(const std::vector<CommitQueue::Work*>& works) {
        // The thread's batch is reused, so the rows of the batch before must be cleared first.
        Gathered& batch = gathered();
        batch.reports.clear();
        batch.scores.clear();
        for (CommitQueue::Work* work : works) {
            (*work)();
        }
        const std::string sql = batchStatement(batch);
        // Collected only after all works have run, since a growing vector could move its strings
        // and leave these pointers dangling.
        std::vector<const char*> values;
        for (const auto* kind : {&batch.reports, &batch.scores}) {
            for (const std::string& value : *kind) {
                values.push_back(value.c_str());
            }
        }
        Lease lease(*this);
        for (int attempt = 0;; ++attempt) {
            PGconn* pg = lease.connection();
            const Result result(PQexecParams(pg, sql.c_str(), static_cast<int>(values.size()), nullptr,
                                             values.data(), nullptr, nullptr, 0));
            // Only the first attempt may be repeated. The next lease.connection() sees the bad
            // status and reconnects; a second failure falls through to check().
            if (attempt == 0 && PQstatus(pg) == CONNECTION_BAD) {
                continue;
            }
            // The exception ends in CommitQueue::run, which gives its text to each writer of the
            // batch.
            check(pg, result, "insert");
            return;
        }
    }

    static void migrate(PGconn* pg) {
        // Servers started together wait here for the first; each step is applied once.
        command(pg, "BEGIN");
        try {
            // The lock lasts until the transaction ends, by COMMIT or ROLLBACK, so it needs no
            // release of its own. It works between servers only while they use the same number.
            command(pg, "SELECT pg_advisory_xact_lock(7270)");
            command(pg, queries::CREATE_SCHEMA_MIGRATIONS);
            // Read after the lock is held, so that a server that waited sees the steps the first
            // one applied. A new database gives 0.
            const int current = static_cast<int>(query(pg, queries::SCHEMA_VERSION, {}).number(0, 0));
            if (current > latestSchemaVersion()) {
                throw StoreError("postgres: the database has schema version " + std::to_string(current) +
                                 ", newer than this server's " + std::to_string(latestSchemaVersion()));
            }
            for (const Migration& step : migrations()) {
                // At version 1, step 1 is skipped and step 2 runs.
                if (step.version <= current) {
                    continue;
                }
                for (const std::string& sql : step.postgres) {
                    command(pg, sql.c_str());
                }
                // Recorded in the same transaction as the step's statements; PostgreSQL rolls back
                // table changes too, so a failure leaves neither the tables nor the record.
                query(pg, queries::RECORD_MIGRATION,
                      {std::to_string(step.version), step.description, std::to_string(wallClockMs())});
            }
            command(pg, "COMMIT");
        } catch (...) {
            PQclear(PQexec(pg, "ROLLBACK"));
            throw;
        }
    }

    std::string conninfo_;
    // Guards idle_ alone; a leased connection belongs to its Lease and is used without the lock.
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<Connection> idle_;
    std::unique_ptr<CommitQueue> commits_;
};

} // namespace

// Throws StoreError when the database cannot be reached or its schema is newer than this server
// knows.
std::unique_ptr<Store> openPostgresStore(const std::string& conninfo, int connections) {
    return std::make_unique<PostgresStore>(conninfo, connections);
}

} // namespace server
