#include "server/Clock.h"
#include "server/store/CommitQueue.h"
#include "server/store/Figures.h"
#include "server/store/Migrations.h"
#include "server/store/Queries.h"
#include "server/store/Store.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <chrono>
#include <mutex>

namespace server {

namespace {

// Runs the pending steps and their records in one transaction, so either all of them are kept or
// none. The version is read once: with 3 recorded and steps 1 to 5 listed, 1 to 3 are skipped and
// 4 and 5 run in list order.
void migrate(SQLite::Database& db) {
    // One writer at a time, so that two servers started on one file apply each step once.
    db.exec("BEGIN IMMEDIATE");
    try {
        // Has to come before the version query, which would fail on a new file without this table.
        // An empty table then reads as version 0.
        db.exec(queries::CREATE_SCHEMA_MIGRATIONS);
        // Read inside the transaction: a second server that waited at BEGIN IMMEDIATE sees the
        // rows the first one committed and skips those steps.
        const int current = db.execAndGet(queries::SCHEMA_VERSION).getInt();
        // A file from a newer server is refused rather than written with a schema this code does
        // not know. The throw passes through the catch below, which ends the transaction.
        if (current > latestSchemaVersion()) {
            throw StoreError("the database has schema version " + std::to_string(current) +
                             ", newer than this server's " + std::to_string(latestSchemaVersion()));
        }
        for (const Migration& step : migrations()) {
            if (step.version <= current) {
                continue;
            }
            for (const std::string& sql : step.sqlite) {
                db.exec(sql);
            }
            // Recorded in the same transaction as the step's own statements, so a version is never
            // listed without its changes.
            SQLite::Statement record(db, queries::RECORD_MIGRATION);
            record.bind(1, step.version);
            record.bind(2, step.description);
            record.bind(3, static_cast<int64_t>(wallClockMs()));
            record.exec();
        }
        db.exec("COMMIT");
    } catch (...) {
        db.exec("ROLLBACK");
        throw;
    }
}

// The embedded store: one file, one writing connection and one reading one (WAL lets the pages read
// while posts are written). Posts that arrive together are written by one thread in one transaction, synced
// before any of them is acknowledged: one sync for many posts, and none acknowledged that is not on disk.
class SqliteStore : public Store {
public:
    // The path ":memory:" gets no reader, because a second connection to it would open a separate,
    // empty database. The reader is opened without OPEN_CREATE and relies on the writer having
    // made the file. Both wait up to 5000 ms for a lock held elsewhere.
    explicit SqliteStore(const std::string& path)
        : writer_(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_FULLMUTEX, 5000),
          reader_(path == ":memory:" ? nullptr
                                     : std::make_unique<SQLite::Database>(
                                           path, SQLite::OPEN_READWRITE | SQLite::OPEN_FULLMUTEX, 5000)) {
        if (reader_ == nullptr) {
            setUp(writer_);
        } else {
            writer_.exec("PRAGMA journal_mode = WAL");
            setUp(writer_);
            setUp(*reader_);
        }
        // Runs before the queue exists, so no post can meet a half-changed schema and writeMutex_
        // is not needed yet.
        migrate(writer_);
        // One writer: SQLite takes one at a time anyway.
        commits_ = std::make_unique<CommitQueue>([this](const auto& batch) { commitBatch(batch); }, 1);
    }

    // The closure refers to the caller's report instead of copying it. That holds because write
    // returns only after the closure's batch has ended.
    void addReport(const ReportPost& report) override {
        write([&] {
            SQLite::Statement insert(writer_,
                                     std::string(queries::INSERT_REPORTS) + "($1, $2, $3, $4, $5, $6, $7)");
            insert.bind(1, static_cast<int64_t>(report.receivedMs));
            // The day is stored beside the time so that the daily figures can filter and group on
            // it directly: a post from 1 March 2026 UTC gets 20260301.
            insert.bind(2, utcDay(report.receivedMs));
            insert.bind(3, report.test ? 1 : 0);
            insert.bind(4, report.idApp);
            insert.bind(5, report.event);
            insert.bind(6, report.sessionId);
            insert.bind(7, report.versionNumber);
            insert.exec();
        });
    }

