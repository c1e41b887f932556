/*
 * Small calculations on store results: ranks, a period's first day and day order.
 */
#include "server/store/Figures.h"

namespace server {

void rankInOrder(std::vector<RankedScore>& top) {
    for (std::size_t i = 0; i < top.size(); ++i) {
        // A tie takes the rank before it; otherwise the rank is the position.
        top[i].rank = i > 0 && top[i].score == top[i - 1].score ? top[i - 1].rank : static_cast<int>(i) + 1;
    }
}

int firstDay(std::int64_t nowMs, int days) {
    // Today counts, so 7 days go back 6.
    return utcDay(nowMs - static_cast<std::int64_t>(days - 1) * 86400000);
}

std::vector<DayFigures> newestFirst(const std::map<int, DayFigures>& byDay) {
    std::vector<DayFigures> days;
    for (auto at = byDay.rbegin(); at != byDay.rend(); ++at) {
        days.push_back(at->second);
    }
    return days;
}

} // namespace server
