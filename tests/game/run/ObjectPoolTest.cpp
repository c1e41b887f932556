#include "game/objectPools/ObjectPool.h"

#include "engine/Sprite.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

struct Element {
    int id = 0;
    int cleaned = 0;
};

// A pool over plain elements that the test owns, as the run screen owns its display objects.
struct Owner {
    std::deque<Element> made;
    game::ObjectPool<Element> pool;

    Owner(int minSize, int maxSize)
        : pool([this] { return &made.emplace_back(Element{static_cast<int>(made.size()) + 1}); },
               [](Element* e) { ++e->cleaned; }, minSize, maxSize) {}
};

TEST(ObjectPool, MakesMinSizeAtOnceThenGrowsOnDemandUpToMaxSize) {
    Owner owner(2, 4);
    EXPECT_EQ(owner.made.size(), 2u);
    EXPECT_EQ(owner.pool.size(), 2);
    EXPECT_EQ(owner.pool.length(), 2);

    std::vector<Element*> out;
    for (int i = 0; i < 4; ++i) {
        out.push_back(owner.pool.checkOut());
        ASSERT_NE(out.back(), nullptr);
    }
    EXPECT_EQ(owner.pool.size(), 4);
    EXPECT_EQ(owner.pool.length(), 0);
    // Everything made, all in play: the caller gets nothing and the count stays.
    EXPECT_EQ(owner.pool.checkOut(), nullptr);
    EXPECT_EQ(owner.pool.size(), 4);
    EXPECT_EQ(owner.made.size(), 4u);
}

TEST(ObjectPool, HandsBackInReverseOrderOfReturnAndCleansEachReturn) {
    Owner owner(3, 3);
    Element* a = owner.pool.checkOut();
    Element* b = owner.pool.checkOut();
    Element* c = owner.pool.checkOut();
    owner.pool.checkIn(a);
    owner.pool.checkIn(c);
    owner.pool.checkIn(b);
    EXPECT_EQ(a->cleaned + b->cleaned + c->cleaned, 3);
    EXPECT_EQ(owner.pool.checkOut(), b);
    EXPECT_EQ(owner.pool.checkOut(), c);
    EXPECT_EQ(owner.pool.checkOut(), a);
    // size counts elements in play too and never drops.
    EXPECT_EQ(owner.pool.size(), 3);
}

TEST(ObjectPool, SizeLimitsFollowEachOther) {
    Owner owner(1, 5);
    owner.pool.setMinSize(8);
    EXPECT_EQ(owner.pool.maxSize(), 8);
    owner.pool.setMaxSize(2);
    EXPECT_EQ(owner.pool.minSize(), 2);
    // Built with a minimum above the maximum: the later maximum wins and only that many are made.
    Owner inverted(6, 3);
    EXPECT_EQ(inverted.pool.minSize(), 3);
    EXPECT_EQ(inverted.made.size(), 3u);
}

TEST(ObjectPool, DisposedPoolMakesNothingMore) {
    Owner owner(1, 3);
    owner.pool.dispose();
    owner.pool.dispose();
    EXPECT_TRUE(owner.pool.disposed());
    EXPECT_EQ(owner.pool.length(), 0);
    EXPECT_EQ(owner.pool.checkOut(), nullptr);
    EXPECT_EQ(owner.made.size(), 1u);
}

// Display objects wait hidden while held, so that nothing drawing or reading the screen visits them; the one
// handed out shows, including one made on demand.
TEST(ObjectPool, HeldDisplayObjectsAreHiddenAndShowWhenHandedOut) {
    engine::Sprite parent;
    game::ObjectPool<engine::Sprite> pool([&] { return parent.addChild(std::make_unique<engine::Sprite>()); },
                                          {}, 1, 2);
    ASSERT_EQ(parent.numChildren(), 1);
    EXPECT_FALSE(parent.getChildAt(0)->visible());
    engine::Sprite* first = pool.checkOut();
    engine::Sprite* made = pool.checkOut();
    EXPECT_TRUE(first->visible());
    EXPECT_TRUE(made->visible());
    pool.checkIn(made);
    EXPECT_FALSE(made->visible());
    EXPECT_EQ(pool.checkOut(), made);
    EXPECT_TRUE(made->visible());
}

} // namespace
