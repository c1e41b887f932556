#pragma once

#include <cstdint>

namespace platform {

// A moment broken down in local time, months counted from 0 and days of the week from Sunday = 0.
struct LocalTime {
    int year = 1970;
    int month = 0;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int dayOfWeek = 4;
};

// Local calendar arithmetic on epoch milliseconds, through the C library's time zone rules.
[[nodiscard]] LocalTime toLocalTime(std::int64_t epochMs);
// Epoch milliseconds of a local time; out-of-range fields roll over as mktime does (day 0 is the last day of
// the month before).
[[nodiscard]] std::int64_t fromLocalTime(int year, int month, int day, int hour = 0, int minute = 0,
                                         int second = 0, int millisecond = 0);
// Local midnight at the start of the calendar day that holds epochMs.
[[nodiscard]] std::int64_t localMidnight(std::int64_t epochMs);

} // namespace platform
