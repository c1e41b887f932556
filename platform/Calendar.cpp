/*
 * Converts between epoch milliseconds and local calendar fields through localtime_r and mktime.
 * Months stay counted from 0 both ways, and only the year is shifted by 1900.
 */
#include "platform/Calendar.h"

#include <ctime>

namespace platform {

namespace {
// Rounds towards minus infinity, where C++ division rounds towards zero: -1 ms gives second -1,
// which leaves millisecond 999 rather than -1.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}
} // namespace

LocalTime toLocalTime(std::int64_t epochMs) {
    const std::int64_t seconds = floorDiv(epochMs, 1000);
    const auto t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    LocalTime out;
    out.year = tm.tm_year + 1900;
    out.month = tm.tm_mon;
    out.day = tm.tm_mday;
    out.hour = tm.tm_hour;
    out.minute = tm.tm_min;
    out.second = tm.tm_sec;
    out.millisecond = static_cast<int>(epochMs - seconds * 1000);
    out.dayOfWeek = tm.tm_wday;
    return out;
}

std::int64_t fromLocalTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // Negative lets mktime work out whether daylight saving applies.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    return static_cast<std::int64_t>(t) * 1000 + millisecond;
}

// Goes through the calendar fields, so days of 23 or 25 hours come out right.
std::int64_t localMidnight(std::int64_t epochMs) {
    const LocalTime lt = toLocalTime(epochMs);
    return fromLocalTime(lt.year, lt.month, lt.day);
}

} // namespace platform
