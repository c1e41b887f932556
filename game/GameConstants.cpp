/*
 * Supplies the catalogue rows built into the game, finds the promotion current at a given time and
 * works out its item's bonus. No state is kept: the caller passes in the rows, the time and the
 * random draw, so equal arguments give equal results within one time zone.
 */
#include "game/GameConstants.h"

#include "platform/Calendar.h"

#include <cmath>
#include <cstdio>

namespace game {

const std::array<CharacterRow, 4> GameConstants::CHARACTERS_BUILT_IN = {{
    {5000, "Animation tre.0015", "Animation tre.", 40, 1, 0, 0},
    {5000, "piratessa1A3.0016", "piratessa1A3.", 5, 0, 1, 0},
    {5000, "pirataCineseA1.0012", "pirataCineseA1.", 40, 0, 2, 0},
    {5000, "scimmiaA1.0012", "scimmiaA1.", 40, 0, 3, 1},
}};

std::vector<EventRow> GameConstants::eventsBuiltIn() {
    return {{1000, "05/03/2014", "05/08/2014", 13, 1, 50, 100, "eventBanana"}};
}

namespace {

// "MM/DD/YYYY" to local midnight of that day; false when the text is not of that form.
bool parseEventDay(const std::string& text, std::int64_t& out) {
    int month = 0;
    int day = 0;
    int year = 0;
    char tail = 0;
    // The %c matches only when text is left after the year, which makes the count 4, so
    // "05/03/2014x" is refused like a text that is too short.
    if (std::sscanf(text.c_str(), "%2d/%2d/%4d%c", &month, &day, &year, &tail) != 3) {
        return false;
    }
    out = platform::fromLocalTime(year, month - 1, day);
    return true;
}

} // namespace

int GameConstants::checkForEventAt(const std::vector<EventRow>& events, std::int64_t nowMs) {
    int current = 0;
    for (std::size_t i = 0; i < events.size(); ++i) {
        std::int64_t start = 0;
        std::int64_t end = 0;
        // A row with an unreadable day is passed over but keeps its place, so the numbers of the
        // rows after it don't shift.
        if (!parseEventDay(events[i].firstDay, start) || !parseEventDay(events[i].endDay, end)) {
            continue;
        }
        if (start < nowMs && nowMs < end) {
            current = static_cast<int>(i) + 1;
        }
    }
    return current;
}

int GameConstants::eventBonus(const EventRow& row, double r) {
    if (row.bonusMode == 1) {
        // With bounds 50 and 100, r = 0 gives 50, r = 0.5 gives 75, and r above 0.98 gives 100.
        return row.minBonus + static_cast<int>(std::ceil((row.maxBonus - row.minBonus) * r));
    }
    return row.minBonus;
}

} // namespace game
