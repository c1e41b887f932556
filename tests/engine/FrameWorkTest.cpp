// The work a frame leaves out must not show: a picture drawn as its spans, and a clear that fills only what
// the first copies leave uncovered, give the very pixels of the plain way.

#include <cstring>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/AlphaSpans.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/Stage.h"
#include "engine/Texture.h"

using namespace engine;

namespace {

class FrameWorkTest : public RenderFixture {
protected:
    // Saves `surface` (freed) as a PNG in the test's temporary directory.
    static std::string savePng(SDL_Surface* surface, const char* name) {
        const auto path = std::filesystem::path(::testing::TempDir()) / name;
        EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0);
        SDL_FreeSurface(surface);
        return path.string();
    }

    // 128 x 72: clear on the left, opaque red in the middle, half-transparent green on the right, and a
    // band of rising alpha across the bottom rows.
    static std::string cloudPicture() {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 128, 72, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < s->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x) {
                if (y >= 64) {
                    row[x] = SDL_MapRGBA(s->format, 200, 200, 255, static_cast<Uint8>(x * 2));
                } else if (x < 32) {
                    row[x] = 0;
                } else if (x < 96) {
                    row[x] = SDL_MapRGBA(s->format, 255, 0, 0, 255);
                } else {
                    row[x] = SDL_MapRGBA(s->format, 0, 255, 0, 128);
                }
            }
        }
        return savePng(s, "cloud.png");
    }

    static std::string opaquePicture(int w, int h, const char* name) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 255, 0));
        return savePng(s, name);
    }

    [[nodiscard]] std::string frameBytes() const {
        return {static_cast<const char*>(frame_->pixels),
                static_cast<std::size_t>(frame_->pitch) * frame_->h};
    }

    // Leaves pixels in the target that no frame drew, as a window's previous frame would.
    void dirtyTarget() {
        SDL_SetRenderDrawColor(sdl_, 255, 0, 255, 255);
        SDL_RenderClear(sdl_);
    }
};

TEST_F(FrameWorkTest, SpansHoldEveryShownPixelOnceAndOpaqueOnesHoldNothingElse) {
    SDL_Surface* loaded = IMG_Load(cloudPicture().c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    const auto spans = alphaSpans(s);
    std::vector<int> cover(static_cast<std::size_t>(s->w * s->h), 0);
    bool anyOpaque = false;
    bool anyPartly = false;
    bool opaqueFirst = true;
    for (const AlphaSpan& span : spans) {
        opaqueFirst = opaqueFirst && !(span.opaque && anyPartly);
        (span.opaque ? anyOpaque : anyPartly) = true;
        for (int y = span.y; y < span.y + span.h; ++y) {
            for (int x = span.x; x < span.x + span.w; ++x) {
                ++cover[static_cast<std::size_t>(y * s->w + x)];
                const Uint32 p = static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x];
                if (span.opaque) {
                    EXPECT_EQ(p & s->format->Amask, s->format->Amask) << x << "," << y;
                }
            }
        }
    }
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            const Uint32 p = static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x];
            const int times = cover[static_cast<std::size_t>(y * s->w + x)];
            EXPECT_LE(times, 1) << x << "," << y;
            if ((p & s->format->Amask) != 0) {
                EXPECT_EQ(times, 1) << x << "," << y;
            }
        }
    }
    EXPECT_TRUE(anyOpaque);
    EXPECT_TRUE(anyPartly);
    EXPECT_TRUE(opaqueFirst);
    SDL_FreeSurface(s);
}

