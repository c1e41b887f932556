/*
 * Opens SQLite files in different starting states through openSqliteStore and checks what the
 * migrations leave behind. Each file is first prepared, then opened as a store, and its
 * schema_migrations table is read back over a separate connection. The raw connections live in
 * inner scopes, so they are closed before the store opens the same file.
 */
#include "server/store/Migrations.h"
#include "server/store/Store.h"
#include "tests/support/TempDirectory.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

namespace {

// Counts rows instead of taking the highest version, so a migration recorded twice or skipped
// would also show up as a difference from latestSchemaVersion().
int appliedVersions(const std::filesystem::path& file) {
    SQLite::Database db(file.string());
    return db.execAndGet("SELECT count(*) FROM schema_migrations").getInt();
}

// A file of the first schema is brought up to the last, a file the reference server wrote gains the new
// tables beside its own, and a file from a newer server is refused rather than written to.
TEST(StoreMigrations, EachFileIsBroughtUpToDateOnceAndANewerOneIsRefused) {
    support::TempDirectory temp;
    const auto older = temp.path() / "older.db";
    {
        SQLite::Database db(older.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec("CREATE TABLE schema_migrations (version INTEGER PRIMARY KEY, description TEXT NOT NULL, "
                "applied_ms BIGINT NOT NULL)");
        // Runs the statements of the first migration alone, which leaves the file at version 1.
        for (const std::string& sql : server::migrations().front().sqlite) {
            db.exec(sql);
        }
        db.exec("INSERT INTO schema_migrations VALUES (1, 'first', 0)");
        // This row predates the later migrations and must still be on the leaderboard after them.
        db.exec("INSERT INTO scores (received_ms, day, test, id_app, score, max_score, total_score, credit, "
                "total_credit) VALUES (5, 19700101, 0, 'A', 7, 7, 7, 0, 7)");
    }
    (void)server::openSqliteStore(older.string());
    (void)server::openSqliteStore(older.string());
    // The file has been opened twice by now, and the second opening must have added no row.
    EXPECT_EQ(appliedVersions(older), server::latestSchemaVersion());
    EXPECT_EQ(server::openSqliteStore(older.string())->leaderboard(0, "", 10).top.size(), 1u);

    const auto reference = temp.path() / "reference.db";
    {
        SQLite::Database db(reference.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec("CREATE TABLE posts (id INTEGER PRIMARY KEY, body TEXT)");
    }
    (void)server::openSqliteStore(reference.string());
    EXPECT_EQ(appliedVersions(reference), server::latestSchemaVersion());

    const auto newer = temp.path() / "newer.db";
    (void)server::openSqliteStore(newer.string());
    {
        SQLite::Database db(newer.string(), SQLite::OPEN_READWRITE);
        // Version 99 is in the table but unknown to this build, so the next opening must throw.
        db.exec("INSERT INTO schema_migrations VALUES (99, 'from a newer server', 0)");
    }
    EXPECT_THROW(server::openSqliteStore(newer.string()), server::StoreError);
}

} // namespace
