/*
 * Pins down when an event row counts as current, what bonus it gives, and that catalogue ids agree
 * with row positions. The window tests compare instants built from local dates, so the fixture
 * fixes the time zone before each test and puts the earlier setting back afterwards.
 */
#include "game/GameConstants.h"
#include "game/gameElements/ItemKinds.h"
#include "platform/Calendar.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <vector>

namespace {

using game::GameConstants;

// Local midnights are the boundaries, so the test pins a time zone with a clock change nearby.
class EventWindow : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // Copied into a string because setenv may invalidate the pointer getenv returned. The flag
        // below keeps an unset TZ apart from an empty one.
        savedTz_ = tz != nullptr ? tz : "";
        hadTz_ = tz != nullptr;
        setenv("TZ", "Europe/Rome", 1);
        // Makes the C library read the changed TZ.
        tzset();
    }
    void TearDown() override {
        if (hadTz_) {
            setenv("TZ", savedTz_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

    // Each test gets a new fixture, so rows added or spoiled in one test do not reach the next.
    std::vector<game::EventRow> events_ = GameConstants::eventsBuiltIn();

private:
    std::string savedTz_;
    bool hadTz_ = false;
};

TEST_F(EventWindow, IsOpenStrictlyBetweenTheTwoLocalMidnights) {
    // Months count from zero: 4 is May.
    const std::int64_t start = platform::fromLocalTime(2014, 4, 3);
    const std::int64_t end = platform::fromLocalTime(2014, 4, 8);
    const struct {
        std::int64_t at;
        // Zero means no event; otherwise it is the row's position counted from 1.
        int expected;
    } cases[] = {
        {start - 1, 0}, {start, 0}, {start + 1, 1}, {end - 1, 1}, {end, 0}, {end + 86400000, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameConstants::checkForEventAt(events_, c.at), c.expected) << c.at - start;
    }
}

TEST_F(EventWindow, TheLaterOfTwoCurrentRowsWins) {
    game::EventRow second = events_[0];
    second.firstDay = "05/05/2014";
    second.endDay = "05/20/2014";
    second.itemType = 14;
    events_.push_back(second);
    // On 4 May only the first row is open, on 6 May both are, and on 12 May only the second.
    EXPECT_EQ(GameConstants::checkForEventAt(events_, platform::fromLocalTime(2014, 4, 4, 12)), 1);
    EXPECT_EQ(GameConstants::checkForEventAt(events_, platform::fromLocalTime(2014, 4, 6, 12)), 2);
    EXPECT_EQ(GameConstants::checkForEventAt(events_, platform::fromLocalTime(2014, 4, 12, 12)), 2);
    // A row whose dates cannot be read is never current.
    events_[1].endDay = "someday";
    EXPECT_EQ(GameConstants::checkForEventAt(events_, platform::fromLocalTime(2014, 4, 6, 12)), 1);
}

TEST_F(EventWindow, BonusIsRandomBetweenTheBoundsOrFixed) {
    game::EventRow row = events_[0];
    EXPECT_EQ(GameConstants::eventBonus(row, 0.0), 50);
    // The results fit 50 plus a share of 50 rounded up: 0.001 * 50 = 0.05 becomes 1, giving 51.
    EXPECT_EQ(GameConstants::eventBonus(row, 0.001), 51);
    EXPECT_EQ(GameConstants::eventBonus(row, 0.5), 75);
    EXPECT_EQ(GameConstants::eventBonus(row, 0.9999), 100);
    row.bonusMode = 0;
    EXPECT_EQ(GameConstants::eventBonus(row, 0.7), 50);
}

TEST_F(EventWindow, CatalogueIdsFollowTheirRows) {
    for (std::size_t i = 0; i < GameConstants::CHARACTERS_BUILT_IN.size(); ++i) {
        EXPECT_EQ(GameConstants::CHARACTERS_BUILT_IN[i].idPirata, static_cast<int>(i));
    }
    for (std::size_t i = 0; i < game::ItemKinds::CONSUMABLES.size(); ++i) {
        // Consumable ids start at 6, so row 0 has id 6 and row 1 has id 7.
        EXPECT_EQ(game::ItemKinds::CONSUMABLES[i].builtIn.idItem, static_cast<int>(i) + 6);
    }
}

} // namespace