TEST_F(FrameWorkTest, PictureDrawnAsItsSpansLeavesThePixelsOfTheWholeBlend) {
    auto cloud = Texture::fromFileResized(*renderer_, cloudPicture(), 1, 1, 1, 1);
    ASSERT_FALSE(cloud->spans().empty());
    ASSERT_FALSE(cloud->frame().has_value());
    // Over a background of two colours, at whole pixels and partly off the screen.
    for (const auto& [x, y] : {std::pair{0, 4}, std::pair{-40, -30}, std::pair{-70, 10}, std::pair{30, -6}}) {
        Stage stage(WIDTH, HEIGHT);
        stage.setColor(0x203040);
        auto* quad = stage.addChild(std::make_unique<Quad>(30, 48, 0xFFFF00));
        quad->setX(10);
        stage.addChild(std::make_unique<Image>(cloud.get()))->setPosition(x, y);
        renderer_->render(stage);
        readBack();
        const std::string spans = frameBytes();

        stage.removeChildAt(1);
        renderer_->render(stage);
        const SDL_Rect dst{x, y, 128, 72};
        SDL_SetTextureBlendMode(cloud->sdlTexture(), SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(sdl_, cloud->sdlTexture(), nullptr, &dst);
        readBack();
        EXPECT_TRUE(spans == frameBytes()) << "at " << x << "," << y;
    }
}

TEST_F(FrameWorkTest, ClearFillsWhatTheFirstCopiesLeaveUncovered) {
    auto left = Texture::fromFileResized(*renderer_, opaquePicture(32, 48, "left.png"), 1, 1, 1, 1);
    auto corner = Texture::fromFileResized(*renderer_, opaquePicture(16, 24, "corner.png"), 1, 1, 1, 1);
    ASSERT_TRUE(left->isOpaque());
    constexpr std::uint32_t BLUE = 0x0000FFFF;
    constexpr std::uint32_t GREEN = 0x00FF00FF;
    struct Case {
        const char* what;
        bool blendedQuadFirst;
        double cornerX;
    };
    // With the corner at x 32 the right 16 columns and the lower part below it are the clear's; with it
    // half a pixel over, it is not a whole-pixel copy and the clear goes first.
    for (const Case& c : {Case{"copies first", false, 32}, Case{"a blended quad first", true, 32},
                          Case{"a copy off whole pixels", false, 32.5}}) {
        Stage stage(WIDTH, HEIGHT);
        stage.setColor(0x0000FF);
        if (c.blendedQuadFirst) {
            stage.addChild(std::make_unique<Quad>(2, 2, 0xFFFFFF))->setAlpha(0.5);
        }
        stage.addChild(std::make_unique<Image>(left.get()));
        stage.addChild(std::make_unique<Image>(corner.get()))->setX(c.cornerX);
        dirtyTarget();
        renderer_->render(stage);
        readBack();
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pixel(0, 0), GREEN);
        EXPECT_EQ(pixel(31, 47), GREEN);
        EXPECT_EQ(pixel(33, 0), GREEN);
        EXPECT_EQ(pixel(40, 30), BLUE);
        EXPECT_EQ(pixel(63, 0), BLUE);
        EXPECT_EQ(pixel(63, 47), BLUE);
    }
    // Copies that cover the whole screen leave nothing of the clear.
    auto whole = Texture::fromFileResized(*renderer_, opaquePicture(32, 48, "half.png"), 1, 1, 1, 1);
    Stage stage(WIDTH, HEIGHT);
    stage.setColor(0x0000FF);
    stage.addChild(std::make_unique<Image>(whole.get()));
    stage.addChild(std::make_unique<Image>(whole.get()))->setX(32);
    dirtyTarget();
    renderer_->render(stage);
    readBack();
    for (int x = 0; x < WIDTH; x += 7) {
        EXPECT_EQ(pixel(x, 47), GREEN) << x;
    }
}

TEST_F(FrameWorkTest, PictureStretchedEveryFrameKeepsTheSizeOfTheOneMadeAtLoad) {
    // tiny.png: 8 x 4 pixels; twice as high and at 3 pixels a unit: 8 x 8 units.
    auto made = Texture::fromFileResized(*renderer_, fixture("tiny.png").string(), 1, 1, 2, 3);
    renderer_->setStretchEveryFrame(true);
    auto stretched = Texture::fromFileResized(*renderer_, fixture("tiny.png").string(), 1, 1, 2, 3);
    renderer_->setStretchEveryFrame(false);
    EXPECT_DOUBLE_EQ(stretched->width(), made->width());
    EXPECT_DOUBLE_EQ(stretched->height(), made->height());
    EXPECT_EQ(stretched->region().width, 8);
    EXPECT_EQ(stretched->region().height, 4);
    // Drawn at 3 window pixels a unit, both cover the picture's upper half: 24 pixels across, 12 down (and a
    // row or two of the filter's spread below).
    for (const Texture* texture : {made.get(), stretched.get()}) {
        Stage stage(WIDTH, HEIGHT);
        stage.addChild(std::make_unique<Image>(const_cast<Texture*>(texture)))->setScale(3);
        renderer_->render(stage);
        readBack();
        const auto lit = [&](int x, int y) {
            return (pixel(x, y) & 0xFFFFFF00) != 0;
        };
        EXPECT_TRUE(lit(0, 0) && lit(23, 0) && lit(0, 11) && lit(23, 11));
        EXPECT_FALSE(lit(24, 0) || lit(0, 20) || lit(23, 23));
    }
}

} // namespace

