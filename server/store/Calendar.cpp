/*
 * Turns epoch milliseconds into UTC calendar values: a yyyymmdd day number, or the millisecond at
 * which a day, week or year began.
 */
#include "server/store/Store.h"

#include <ctime>

namespace server {

namespace {

constexpr std::int64_t DAY_MS = 86400000;

std::tm utc(std::int64_t ms) {
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm parts{};
    ::gmtime_r(&seconds, &parts);
    return parts;
}

} // namespace

int utcDay(std::int64_t ms) {
    const std::tm parts = utc(ms);
    return (parts.tm_year + 1900) * 10000 + (parts.tm_mon + 1) * 100 + parts.tm_mday;
}

std::int64_t startOfUtcDay(std::int64_t ms) {
    // The second modulo keeps times before 1970 right: -1 gives -86400000, not 0.
    return ms - ((ms % DAY_MS) + DAY_MS) % DAY_MS;
}

std::int64_t startOfUtcWeek(std::int64_t ms) {
    const std::tm parts = utc(ms);
    // tm_wday has Sunday as 0; shifted, Monday gives 0 and Sunday 6.
    const int sinceMonday = (parts.tm_wday + 6) % 7;
    return startOfUtcDay(ms) - sinceMonday * DAY_MS;
}

std::int64_t startOfUtcYear(std::int64_t ms) {
    const std::tm parts = utc(ms);
    return startOfUtcDay(ms) - static_cast<std::int64_t>(parts.tm_yday) * DAY_MS;
}

} // namespace server