    // Works as addReport does. The bind numbers follow the column order of INSERT_SCORES, so a
    // change to that list has to be made here as well.
    void addScore(const ScorePost& score) override {
        write([&] {
            SQLite::Statement insert(writer_, std::string(queries::INSERT_SCORES) +
                                                  "($1, $2, $3, $4, $5, $6, $7, $8, $9)");
            insert.bind(1, static_cast<int64_t>(score.receivedMs));
            insert.bind(2, utcDay(score.receivedMs));
            insert.bind(3, score.test ? 1 : 0);
            insert.bind(4, score.idApp);
            insert.bind(5, score.score);
            insert.bind(6, score.maxScore);
            insert.bind(7, score.totalScore);
            insert.bind(8, score.credit);
            insert.bind(9, score.totalCredit);
            insert.exec();
        });
    }

    // The reasons go in as one piece of work and so share a transaction. The statement adds to a
    // row that exists: 3 kept and 2 new for the same day and reason make 5.
    void addRefusals(int day, const std::map<std::string, std::int64_t>& counts) override {
        write([&] {
            for (const auto& [reason, count] : counts) {
                SQLite::Statement add(writer_, queries::ADD_REFUSALS);
                add.bind(1, day);
                add.bind(2, reason);
                add.bind(3, static_cast<int64_t>(count));
                add.exec();
            }
        });
    }

    Leaderboard leaderboard(std::int64_t sinceMs, const std::string& idApp, int limit) override {
        Leaderboard board;
        read([&](SQLite::Database& db) {
            SQLite::Statement top(db, queries::TOP_SCORES);
            top.bind(1, static_cast<int64_t>(sinceMs));
            top.bind(2, limit);
            while (top.executeStep()) {
                // Rank 0 is a placeholder until rankInOrder gets the rows, which the query sorts
                // by best score and then by id.
                board.top.push_back({0, top.getColumn(0).getString(), top.getColumn(1).getInt()});
            }
            rankInOrder(board.top);
            // This leaves only the closure: the top list is still returned, with own empty.
            if (idApp.empty()) {
                return;
            }
            SQLite::Statement own(db, queries::OWN_BEST);
            own.bind(1, idApp);
            own.bind(2, static_cast<int64_t>(sinceMs));
            // MAX without GROUP BY gives one row even when nothing matches, so the NULL is what
            // tells that the installation has no score in the period.
            if (!own.executeStep() || own.getColumn(0).isNull()) {
                return;
            }
            const int best = own.getColumn(0).getInt();
            SQLite::Statement above(db, queries::INSTALLATIONS_ABOVE);
            above.bind(1, static_cast<int64_t>(sinceMs));
            above.bind(2, best);
            above.executeStep();
            // The rank is one more than the number of installations with a strictly higher best.
            // With bests 95, 90, 90 and 80, one lies above 90, so both holders of 90 get rank 2.
            board.own = RankedScore{above.getColumn(0).getInt() + 1, idApp, best};
        });
        return board;
    }

