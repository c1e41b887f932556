/*
 * Answers the run-record questions by sorting and scanning plain vectors. The period lists do not
 * sort for themselves: a caller first passes the records through byScore and hands the result to
 * dayArray, weekArray, monthArray or allTimeArray, which keep that order and stop at ten.
 * balanceRecord and the diamond sums take the records in any order.
 */
#include "tests/support/ReadAllRecords.h"

#include "game/score/RunRecords.h"
#include "platform/Calendar.h"

#include <algorithm>

namespace game {

namespace {

// Keeps the input's order, so these are the ten best only if byScore is sorted best first. Fewer
// matches give a shorter list.
template <typename Keep> std::vector<RunRecord> firstTen(const std::vector<RunRecord>& byScore, Keep keep) {
    std::vector<RunRecord> out;
    for (const RunRecord& r : byScore) {
        if (out.size() == 10) {
            break;
        }
        if (keep(r)) {
            out.push_back(r);
        }
    }
    return out;
}

} // namespace

std::vector<RunRecord> ReadAllRecords::byTotalScore(std::vector<RunRecord> records) {
    std::sort(records.begin(), records.end(), [](const RunRecord& a, const RunRecord& b) {
        // The id settles ties, so the order does not depend on how the input was arranged.
        return a.totalScore != b.totalScore ? a.totalScore < b.totalScore : a.id < b.id;
    });
    return records;
}

std::optional<RunRecord> ReadAllRecords::balanceRecord(const std::vector<RunRecord>& records) {
    if (records.empty()) {
        return std::nullopt;
    }
    return byTotalScore(records).back();
}

std::vector<RunRecord> ReadAllRecords::byScore(const std::vector<RunRecord>& records) {
    std::vector<RunRecord> sorted = byTotalScore(records);
    // Stability keeps equal scores in ascending totalScore. Records 1, 2 and 3 with totals 50, 40,
    // 60 and scores 7, 7, 9 are first ordered 2, 1, 3 and then come out as 3, 2, 1.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const RunRecord& a, const RunRecord& b) { return a.scoreValue > b.scoreValue; });
    return sorted;
}

std::vector<RunRecord> ReadAllRecords::dayArray(const std::vector<RunRecord>& byScore,
                                                const platform::LocalTime& today) {
    return firstTen(byScore, [&](const RunRecord& r) {
        return r.year == today.year && r.month == today.month && r.dayOfMonth == today.day;
    });
}

std::vector<RunRecord> ReadAllRecords::weekArray(const std::vector<RunRecord>& byScore,
                                                 const platform::LocalTime& today) {
    // The week of today is worked out here, but a record's is taken as stored.
    const int week = RunRecords::weekNumberOfDate(today.year, today.month, today.day);
    return firstTen(byScore,
                    [&](const RunRecord& r) { return r.year == today.year && r.weekNumber == week; });
}

std::vector<RunRecord> ReadAllRecords::monthArray(const std::vector<RunRecord>& byScore,
                                                  const platform::LocalTime& today) {
    return firstTen(byScore,
                    [&](const RunRecord& r) { return r.year == today.year && r.month == today.month; });
}

std::vector<RunRecord> ReadAllRecords::allTimeArray(const std::vector<RunRecord>& byScore) {
    return firstTen(byScore, [](const RunRecord&) { return true; });
}

std::array<int, 5> ReadAllRecords::diamondNumberOfLast5Days(const std::vector<RunRecord>& records,
                                                            std::int64_t nowMs) {
    const auto days = RunRecords::lastFiveDays(nowMs);
    // sums[k] belongs to days[k]; a day without runs stays 0, and records from other days add
    // nothing.
    std::array<int, 5> sums{};
    for (const RunRecord& r : records) {
        for (std::size_t k = 0; k < days.size(); ++k) {
            if (r.year == days[k].year && r.month == days[k].month && r.dayOfMonth == days[k].day) {
                sums[k] += r.diamondNumber;
            }
        }
    }
    return sums;
}

} // namespace game