// A dimmed screen large enough to be drawn as a veil, under panels whose solid middles are copied first and
// leave holes in it.
class VeilHolesTest : public FrameWorkTest {
protected:
    static constexpr int W = 256;
    static constexpr int H = 160;
    VeilHolesTest() {
        width_ = W;
        height_ = H;
    }

    // A solid panel with a translucent frame two pixels wide: its middle is copied, its frame blended.
    std::unique_ptr<Texture> panel(int w, int h) {
        std::vector<std::uint32_t> argb(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const bool frame = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
                argb[static_cast<std::size_t>(y) * w + x] =
                    frame ? 0x80FFFFFF : 0xFF000000u | (x * 3 << 8 | y);
            }
        }
        return Texture::fromPixels(*renderer_, w, h, argb.data());
    }

    // What lies under the veil: two colours, so that a veil missing somewhere shows.
    static void background(Stage& stage) {
        stage.setColor(0x205080);
        stage.addChild(std::make_unique<Quad>(W / 2, H, 0xE0A020));
    }
};

TEST_F(VeilHolesTest, VeilAroundTheSolidCopiesAfterItLeavesThePixelsOfTheWholeVeil) {
    auto big = panel(150, 100);
    auto small = panel(40, 40);
    ASSERT_FALSE(big->spans().empty());
    struct Case {
        const char* what;
        double bigX, bigY, smallX, smallY;
        bool blendedBetween;
    };
    for (const Case& c :
         {Case{"one panel", 50, 30, -500, 0, false}, Case{"two panels", 50, 30, 200, 100, false},
          Case{"panels off the edges", -60, -40, 230, 140, false},
          Case{"a blended quad between", 50, 30, 200, 100, true}}) {
        SCOPED_TRACE(c.what);
        // The veil, then the panels; a small translucent quad first when asked, which must see the veil.
        Stage stage(W, H);
        background(stage);
        stage.addChild(std::make_unique<Quad>(W + 2, H + 2, 0x102030))->setAlpha(0.6);
        stage.getChildAt(1)->setPosition(-1, -1);
        if (c.blendedBetween) {
            stage.addChild(std::make_unique<Quad>(20, 20, 0xFFFFFF))->setAlpha(0.5);
        }
        stage.addChild(std::make_unique<Image>(big.get()))->setPosition(c.bigX, c.bigY);
        stage.addChild(std::make_unique<Image>(small.get()))->setPosition(c.smallX, c.smallY);
        renderer_->render(stage);
        readBack();
        const std::string holes = frameBytes();

        // The same with the veil blended whole before the panels are drawn.
        while (stage.numChildren() > 2) {
            stage.removeChildAt(2);
        }
        renderer_->render(stage);
        if (c.blendedBetween) {
            SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(sdl_, 255, 255, 255, 128);
            const SDL_Rect quad{0, 0, 20, 20};
            SDL_RenderFillRect(sdl_, &quad);
        }
        for (const auto& [texture, x, y] :
             {std::tuple{big.get(), c.bigX, c.bigY}, std::tuple{small.get(), c.smallX, c.smallY}}) {
            SDL_SetTextureBlendMode(texture->sdlTexture(), SDL_BLENDMODE_BLEND);
            SDL_SetTextureAlphaMod(texture->sdlTexture(), 255);
            const SDL_Rect dst{static_cast<int>(x), static_cast<int>(y), static_cast<int>(texture->width()),
                               static_cast<int>(texture->height())};
            SDL_RenderCopy(sdl_, texture->sdlTexture(), nullptr, &dst);
        }
        readBack();
        EXPECT_TRUE(holes == frameBytes());
        // And the veil is there: the background's left half, dimmed, between the panels.
        EXPECT_NE(pixel(W / 2 - 2, 2), 0xE0A020FFu);
    }
}

// A picture with soft edges, turned and stretched, drawn frame after frame.
class StillCopiesTest : public FrameWorkTest {
protected:
    StillCopiesTest() {
        width_ = 160;
        height_ = 120;
    }

