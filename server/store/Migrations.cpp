/*
 * Holds the schema's steps as data, with the SQL for SQLite and PostgreSQL side by side; the
 * PostgreSQL store walks the list and runs the steps above its database's version. Versions must
 * rise down the list, since the last entry is taken as the newest.
 */
#include "server/store/Migrations.h"

namespace server {

// Add a change as a new step at the end, in both dialects. Editing a step that a PostgreSQL
// database already has does nothing there, because steps up to its recorded version are skipped.
// The dialects differ in column types: PostgreSQL's INTEGER has 32 bits, too few for milliseconds
// since 1970, so received_ms is BIGINT there, while SQLite's INTEGER holds up to 64. The key of
// refusals allows one row for each day and reason.
const std::vector<Migration>& migrations() {
    static const std::vector<Migration> STEPS = {
        {1,
         "reports, scores and refused posts by day",
         {
             "CREATE TABLE reports (id INTEGER PRIMARY KEY, received_ms INTEGER NOT NULL, day INTEGER NOT "
             "NULL, "
             "test INTEGER NOT NULL, id_app TEXT NOT NULL, event TEXT NOT NULL, session_id TEXT NOT NULL, "
             "version_number TEXT NOT NULL)",
             "CREATE TABLE scores (id INTEGER PRIMARY KEY, received_ms INTEGER NOT NULL, day INTEGER NOT "
             "NULL, "
             "test INTEGER NOT NULL, id_app TEXT NOT NULL, score INTEGER NOT NULL, max_score INTEGER NOT "
             "NULL, "
             "total_score INTEGER NOT NULL, credit INTEGER NOT NULL, total_credit INTEGER NOT NULL)",
             "CREATE TABLE refusals (day INTEGER NOT NULL, reason TEXT NOT NULL, count INTEGER NOT NULL, "
             "PRIMARY KEY (day, reason))",
         },
         {
             "CREATE TABLE reports (id BIGSERIAL PRIMARY KEY, received_ms BIGINT NOT NULL, day INTEGER NOT "
             "NULL, "
             "test SMALLINT NOT NULL, id_app TEXT NOT NULL, event TEXT NOT NULL, session_id TEXT NOT NULL, "
             "version_number TEXT NOT NULL)",
             "CREATE TABLE scores (id BIGSERIAL PRIMARY KEY, received_ms BIGINT NOT NULL, day INTEGER NOT "
             "NULL, "
             "test SMALLINT NOT NULL, id_app TEXT NOT NULL, score INTEGER NOT NULL, max_score INTEGER NOT "
             "NULL, "
             "total_score INTEGER NOT NULL, credit INTEGER NOT NULL, total_credit INTEGER NOT NULL)",
             "CREATE TABLE refusals (day INTEGER NOT NULL, reason TEXT NOT NULL, count BIGINT NOT NULL, "
             "PRIMARY KEY (day, reason))",
         }},
        {2,
         "indexes for the pages: posts by time, the day's figures, one installation's best",
         {
             "CREATE INDEX reports_by_time ON reports (received_ms)",
             "CREATE INDEX reports_by_day ON reports (day, event)",
             "CREATE INDEX scores_by_time ON scores (received_ms)",
             "CREATE INDEX scores_by_installation ON scores (id_app, score)",
         },
         {
             "CREATE INDEX reports_by_time ON reports (received_ms)",
             "CREATE INDEX reports_by_day ON reports (day, event)",
             "CREATE INDEX scores_by_time ON scores (received_ms)",
             "CREATE INDEX scores_by_installation ON scores (id_app, score)",
         }},
    };
    return STEPS;
}

// Gives 2 with the steps above; the list must not be empty.
int latestSchemaVersion() {
    return migrations().back().version;
}

} // namespace server
