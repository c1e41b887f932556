#pragma once

#include "server/store/Store.h"

#include <cstdint>
#include <map>
#include <vector>

namespace server {

// Ranks (1, 2, 2, 4, ...) for best scores that come highest first.
void rankInOrder(std::vector<RankedScore>& top);
// The first day of the last `days` days up to `nowMs`, as yyyymmdd.
[[nodiscard]] int firstDay(std::int64_t nowMs, int days);
// The days in order, newest first, from the per-day counts.
[[nodiscard]] std::vector<DayFigures> newestFirst(const std::map<int, DayFigures>& byDay);

} // namespace server
