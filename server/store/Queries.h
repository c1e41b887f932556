#pragma once

#include <cstddef>

// The statements both stores run, written once: SQLite takes "$1" as a parameter of its own too.
namespace server::queries {

// The inserts up to their rows of values: one row ("($1, ..., $7)") or many.
inline constexpr const char* INSERT_REPORTS =
    "INSERT INTO reports (received_ms, day, test, id_app, event, session_id, version_number) VALUES ";
inline constexpr std::size_t REPORT_COLUMNS = 7;
inline constexpr const char* INSERT_SCORES = "INSERT INTO scores (received_ms, day, test, id_app, score, "
                                             "max_score, total_score, credit, total_credit) "
                                             "VALUES ";
inline constexpr std::size_t SCORE_COLUMNS = 9;
inline constexpr const char* ADD_REFUSALS =
    "INSERT INTO refusals (day, reason, count) VALUES ($1, $2, $3) "
    "ON CONFLICT (day, reason) DO UPDATE SET count = refusals.count + excluded.count";
// Test posts and posts without an installation are kept but never ranked.
inline constexpr const char* TOP_SCORES =
    "SELECT id_app, MAX(score) AS best FROM scores WHERE test = 0 AND id_app <> '' AND received_ms >= $1 "
    "GROUP BY id_app ORDER BY best DESC, id_app LIMIT $2";
inline constexpr const char* OWN_BEST =
    "SELECT MAX(score) FROM scores WHERE test = 0 AND id_app = $1 AND received_ms >= $2";
inline constexpr const char* INSTALLATIONS_ABOVE =
    "SELECT COUNT(*) FROM (SELECT id_app FROM scores WHERE test = 0 AND id_app <> '' AND received_ms >= $1 "
    "GROUP BY id_app HAVING MAX(score) > $2) AS above";
inline constexpr const char* REPORTS_BY_DAY =
    "SELECT day, SUM(CASE WHEN event = 'START SESSION' THEN 1 ELSE 0 END), COUNT(*) FROM reports "
    "WHERE day >= $1 AND test = 0 GROUP BY day";
inline constexpr const char* RUNS_BY_DAY =
    "SELECT day, COUNT(*) FROM scores WHERE day >= $1 AND test = 0 GROUP BY day";
inline constexpr const char* REFUSALS_SINCE =
    "SELECT day, reason, count FROM refusals WHERE day >= $1 ORDER BY day DESC, count DESC, reason";
inline constexpr const char* POSTS_SINCE = "SELECT (SELECT COUNT(*) FROM reports WHERE received_ms >= $1) + "
                                           "(SELECT COUNT(*) FROM scores WHERE received_ms >= $1)";
inline constexpr const char* SCHEMA_VERSION = "SELECT COALESCE(MAX(version), 0) FROM schema_migrations";
inline constexpr const char* CREATE_SCHEMA_MIGRATIONS =
    "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, description TEXT NOT NULL, "
    "applied_ms BIGINT NOT NULL)";
inline constexpr const char* RECORD_MIGRATION =
    "INSERT INTO schema_migrations (version, description, applied_ms) VALUES ($1, $2, $3)";

// The window the operator page's "posts per second now" is measured over.
inline constexpr long long RATE_WINDOW_MS = 10000;

} // namespace server::queries