    std::unique_ptr<Texture> picture() {
        constexpr int W = 48;
        constexpr int H = 32;
        std::vector<std::uint32_t> argb(static_cast<std::size_t>(W) * H);
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                const std::uint32_t alpha = x < 4 || y < 4 ? 60U * std::min(x, y) : 255U;
                argb[static_cast<std::size_t>(y) * W + x] = alpha << 24 | (x * 5) << 16 | (y * 7) << 8 | 0x40;
            }
        }
        return Texture::fromPixels(*renderer_, W, H, argb.data());
    }

    // Renders the stage and returns its pixels.
    std::string frame(Stage& stage) {
        renderer_->render(stage);
        readBack();
        return frameBytes();
    }

    // The largest difference of a colour channel between two frames.
    static int maxDifference(const std::string& a, const std::string& b) {
        int most = a.size() == b.size() ? 0 : 255;
        for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
            most =
                std::max(most, std::abs(static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i])));
        }
        return most;
    }
};

TEST_F(StillCopiesTest, PictureHeldStillIsDrawnFromItsCopyWithTheSamePixels) {
    auto texture = picture();
    struct Case {
        const char* what;
        double rotation, scale, alpha;
        // A turned copy holds the very pixels SDL turns; a stretched one may differ by a level or two of a
        // channel, as SDL starts a stretch drawn straight onto the screen a fraction of a pixel elsewhere.
        int tolerance;
    };
    for (const Case& c :
         {Case{"turned", 0.4, 1.0, 1.0, 0}, Case{"turned and flipped", -2.5, -1.0, 1.0, 0},
          Case{"stretched", 0.0, 1.6, 1.0, 2}, Case{"turned, stretched, half seen", 0.9, 1.3, 0.5, 0}}) {
        SCOPED_TRACE(c.what);
        Stage stage(160, 120);
        stage.setColor(0x305070);
        auto* image = stage.addChild(std::make_unique<Image>(texture.get()));
        image->setPosition(60.3, 40.6);
        image->setRotation(c.rotation);
        image->setScaleX(std::abs(c.scale));
        image->setScaleY(c.scale);
        image->setAlpha(c.alpha);
        const std::string drawn = frame(stage);
        EXPECT_EQ(renderer_->stillCopyCount(), 0);
        // The second frame in a row makes the copy; later ones draw it.
        for (int again = 0; again < 2; ++again) {
            EXPECT_LE(maxDifference(frame(stage), drawn), c.tolerance) << again;
            EXPECT_EQ(renderer_->stillCopyCount(), 1);
        }
        // Moved by whole pixels, the same copy lands there.
        image->setX(image->x() - 50);
        image->setY(image->y() - 47);
        const std::string moved = frame(stage);
        EXPECT_EQ(renderer_->stillCopyCount(), 1);
        renderer_->setStillCopies(false);
        EXPECT_LE(maxDifference(frame(stage), moved), c.tolerance);
        renderer_->setStillCopies(true);
    }
}

TEST_F(StillCopiesTest, PictureTurningFromFrameToFrameIsNeverCopied) {
    auto texture = picture();
    Stage stage(160, 120);
    auto* image = stage.addChild(std::make_unique<Image>(texture.get()));
    image->setPosition(60, 40);
    for (int i = 0; i < 5; ++i) {
        image->setRotation(0.1 * (i + 1));
        renderer_->render(stage);
        EXPECT_EQ(renderer_->stillCopyCount(), 0) << i;
    }
}

