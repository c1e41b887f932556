#pragma once

#include "server/posts/Posts.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace server {

// A store that could not do what was asked (the database is down, the disk is full): the post was not kept.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct RankedScore {
    int rank = 0;
    std::string idApp;
    std::int32_t score = 0;
};

struct Leaderboard {
    std::vector<RankedScore> top;
    // The installation the page was opened for, when it has a score in the period.
    std::optional<RankedScore> own;
};

struct DayFigures {
    // The UTC day as yyyymmdd.
    int day = 0;
    std::int64_t launches = 0;
    std::int64_t runs = 0;
    std::int64_t events = 0;
};

struct RefusalCount {
    int day = 0;
    std::string reason;
    std::int64_t count = 0;
};

struct OperatorFigures {
    // Newest day first.
    std::vector<DayFigures> days;
    std::vector<RefusalCount> refusals;
    double postsPerSecond = 0;
    int schemaVersion = 0;
};

// Where the service keeps what it accepted. Every call is safe from any thread; a write returns only once
// the post is committed, and throws StoreError when it is not.
class Store {
public:
    virtual ~Store() = default;
    virtual void addReport(const ReportPost& report) = 0;
    virtual void addScore(const ScorePost& score) = 0;
    // Adds the counts of refused posts of one day to what is kept.
    virtual void addRefusals(int day, const std::map<std::string, std::int64_t>& counts) = 0;
    // The best score per installation among the work posts since `sinceMs`, the first `limit` of them, and
    // the rank of `idApp` when it is given.
    virtual Leaderboard leaderboard(std::int64_t sinceMs, const std::string& idApp, int limit) = 0;
    // The last `days` days up to `nowMs`.
    virtual OperatorFigures operatorFigures(std::int64_t nowMs, int days) = 0;
    // Whether the database answers now.
    virtual bool healthy() = 0;
};

// The UTC day of a time in milliseconds, as yyyymmdd.
[[nodiscard]] int utcDay(std::int64_t ms);
// The first millisecond of the UTC day `ms` falls in, of its week (from Monday) and of its year.
[[nodiscard]] std::int64_t startOfUtcDay(std::int64_t ms);
[[nodiscard]] std::int64_t startOfUtcWeek(std::int64_t ms);
[[nodiscard]] std::int64_t startOfUtcYear(std::int64_t ms);

// Opens the embedded store in the SQLite file `path` (":memory:" keeps nothing after the run), bringing
// its schema up to date.
[[nodiscard]] std::unique_ptr<Store> openSqliteStore(const std::string& path);
// Opens the PostgreSQL store at `conninfo` with up to `connections` connections, bringing the schema up to
// date under a lock that other processes starting at the same time wait for.
[[nodiscard]] std::unique_ptr<Store> openPostgresStore(const std::string& conninfo, int connections);

} // namespace server
