/*
 * Steps movie clips through four frames by hand and checks the frame shown, the events sent and
 * the revision counters of the tree. SetUp builds the textures once for each test, and the clips
 * borrow them through raw pointers.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/MovieClip.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

using namespace engine;

namespace {

class MovieClipTest : public RenderFixture {
protected:
    void SetUp() override {
        // The base class makes the renderer that the textures below are created on, so it goes
        // first.
        RenderFixture::SetUp();
        for (int i = 0; i < 4; ++i) {
            // Each frame has its own width, 10 to 13, so a clip's width tells which frame it
            // shows.
            textures_.push_back(Texture::empty(*renderer_, 10 + i, 5));
            frames_.push_back(textures_.back().get());
        }
    }
    std::vector<std::unique_ptr<Texture>> textures_;
    std::vector<Texture*> frames_;
};

TEST_F(MovieClipTest, ANewTextureIsATreeChangeAndAClipsFramesAreNot) {
    Sprite root;
    auto* clip = root.addChild(std::make_unique<MovieClip>(frames_, 10));
    const std::uint64_t before = root.treeRevision();
    clip->advanceTime(0.25);
    clip->setCurrentFrame(1);
    ASSERT_EQ(clip->texture(), frames_[1]);
    EXPECT_EQ(root.treeRevision(), before);
    clip->setTexture(frames_[1]);
    EXPECT_EQ(root.treeRevision(), before) << "the same texture again";
    clip->setTexture(frames_[3]);
    EXPECT_EQ(root.treeRevision(), before + 1);
    EXPECT_EQ(root.shapeRevision(), 1u) << "a new texture changes no list of children";
}

TEST_F(MovieClipTest, StepsAtItsFrameRateAndReportsTheFrameSize) {
    MovieClip clip(frames_, 10);
    clip.advanceTime(0.09);
    EXPECT_EQ(clip.currentFrame(), 0);
    clip.advanceTime(0.02);
    EXPECT_EQ(clip.currentFrame(), 1);
    EXPECT_DOUBLE_EQ(clip.width(), 11);
    clip.advanceTime(0.3); // 0.41 s: wraps to frame 0
    EXPECT_EQ(clip.currentFrame(), 0);
    clip.pause();
    // Had the clip kept running, 1.41 s would be step 14, which wraps to frame 2.
    clip.advanceTime(1.0);
    EXPECT_EQ(clip.currentFrame(), 0);
}

TEST_F(MovieClipTest, ChangingFpsWhilePlayingKeepsTheFrame) {
    MovieClip clip(frames_, 10);
    clip.advanceTime(0.25); // frame 2, halfway into it
    ASSERT_EQ(clip.currentFrame(), 2);
    // The time has to be rescaled with the rate. Left at 0.25 s, it would be step 5 at 20 fps and
    // wrap to frame 1; halfway into frame 2 is now 0.125 s.
    clip.setFps(20);
    EXPECT_EQ(clip.currentFrame(), 2);
    clip.advanceTime(0.02); // half of a 0.05 s frame remained
    EXPECT_EQ(clip.currentFrame(), 2);
    clip.advanceTime(0.01);
    EXPECT_EQ(clip.currentFrame(), 3);
}

TEST_F(MovieClipTest, NonLoopingPassCompletesOnceOnTheLastFrame) {
    MovieClip clip(frames_, 10);
    clip.setLoop(false);
    int completes = 0;
    clip.addEventListener(Event::COMPLETE, [&](Event&) { ++completes; });
    // The whole pass lasts 0.4 s, so this stops just short of the end.
    clip.advanceTime(0.39);
    EXPECT_EQ(completes, 0);
    clip.advanceTime(0.02);
    EXPECT_EQ(completes, 1);
    clip.advanceTime(1.0);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(clip.currentFrame(), 3);
    EXPECT_FALSE(clip.isPlaying());
    clip.play(); // starts over
    EXPECT_EQ(clip.currentFrame(), 0);
    clip.stop();
    EXPECT_FALSE(clip.isPlaying());

    EXPECT_THROW(MovieClip({}, 10), std::invalid_argument);
}

} // namespace