    // Reports and runs are counted in separate tables and merged by day through the map. A day
    // found in just one of them still gets an entry, with the other figures left at 0.
    OperatorFigures operatorFigures(std::int64_t nowMs, int days) override {
        OperatorFigures figures;
        const int since = firstDay(nowMs, days);
        read([&](SQLite::Database& db) {
            std::map<int, DayFigures> byDay;
            SQLite::Statement reports(db, queries::REPORTS_BY_DAY);
            reports.bind(1, since);
            while (reports.executeStep()) {
                DayFigures& day = byDay[reports.getColumn(0).getInt()];
                day.day = reports.getColumn(0).getInt();
                day.launches = reports.getColumn(1).getInt64();
                day.events = reports.getColumn(2).getInt64();
            }
            SQLite::Statement runs(db, queries::RUNS_BY_DAY);
            runs.bind(1, since);
            while (runs.executeStep()) {
                DayFigures& day = byDay[runs.getColumn(0).getInt()];
                day.day = runs.getColumn(0).getInt();
                day.runs = runs.getColumn(1).getInt64();
            }
            figures.days = newestFirst(byDay);
            SQLite::Statement refusals(db, queries::REFUSALS_SINCE);
            refusals.bind(1, since);
            while (refusals.executeStep()) {
                figures.refusals.push_back({refusals.getColumn(0).getInt(), refusals.getColumn(1).getString(),
                                            refusals.getColumn(2).getInt64()});
            }
            SQLite::Statement recent(db, queries::POSTS_SINCE);
            // The statement uses $1 twice, and this one bind fills both places.
            recent.bind(1, static_cast<int64_t>(nowMs - queries::RATE_WINDOW_MS));
            recent.executeStep();
            // The 1000.0 keeps the division in floating point: 25 posts in the 10000 ms window
            // give 2.5, not 2.
            figures.postsPerSecond = recent.getColumn(0).getInt64() * 1000.0 / queries::RATE_WINDOW_MS;
            figures.schemaVersion = db.execAndGet(queries::SCHEMA_VERSION).getInt();
        });
        return figures;
    }

    bool healthy() override {
        try {
            // A failing query arrives here as StoreError, since read passes its work through run.
            read([](SQLite::Database& db) { db.execAndGet("SELECT 1"); });
            return true;
        } catch (const StoreError&) {
            return false;
        }
    }

private:
    // One transaction for the batch; nothing of it is kept when any part fails.
    void commitBatch(const std::vector<CommitQueue::Work*>& batch) {
        // For an in-memory database this also keeps page queries out of the open transaction, as
        // they use the same connection.
        std::lock_guard lock(writeMutex_);
        run([&] {
            // Takes SQLite's write lock at the start, so any wait for another process happens here
            // and not at the first insert.
            writer_.exec("BEGIN IMMEDIATE");
            try {
                for (CommitQueue::Work* work : batch) {
                    (*work)();
                }
                writer_.exec("COMMIT");
            } catch (...) {
                // SQLite ends the transaction by itself on some errors, and ROLLBACK then fails.
                // That second error is dropped so that the first one is rethrown.
                try {
                    writer_.exec("ROLLBACK");
                } catch (const SQLite::Exception&) {
                }
                throw;
            }
        });
    }

    void write(CommitQueue::Work work) { commits_->write(std::move(work)); }

    static void setUp(SQLite::Database& db) {
        // Acknowledged means on the disk: every commit is synced.
        db.exec("PRAGMA synchronous = FULL");
        db.exec("PRAGMA foreign_keys = ON");
    }

    // Translates SQLite's exceptions alone; a StoreError or any other exception passes through
    // unchanged.
    template <typename Work> void run(Work&& work) {
        try {
            work();
        } catch (const SQLite::Exception& e) {
            throw StoreError(std::string("sqlite: ") + e.what());
        }
    }

    // Mutex and connection are picked by the same test, so they match. It must not be called from
    // queued work: for an in-memory database that would lock writeMutex_ twice on one thread.
    template <typename Work> void read(Work&& work) {
        std::unique_lock lock(reader_ ? readMutex_ : writeMutex_);
        run([&] { work(reader_ ? *reader_ : writer_); });
    }

    std::mutex writeMutex_;
    std::mutex readMutex_;
    // Declared before reader_, and so opened first: it creates the file the reader expects to
    // find.
    SQLite::Database writer_;
    std::unique_ptr<SQLite::Database> reader_;
    // Last, so that it stops before the connections close.
    std::unique_ptr<CommitQueue> commits_;
};

} // namespace

// Adds the path to SQLite's own errors. A StoreError from migrate, such as the one for a newer
// schema, passes as it is.
std::unique_ptr<Store> openSqliteStore(const std::string& path) {
    try {
        return std::make_unique<SqliteStore>(path);
    } catch (const SQLite::Exception& e) {
        throw StoreError("cannot open " + path + ": " + e.what());
    }
}

} // namespace server
