// A picture turned by our own loop looks as SDL's own turned copy of it: the very same frame, at any angle,
// flipped, stretched, tinted, half seen, partly off the screen.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/Image.h"
#include "engine/Stage.h"
#include "engine/Texture.h"

using namespace engine;

namespace {

// The size is set in the constructor, so it stands before SetUp runs, and the tests build their
// stages from the same two values.
class TurnedPicturesTest : public RenderFixture {
protected:
    TurnedPicturesTest() {
        width_ = 200;
        height_ = 150;
    }

    // SDL hints hold for the whole process, so this one is cleared lest later tests inherit it.
    ~TurnedPicturesTest() override { SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, nullptr); }

    void SetUp() override {
        // As the game makes its textures: smoothed when scaled or turned.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        // SDL reads the scale quality when a texture is created, so the hint has to stand before
        // any texture is made.
        RenderFixture::SetUp();
        // Each frame turned anew, as in flight.
        renderer_->setStillCopies(false);
    }

    // A hero-like picture: colours changing across it, a soft edge of rising alpha, a clear margin and a
    // hole.
    std::unique_ptr<Texture> picture(int w, int h) {
        std::vector<std::uint32_t> argb(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Distance in pixels to the nearest border, 0 on the border itself.
                const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
                // The two outer rings are clear, the next six rise from 36 to 216 in steps of 36,
                // and the rest is solid. At x 3, y 20 of a 64 by 48 picture the edge is 3, so
                // alpha is 72.
                std::uint32_t alpha = edge < 2   ? 0U
                                      : edge < 8 ? 36U * static_cast<std::uint32_t>(edge - 1)
                                                 : 255U;
                // The hole is 9 pixels wide and 7 high around the middle.
                if (std::abs(x - w / 2) < 5 && std::abs(y - h / 2) < 4) {
                    alpha = 0;
                }
                // Red grows to the right, green downwards, and blue changes in checks of 8 pixels,
                // so a shifted or mirrored copy gives other bytes. At x 16, y 12 of a 64 by 48
                // picture this makes 0xFF3F3F20.
                argb[static_cast<std::size_t>(y) * w + x] =
                    alpha << 24 | static_cast<std::uint32_t>(x * 255 / w) << 16 |
                    static_cast<std::uint32_t>(y * 255 / h) << 8 | ((x / 8 + y / 8) % 2 == 0 ? 0xE0U : 0x20U);
            }
        }
        return Texture::fromPixels(*renderer_, w, h, argb.data());
    }

    // Returns a copy of the pixel bytes, so one frame can be kept while the next is drawn. The
    // length is passed along because the bytes may hold zeros.
    std::string frame(Stage& stage) {
        renderer_->render(stage);
        readBack();
        return {static_cast<const char*>(frame_->pixels),
                static_cast<std::size_t>(frame_->pitch) * frame_->h};
    }

    // Frames of unequal size start at 255, the largest difference a byte can have, so they never
    // pass as equal. The casts keep 0xFF and 0x01 254 apart where char is signed.
    static int maxDifference(const std::string& a, const std::string& b) {
        int most = a.size() == b.size() ? 0 : 255;
        for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
            most =
                std::max(most, std::abs(static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i])));
        }
        return most;
    }

    // Counts bytes, not pixels: one changed pixel can add several.
    static std::size_t differing(const std::string& a, const std::string& b) {
        std::size_t n = 0;
        for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
            n += a[i] != b[i] ? 1 : 0;
        }
        return n;
    }
};

TEST_F(TurnedPicturesTest, TurnedByOurLoopLooksAsSdlsOwnTurnedCopy) {
    auto texture = picture(64, 48);
    struct Case {
        const char* what;
        double degrees, scaleX, scaleY, x, y, alpha;
        std::uint32_t tint;
    };
    for (const Case& c : {Case{"a slight tilt", 3.7, 1, 1, 70.3, 40.6, 1, 0xFFFFFF},
                          Case{"tilted the other way", -17.25, 1, 1, 90, 30, 1, 0xFFFFFF},
                          Case{"at the steering's limit", 30, 1, 1, 60.5, 50.25, 1, 0xFFFFFF},
                          Case{"a quarter turn", 90, 1, 1, 120, 20, 1, 0xFFFFFF},
                          Case{"upside down and more", 181.5, 1, 1, 140, 110, 1, 0xFFFFFF},
                          Case{"flipped", 12, 1, -1, 80, 100, 1, 0xFFFFFF},
                          Case{"stretched", -8, 1.6, 1.3, 40, 30, 1, 0xFFFFFF},
                          Case{"shrunk as a particle", 40, 0.2, 0.2, 20, 20, 1, 0xFFFFFF},
                          Case{"tinted and half seen", 25, 1, 1, 100, 60, 0.5, 0xFF8040},
                          Case{"partly off the screen", -33, 1.2, 1.2, -20, 120, 1, 0xFFFFFF}}) {
        SCOPED_TRACE(c.what);
        Stage stage(width_, height_);
        stage.setColor(0x305070);
        auto* image = stage.addChild(std::make_unique<Image>(texture.get()));
        image->setPosition(c.x, c.y);
        image->setRotation(c.degrees * 3.14159265358979323846 / 180.0);
        image->setScaleX(c.scaleX);
        image->setScaleY(c.scaleY);
        image->setAlpha(c.alpha);
        image->setColor(c.tint);
        const std::string ours = frame(stage);
        // Shows that the first frame really went through our loop; otherwise SDL's copy might be
        // compared with itself.
        EXPECT_EQ(renderer_->turnedCount(), 1);
        // Only this switch differs between the two frames, and it is set back for the next case.
        renderer_->setOwnTurns(false);
        const std::string sdls = frame(stage);
        renderer_->setOwnTurns(true);
        const std::string background = [&] {
            image->setVisible(false);
            return frame(stage);
        }();
        // The picture shows, and shows the same.
        EXPECT_GT(differing(sdls, background), 100U);
        EXPECT_EQ(maxDifference(ours, sdls), 0);
    }
}

TEST_F(TurnedPicturesTest, UprightCopiesStayWithinTheirBoundAndGoWithTheirTexture) {
    Stage stage(width_, height_);
    std::vector<std::unique_ptr<Texture>> textures;
    for (int i = 0; i < 60; ++i) {
        textures.push_back(picture(16 + i % 5, 12));
        // Leaves a single picture on the stage, hence the count of one turned picture per frame.
        stage.removeChildren();
        auto* image = stage.addChild(std::make_unique<Image>(textures.back().get()));
        image->setPosition(50, 50);
        image->setRotation(0.3 + 0.01 * i);
        renderer_->render(stage);
        EXPECT_EQ(renderer_->turnedCount(), 1);
    }
    // All 60 textures are still alive in the vector, so the count stops at 48 because of the bound
    // and not because textures went away.
    EXPECT_EQ(renderer_->turnedUprightCount(), 48U);
    // The images were built on raw texture pointers, so they go before the textures do.
    stage.removeChildren();
    textures.clear();
    EXPECT_EQ(renderer_->turnedUprightCount(), 0U);
}

} // namespace
