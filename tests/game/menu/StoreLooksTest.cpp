#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "engine/Texture.h"
#include "game/screens/welcome/StoreContainer.h"
#include "tests/game/menu/MenuFixture.h"

#include <algorithm>

namespace menu_test {
namespace {

int brightness(std::uint32_t rgba) {
    return static_cast<int>((rgba >> 24) & 0xFF) + static_cast<int>((rgba >> 16) & 0xFF) +
           static_cast<int>((rgba >> 8) & 0xFF);
}

// What the store shows of each state: a locked pirate darkened with a padlock whether or not the player can
// pay, and an unlock answered with sparkles and the chime, after which the pirate shows in its own colours.
// Which pirate is selected is not marked.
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
    const engine::Rectangle lock = store().padlock()->getBounds(nullptr);
    const engine::Rectangle price = store().priceValue()->getBounds(nullptr);
    EXPECT_GT(lock.x, price.x) << "beside the price";
    EXPECT_LT(std::abs((lock.y + lock.height / 2) - (price.y + price.height / 2)), 4);
    const int locked = centre();

    ASSERT_TRUE(launch.harness->press("unlockButton"));
    launch.harness->frames(2);
    ASSERT_NE(store().celebration(), nullptr);
    ASSERT_GT(store().celebration()->numChildren(), 0);
    EXPECT_GT(store().celebration()->getChildAt(0)->alpha(), 0.5) << "the burst is under way";
    EXPECT_EQ(std::count(launch.audio->calls.begin(), launch.audio->calls.end(), "effect sndDiamond"), 1);
    EXPECT_EQ(store().padlock(), nullptr);
    launch.harness->frames(60);
    EXPECT_DOUBLE_EQ(store().celebration()->getChildAt(0)->alpha(), 0) << "and over within a second";
    EXPECT_GT(centre(), locked + 60) << "no longer darkened";

    ASSERT_TRUE(launch.press("selectButton"));
    ASSERT_TRUE(launch.press("nextButton"));
    EXPECT_NE(store().padlock(), nullptr) << "locked and out of reach looks locked too";
    EXPECT_FALSE(launch.harness->isShown("unlockButton"));
    ASSERT_TRUE(launch.press("prevButton"));
    ASSERT_TRUE(launch.press("prevButton"));
    EXPECT_EQ(store().padlock(), nullptr);
    EXPECT_GT(centre(), locked + 60) << "the first pirate in its own colours";
}

} // namespace
} // namespace menu_test