// What a solid copy later in the frame covers is not drawn under it, and the frame is the same.
TEST_F(VeilHolesTest, WhatALaterSolidCopyCoversIsLeftOutAndTheFrameIsTheSame) {
    // Its solid middle spans 32 to 160 across and 32 to 128 down.
    auto big = panel(180, 130);
    auto small = panel(40, 40);
    struct Case {
        const char* what;
        double bigX, bigY;
        bool veil;
    };
    for (const Case& c : {Case{"panel", 50, 30, false}, Case{"panel on a veil", 50, 30, true},
                          Case{"panel off the edges", -40, -30, true}}) {
        SCOPED_TRACE(c.what);
        Stage stage(W, H);
        background(stage);
        // Under the panel: a picture wholly, one in part, one turned, one stretched.
        stage.addChild(std::make_unique<Image>(small.get()))->setPosition(c.bigX + 40, c.bigY + 40);
        stage.addChild(std::make_unique<Image>(small.get()))->setPosition(c.bigX - 20, c.bigY + 50);
        auto* turned = stage.addChild(std::make_unique<Image>(small.get()));
        turned->setPosition(c.bigX + 80, c.bigY + 50);
        turned->setRotation(0.3);
        stage.addChild(std::make_unique<Image>(small.get()))->setPosition(c.bigX + 100, c.bigY + 80);
        stage.getChildAt(stage.numChildren() - 1)->setScaleX(1.25);
        if (c.veil) {
            stage.addChild(std::make_unique<Quad>(W + 2, H + 2, 0x102030))->setAlpha(0.6);
            // Blended between the veil and the panel, so that the veil is drawn before the panel.
            stage.addChild(std::make_unique<Quad>(20, 20, 0xFFFFFF))->setAlpha(0.5);
        }
        stage.addChild(std::make_unique<Image>(big.get()))->setPosition(c.bigX, c.bigY);
        // On the panel, as its text would be.
        stage.addChild(std::make_unique<Image>(small.get()))->setPosition(c.bigX + 10, c.bigY + 10);

        dirtyTarget();
        renderer_->render(stage);
        readBack();
        const std::string leftOut = frameBytes();
        EXPECT_GE(renderer_->coveredCount(), 3);

        renderer_->setOcclusion(false);
        dirtyTarget();
        renderer_->render(stage);
        readBack();
        renderer_->setOcclusion(true);
        EXPECT_EQ(renderer_->coveredCount(), 0);
        EXPECT_TRUE(leftOut == frameBytes());
    }
}

// A second veil over the first (an advertisement over the game over), the same as in the frame before, is
// blended once with it where nothing is drawn between them.
TEST_F(VeilHolesTest, TwoVeilsHeldStillAreBlendedOnceWhereNothingLiesBetween) {
    auto big = panel(150, 100);
    Stage stage(W, H);
    background(stage);
    stage.addChild(std::make_unique<Quad>(W + 2, H + 2, 0x102030))->setAlpha(0.55);
    stage.getChildAt(stage.numChildren() - 1)->setPosition(-1, -1);
    // Between the veils: a panel and a translucent quad on its edge.
    stage.addChild(std::make_unique<Image>(big.get()))->setPosition(50, 30);
    stage.addChild(std::make_unique<Quad>(30, 20, 0xFFFFFF))->setPosition(40, 25);
    stage.getChildAt(stage.numChildren() - 1)->setAlpha(0.5);
    auto* second = stage.addChild(std::make_unique<Quad>(W + 2, H + 2, 0xE0C080));
    second->setPosition(-1, -1);
    second->setAlpha(0.35);

    const auto frame = [&] {
        renderer_->render(stage);
        readBack();
        return frameBytes();
    };
    renderer_->setOcclusion(false);
    const std::string inTurn = frame();
    renderer_->setOcclusion(true);
    frame();
    EXPECT_EQ(renderer_->mergedVeilCount(), 0);
    const std::string merged = frame();
    EXPECT_EQ(renderer_->mergedVeilCount(), 1);
    int most = 0;
    for (std::size_t i = 0; i < merged.size(); ++i) {
        most = std::max(
            most, std::abs(static_cast<unsigned char>(merged[i]) - static_cast<unsigned char>(inTurn[i])));
    }
    EXPECT_LE(most, 2);
    // Where something lies between them, each veil is blended in turn: the very pixels.
    const auto at = [](const std::string& bytes, int x, int y) {
        return bytes.substr((y * W + x) * 4, 4);
    };
    EXPECT_EQ(at(merged, 45, 28), at(inTurn, 45, 28));
    EXPECT_EQ(at(merged, 100, 80), at(inTurn, 100, 80));
    // A veil changing from frame to frame is not merged.
    second->setAlpha(0.3);
    frame();
    EXPECT_EQ(renderer_->mergedVeilCount(), 0);
}

