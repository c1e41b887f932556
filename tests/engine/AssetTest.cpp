/*
 * Checks how images are looked up by name, first in one atlas and then through a manager that
 * pools atlases and single pictures. Both tests use the fixture's renderer and the same tiny.xml.
 * The manager test queues its entries, loads them in one call and only then searches them.
 */
#include <vector>

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/AssetManager.h"
#include "engine/TextureAtlas.h"

using namespace engine;

namespace {

class AssetTest : public RenderFixture {};

TEST_F(AssetTest, AtlasFindsRegionsAndOrdersPrefixMatchesIgnoringCase) {
    auto atlas = TextureAtlas::fromFiles(*renderer_, "", fixture("tiny.xml").string());
    // The prefix is matched with case, so "W" finds Walk_a alone; only the sorting ignores case.
    // By character code walk_C would come before walk_b.
    EXPECT_EQ(atlas->getNames("W"), (std::vector<std::string>{"Walk_a"}));
    EXPECT_EQ(atlas->getNames("walk"), (std::vector<std::string>{"walk_b", "walk_C"}));
    EXPECT_EQ(atlas->getNames(), (std::vector<std::string>{"Walk_a", "walk_b", "walk_C", "white"}));
    EXPECT_EQ(atlas->getTexture("missing"), nullptr);

    Texture* b = atlas->getTexture("walk_b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->region(), (Rectangle{2, 0, 2, 2}));
    Texture* white = atlas->getTexture("white");
    ASSERT_NE(white, nullptr);
    EXPECT_DOUBLE_EQ(white->width(), 4); // the trimmed frame's size
    EXPECT_EQ(white->sdlTexture(), atlas->texture().sdlTexture());

    EXPECT_THROW(TextureAtlas(Texture::empty(*renderer_, 1, 1), "<TextureAtlas><SubTexture"),
                 std::runtime_error);
}

TEST_F(AssetTest, ManagerReportsProgressToOneAndSearchesEverything) {
    AssetManager assets(*renderer_);
    assets.enqueueAtlas(fixture("tiny.png").string(), fixture("tiny.xml").string());
    assets.enqueueTexture("walk_0", fixture("tiny.png").string());
    assets.enqueueTexture("broken", fixture("nothing-here.png").string());
    std::vector<double> progress;
    // The result counts failed entries: the missing file gives 1 and does not keep the other two
    // from loading.
    EXPECT_EQ(assets.loadQueue([&](double ratio) { progress.push_back(ratio); }), 1);
    ASSERT_FALSE(progress.empty());
    EXPECT_DOUBLE_EQ(progress.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));

    EXPECT_NE(assets.getTexture("walk_0"), nullptr);
    EXPECT_NE(assets.getTexture("walk_C"), nullptr);
    EXPECT_EQ(assets.getTexture("broken"), nullptr);
    EXPECT_EQ(assets.getTextureNames("walk"), (std::vector<std::string>{"walk_0", "walk_b", "walk_C"}));
    EXPECT_EQ(assets.getTextures("walk").size(), 3U);

    std::vector<double> empty;
    // The first call used up the queue. Loading an empty one still reports 1.0, exactly once.
    assets.loadQueue([&](double ratio) { empty.push_back(ratio); });
    EXPECT_EQ(empty, (std::vector<double>{1.0}));
}

} // namespace
