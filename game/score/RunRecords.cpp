/*
 * Keeps the player's running figures in the run records themselves and serves the lists and
 * diamond counts drawn from them. Balance and lifetime total sit on the one row getBalanceRecord()
 * picks: a finished run appends a row carrying both forward with its score added, and later credit
 * changes edit that row in place. Writes that belong together share a Transaction, which
 * RunSettlement wraps in a wider one of its own. Day, week and month lists find rows by the
 * calendar fields stored on them, so writing and reading must derive those fields alike.
 */
#include "game/score/RunRecords.h"

#include "game/score/Transaction.h"
#include "platform/Calendar.h"
#include "platform/Clock.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace game {

namespace {

// Totals add up in 64 bits and are kept at the int limit the stored figures and the score post use; far
// beyond anything a player reaches, but an imported or edited history must not wrap round to a negative.
int saturatedSum(std::int64_t a, std::int64_t b) {
    // For example, 2,147,483,000 + 1,000 gives 2,147,483,647 instead of a negative total.
    return static_cast<int>(
        std::clamp<std::int64_t>(a + b, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The database reports "no rows" as nullopt; the screens' lists want an empty vector instead.
std::vector<RunRecord> orEmpty(std::optional<std::vector<RunRecord>> rows) {
    return rows ? std::move(*rows) : std::vector<RunRecord>{};
}

} // namespace

std::int64_t RunRecords::nowMs() const {
    return clock_.nowMs();
}

std::optional<int> RunRecords::getCreditLocalDB() {
    const auto balance = db_.getBalanceRecord();
    if (!balance) {
        return std::nullopt;
    }
    return balance->credit;
}

int RunRecords::getTotalCreditLocalDB() {
    const auto balance = db_.getBalanceRecord();
    return balance ? balance->totalScore : 0;
}

bool RunRecords::updateOnlyCreditLocalDB(int credit) {
    const auto balance = db_.getBalanceRecord();
    if (!balance) {
        return false;
    }
    db_.updateCredit(balance->id, credit);
    return true;
}

void RunRecords::updateCreditLocalDB(int credit, int idPirata) {
    Transaction scope(db_);
    updateOnlyCreditLocalDB(credit);
    db_.saveUnlockCharacter(idPirata, 1);
    scope.commit();
}

// RunSettlement also calls this with 0 when no bonus is due: the balance is then written back
// unchanged and returned.
std::optional<int> RunRecords::updateCreditLocalDB(int credit) {
    Transaction scope(db_);
    const auto balance = db_.getBalanceRecord();
    if (!balance) {
        return std::nullopt;
    }
    const int newBalance = saturatedSum(balance->credit, credit);
    db_.updateCredit(balance->id, newBalance);
    scope.commit();
    return newBalance;
}

RunRecords::RunTotals RunRecords::updateTopScoreLocalDB(int scoreValue, int diamondNumber) {
    return updateTopScoreLocalDB(scoreValue, diamondNumber, nowMs());
}

// Every date field comes from the one `now`, so they agree even if midnight passes meanwhile, and
// a run settled late counts on the day it was played.
RunRecords::RunTotals RunRecords::updateTopScoreLocalDB(int scoreValue, int diamondNumber, std::int64_t now) {
    const platform::LocalTime local = platform::toLocalTime(now);
    RunRecord record;
    record.dayOfWeek = local.dayOfWeek;
    record.dayOfMonth = local.day;
    record.month = local.month;
    record.year = local.year;
    record.weekNumber = weekNumberOfDate(local.year, local.month, local.day);
    record.scoreValue = scoreValue;
    record.diamondNumber = diamondNumber;
    record.annoMeseGiorno = platform::localMidnight(now);

    // The balance is read and the new row inserted in one transaction, as the row's totals are
    // built on what was read.
    Transaction scope(db_);
    const auto balance = db_.getBalanceRecord();
    // The score counts towards both figures: after a row with total 500 and credit 120, a run of
    // 30 stores 530 and 150. The first run starts both at its own score.
    record.totalScore = balance ? saturatedSum(balance->totalScore, scoreValue) : scoreValue;
    record.credit = balance ? saturatedSum(balance->credit, scoreValue) : scoreValue;
    db_.savePartialData(record);
    // Read after the insert, so a run that sets a new record is already the best.
    const int best = db_.getBestScore().value_or(scoreValue);
    scope.commit();
    return {best, record.totalScore, record.credit};
}

std::vector<RunRecord> RunRecords::getDayArray() {
    const platform::LocalTime today = platform::toLocalTime(nowMs());
    return orEmpty(db_.getBestTenOfDay(today.year, today.month, today.day));
}

std::vector<RunRecord> RunRecords::getWeekArray() {
    const platform::LocalTime today = platform::toLocalTime(nowMs());
    return orEmpty(db_.getBestTenOfWeek(today.year, weekNumberOfDate(today.year, today.month, today.day)));
}

std::vector<RunRecord> RunRecords::getMonthArray() {
    const platform::LocalTime today = platform::toLocalTime(nowMs());
    return orEmpty(db_.getBestTenOfMonth(today.year, today.month));
}

std::vector<RunRecord> RunRecords::getAllTimeArray() {
    return orEmpty(db_.getBestTen());
}

// The all-time list is read first: if it has no rows, the other three cannot have any either.
std::optional<RunRecords::TopScores> RunRecords::getTopScores() {
    auto allTime = db_.getBestTen();
    if (!allTime) {
        return std::nullopt;
    }
    return TopScores{getDayArray(), getWeekArray(), getMonthArray(), std::move(*allTime)};
}

std::array<int, 5> RunRecords::getDiamondNumberOfLast5Days() {
    return getDiamondNumberOfLast5Days(nowMs());
}

std::array<int, 5> RunRecords::getDiamondNumberOfLast5Days(std::int64_t now) {
    std::array<int, 5> sums{};
    const auto days = lastFiveDays(now);
    for (std::size_t i = 0; i < days.size(); ++i) {
        // A day without runs gives 0, and index 4 is today, which RunSettlement::readStreak relies
        // on.
        sums[i] = db_.getDiamondNumberOfDay(days[i].year, days[i].month, days[i].day);
    }
    return sums;
}

int RunRecords::weekNumber(std::int64_t epochMs) {
    const platform::LocalTime day = platform::toLocalTime(epochMs);
    return weekNumberOfDate(day.year, day.month, day.day);
}

int RunRecords::weekNumberOfDate(int year, int month, int dayOfMonth) {
    using namespace std::chrono;
    // Months count from 0 here and from 1 in chrono.
    const sys_days day{std::chrono::year{year} / (month + 1) / dayOfMonth};
    // The ISO week belongs to the year of its Thursday; its number counts weeks from that year's first
    // Thursday.
    const int isoWeekday = weekday{day}.iso_encoding(); // Monday 1 ... Sunday 7
    // Friday 1 January 2021: weekday 5, so its Thursday is 31 December 2020, 365 days after 1
    // January 2020; 365 / 7 + 1 = week 53.
    const sys_days thursday = day + days{4 - isoWeekday};
    const sys_days firstOfThursdaysYear{year_month_day{thursday}.year() / January / 1};
    return static_cast<int>((thursday - firstOfThursdaysYear).count() / 7 + 1);
}

std::array<platform::LocalTime, 5> RunRecords::lastFiveDays(std::int64_t nowMs) {
    // Calendar days, not steps of 24 hours back from now: across a change to or from summer time such a step
    // can skip a day or land on the same day twice.
    const platform::LocalTime today = platform::toLocalTime(nowMs);
    std::array<platform::LocalTime, 5> days{};
    for (int k = 0; k < 5; ++k) {
        // The day may drop to 0 or below, and fromLocalTime has to carry it into the month before:
        // on 2 March, k = 3 asks for day -1, 27 February in a common year. Noon stays clear of
        // clock changes near midnight.
        days[4 - k] =
            platform::toLocalTime(platform::fromLocalTime(today.year, today.month, today.day - k, 12));
    }
    return days;
}

} // namespace game