// A screen held still under a veil (a pause) is drawn from the picture of what the veil left, and whatever
// changes, under the veil or over it, is drawn as it would be.
TEST_F(VeilHolesTest, FrameHeldStillUnderItsVeilIsCopiedAndAChangeShows) {
    auto big = panel(150, 100);
    auto small = panel(40, 40);
    Stage stage(W, H);
    background(stage);
    auto* under = stage.addChild(std::make_unique<Image>(small.get()));
    under->setPosition(20, 30);
    under->setRotation(0.2);
    stage.addChild(std::make_unique<Quad>(W + 2, H + 2, 0x102030))->setAlpha(0.6);
    auto* panelOver = stage.addChild(std::make_unique<Image>(big.get()));
    panelOver->setPosition(50, 30);

    const auto frame = [&] {
        renderer_->render(stage);
        readBack();
        return frameBytes();
    };
    // The reference: every frame drawn in full.
    const auto drawnInFull = [&] {
        renderer_->setStillCopies(false);
        const std::string bytes = frame();
        renderer_->setStillCopies(true);
        return bytes;
    };
    const std::string still = drawnInFull();
    for (int i = 0; i < 4; ++i) {
        dirtyTarget();
        EXPECT_TRUE(frame() == still) << i;
        // The first frame like the one before keeps the picture; the next ones copy it.
        EXPECT_EQ(renderer_->drewHeld(), i > 0) << i;
    }
    // The panel over the veil moves: what it covered shows, veiled.
    panelOver->setPosition(90, 50);
    const std::string moved = drawnInFull();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(frame() == moved) << i;
    }
    // What lies under the veil moves.
    under->setX(70);
    const std::string movedUnder = drawnInFull();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(frame() == movedUnder) << i;
        EXPECT_EQ(renderer_->drewHeld(), i > 0) << i;
    }
    EXPECT_FALSE(moved == movedUnder);
}

// A large picture blended over a still backdrop (a glow) ends the held draws as a veil does: later frames
// copy what it left, and the frame is the same; a change under it shows.
TEST_F(FrameWorkTest, GlowHeldStillOverItsBackdropIsCopiedAndAChangeShows) {
    width_ = 640;
    height_ = 600;
    TearDown();
    SetUp();
    constexpr int SIDE = 560;
    std::vector<std::uint32_t> glow(static_cast<std::size_t>(SIDE) * SIDE);
    for (int y = 0; y < SIDE; ++y) {
        for (int x = 0; x < SIDE; ++x) {
            const std::uint32_t alpha = static_cast<std::uint32_t>((x + y) * 255 / (2 * SIDE));
            glow[static_cast<std::size_t>(y) * SIDE + x] = alpha << 24 | 0xFFE0A0U;
        }
    }
    auto glowTexture = Texture::fromPixels(*renderer_, SIDE, SIDE, glow.data());
    auto backdrop = Texture::fromFile(*renderer_, opaquePicture(640, 600, "backdrop.png"));
    const std::vector<std::uint32_t> red(20 * 20, 0xFFFF0000U);
    auto mark = Texture::fromPixels(*renderer_, 20, 20, red.data());
    Stage stage(640, 600);
    stage.addChild(std::make_unique<Image>(backdrop.get()));
    auto* under = stage.addChild(std::make_unique<Image>(mark.get()));
    under->setPosition(100, 100);
    stage.addChild(std::make_unique<Image>(glowTexture.get()))->setPosition(40, 20);
    auto* over = stage.addChild(std::make_unique<Image>(mark.get()));
    over->setPosition(300, 300);

    const auto frame = [&] {
        renderer_->render(stage);
        readBack();
        return frameBytes();
    };
    const auto drawnInFull = [&] {
        renderer_->setStillCopies(false);
        const std::string bytes = frame();
        renderer_->setStillCopies(true);
        return bytes;
    };
    const std::string still = drawnInFull();
    for (int i = 0; i < 3; ++i) {
        dirtyTarget();
        EXPECT_TRUE(frame() == still) << i;
        EXPECT_EQ(renderer_->drewHeld(), i > 0) << i;
    }
    // What is drawn over the glow moves: still held.
    over->setPosition(200, 350);
    const std::string movedOver = drawnInFull();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(frame() == movedOver) << i;
        EXPECT_TRUE(renderer_->drewHeld()) << i;
    }
    // What lies under it moves: drawn again, then held anew.
    under->setPosition(150, 400);
    const std::string movedUnder = drawnInFull();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(frame() == movedUnder) << i;
        EXPECT_EQ(renderer_->drewHeld(), i > 0) << i;
    }
    EXPECT_FALSE(movedOver == movedUnder);
}
