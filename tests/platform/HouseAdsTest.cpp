/*
 * Drives HouseAds on a simulated clock through load, ready, show and close. A load request only
 * starts a wait; the callback comes from a poll once the delay has passed, and showing uses up the
 * ready ad. With support off, the same calls have no effect.
 */
#include "platform/ads/HouseAds.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace {

TEST(HouseAds, BecomesReadyOnALaterPollThenShowsUntilClosed) {
    platform::SimulatedClock clock(0);
    platform::HouseAds ads(clock, true, 500);
    ads.initialize("unit");
    int received = 0;
    ads.loadInterstitial("unit", [&] { ++received; });
    ads.poll();
    // One millisecond short of the 500 ms delay: 499 must not be enough, 500 must.
    clock.advance(499);
    ads.poll();
    EXPECT_FALSE(ads.isInterstitialReady());
    EXPECT_EQ(received, 0);

    clock.advance(1);
    ads.poll();
    // The second poll shows that one request calls back once.
    ads.poll();
    EXPECT_EQ(received, 1);
    EXPECT_TRUE(ads.isInterstitialReady());

    ads.showInterstitial();
    EXPECT_TRUE(ads.isShowing());
    EXPECT_FALSE(ads.isInterstitialReady());
    ads.loadInterstitial("unit", [&] { ++received; });
    // Twice the load delay, so a request wrongly accepted would call back in the next poll.
    clock.advance(1000);
    ads.poll();
    EXPECT_TRUE(ads.isShowing()) << "a request while the card is up changes nothing";
    EXPECT_EQ(received, 1);

    ads.close();
    EXPECT_FALSE(ads.isShowing());
}

TEST(HouseAds, ZeroDelayStillWaitsForAPoll) {
    platform::SimulatedClock clock(0);
    platform::HouseAds ads(clock, true, 0);
    bool received = false;
    ads.loadInterstitial("unit", [&] { received = true; });
    EXPECT_FALSE(received);
    ads.poll();
    EXPECT_TRUE(received);
}

TEST(HouseAds, UnsupportedNeverLoadsOrShows) {
    platform::SimulatedClock clock(0);
    platform::HouseAds ads(clock, false, 0);
    EXPECT_FALSE(ads.isSupported());
    bool received = false;
    ads.loadInterstitial("unit", [&] { received = true; });
    clock.advance(10000);
    ads.poll();
    ads.showInterstitial();
    EXPECT_FALSE(received);
    EXPECT_FALSE(ads.isInterstitialReady());
    EXPECT_FALSE(ads.isShowing());
}

} // namespace
