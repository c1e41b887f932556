#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "engine/Texture.h"
#include "game/screens/welcome/StoreContainer.h"
#include "tests/game/menu/MenuFixture.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace menu_test {
namespace {

int brightness(std::uint32_t rgba) {
    return static_cast<int>((rgba >> 24) & 0xFF) + static_cast<int>((rgba >> 16) & 0xFF) +
           static_cast<int>((rgba >> 8) & 0xFF);
}

// What the store shows of each state: a locked pirate as a silhouette with a padlock at the left end of its
// price, open while the balance covers the price, and an unlock answered with sparkles from behind the pirate
// and the chime, after which the pirate shows in its own colours. Which pirate is selected is not marked.
TEST(StoreLooks, TellLockedAndUnlockedApart) {
    support::TempDirectory dir;
    MenuLaunch launch(dir.path());
    launch.setBalance(5000);
    ASSERT_TRUE(launch.press("storeButtonNew"));
    auto store = [&]() -> game::StoreContainer& {
        return *launch.welcome().store().container();
    };
    const auto centre = [&] {
        return brightness(launch.harness->pixel(480, 270));
    };

    EXPECT_EQ(store().padlock(), nullptr);

    ASSERT_TRUE(launch.press("nextButton"));
    ASSERT_NE(store().padlock(), nullptr);
    EXPECT_TRUE(store().padlock()->visible());
    EXPECT_EQ(store().padlock()->texture()->name(), "padlockOpen") << "the balance covers the price";
    const std::uint32_t covered = store().priceValue()->color();
    const engine::Rectangle lock = store().padlock()->getBounds(nullptr);
    const engine::Rectangle label = store().priceLabel()->getBounds(nullptr);
    const engine::Rectangle price = store().priceValue()->getBounds(nullptr);
    const engine::Rectangle plate =
        store()
            .priceValue()
            ->parent()
            ->getChildAt(store().priceValue()->parent()->getChildIndex(store().priceLabel()) - 1)
            ->getBounds(nullptr);
    EXPECT_LT(lock.x + lock.width, label.x) << "before the label";
    EXPECT_GT(lock.x, plate.x) << "inside the price's plate";
    EXPECT_LT(std::abs((lock.y + lock.height / 2) - (price.y + price.height / 2)), 4);
    const int locked = centre();

    // The middle of the pirate's picture, its body and face, which the sparkles must leave in view.
    const engine::Rectangle pirate = store().picture()->getBounds(nullptr);
    const auto body = [&] {
        std::vector<std::uint32_t> seen;
        for (double fx = 0.3; fx <= 0.71; fx += 0.1) {
            for (double fy = 0.3; fy <= 0.71; fy += 0.1) {
                seen.push_back(launch.harness->pixel(static_cast<int>(pirate.x + fx * pirate.width),
                                                     static_cast<int>(pirate.y + fy * pirate.height)));
            }
        }
        return seen;
    };
    ASSERT_TRUE(launch.harness->press("unlockButton"));
    launch.harness->frames(2);
    ASSERT_NE(store().celebration(), nullptr);
    ASSERT_GT(store().celebration()->numChildren(), 0);
    EXPECT_GT(store().celebration()->getChildAt(0)->alpha(), 0.5) << "the burst is under way";
    EXPECT_EQ(std::count(launch.audio->calls.begin(), launch.audio->calls.end(), "effect sndDiamond"), 1);
    EXPECT_EQ(store().padlock(), nullptr);
    EXPECT_LT(store().getChildIndex(store().celebration()), store().getChildIndex(store().picture()))
        << "behind the pirate";
    // The burst keeps to the room between the arrows: a sparkle cut by an arrow reads as a fault.
    std::vector<engine::Rectangle> arrows;
    for (const engine::Button* arrow : {store().prevButton(), store().nextButton()}) {
        ASSERT_NE(arrow, nullptr);
        arrows.push_back(arrow->getBounds(nullptr));
    }
    std::vector<std::vector<std::uint32_t>> during;
    for (int i = 0; i < 6; ++i) {
        launch.harness->frames(4);
        during.push_back(body());
        for (int k = 0; k < store().celebration()->numChildren(); ++k) {
            const engine::Rectangle sparkle = store().celebration()->getChildAt(k)->getBounds(nullptr);
            for (const engine::Rectangle& arrow : arrows) {
                EXPECT_FALSE(sparkle.intersects(arrow))
                    << "sparkle " << k << " at " << sparkle.x << "," << sparkle.y << " meets an arrow";
            }
        }
    }
    launch.harness->frames(60);
    EXPECT_DOUBLE_EQ(store().celebration()->getChildAt(0)->alpha(), 0) << "and over within a second";
    for (const std::vector<std::uint32_t>& seen : during) {
        EXPECT_EQ(seen, body()) << "the sparkles burst from behind the pirate, never over it";
    }
    EXPECT_GT(centre(), locked + 60) << "no longer a silhouette";

    ASSERT_TRUE(launch.press("selectButton"));
    ASSERT_TRUE(launch.press("nextButton"));
    ASSERT_NE(store().padlock(), nullptr) << "locked and out of reach looks locked too";
    EXPECT_EQ(store().padlock()->texture()->name(), "padlock") << "and its padlock stays shut";
    EXPECT_NE(store().priceValue()->color(), covered) << "its price in another colour";
    EXPECT_FALSE(launch.harness->isShown("unlockButton"));
    ASSERT_TRUE(launch.press("prevButton"));
    ASSERT_TRUE(launch.press("prevButton"));
    EXPECT_EQ(store().padlock(), nullptr);
    EXPECT_GT(centre(), locked + 60) << "the first pirate in its own colours";
}

// The pirate always stands between two arrows: at either end the one not offered leaves a pale picture in
// its place, which is no button.
TEST(StoreLooks, KeepAnArrowsPlaceAtEitherEnd) {
    support::TempDirectory dir;
    MenuLaunch launch(dir.path());
    ASSERT_TRUE(launch.press("storeButtonNew"));
    const auto mirrored = [&](const std::string& off, const engine::DisplayObject* on) {
        const engine::DisplayObject* pale = launch.harness->session().findByTexture(off);
        ASSERT_NE(pale, nullptr) << off;
        ASSERT_NE(on, nullptr);
        EXPECT_EQ(dynamic_cast<const engine::Button*>(pale), nullptr);
        const engine::Rectangle a = pale->getBounds(nullptr);
        const engine::Rectangle b = on->getBounds(nullptr);
        EXPECT_NEAR(a.x + a.width / 2 + b.x + b.width / 2, 960, 1) << "either side of the middle";
        EXPECT_NEAR(a.y, b.y, 1);
        EXPECT_NEAR(a.width, b.width, 1);
    };
    mirrored("prevArrowOff", launch.welcome().store().container()->nextButton());
    EXPECT_FALSE(launch.harness->isShown("nextArrowOff"));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(launch.press("nextButton"));
    }
    mirrored("nextArrowOff", launch.welcome().store().container()->prevButton());
    EXPECT_FALSE(launch.harness->isShown("prevArrowOff"));
}

} // namespace
} // namespace menu_test
