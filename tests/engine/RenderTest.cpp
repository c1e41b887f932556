/*
 * Draws small scenes with the software renderer and checks pixels, sizes and counters against
 * values worked out from the scene. A typical test fills a Stage, calls render, which draws it and
 * reads the frame back, and then asks pixel about points just inside and just outside a shape. The
 * checks therefore see the last render, not later changes to the stage. Settings made on renderer_
 * carry over from one render to the next within a test, so a test that needs the old ones puts
 * them back.
 */
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/Image.h"
#include "engine/ParticleSystem.h"
#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "engine/TextureAtlas.h"
#include "engine/ui/ProgressBar.h"

using namespace engine;

namespace {

// These are in the 0xRRGGBBAA order that pixel returns. Quads take 0xRRGGBB, and the pixel arrays
// given to fromPixels are 0xAARRGGBB, so the same red is written in three ways in these tests.
constexpr std::uint32_t BLACK = 0x000000FF;
constexpr std::uint32_t RED = 0xFF0000FF;
constexpr std::uint32_t GREEN = 0x00FF00FF;
constexpr std::uint32_t WHITE = 0xFFFFFFFF;
constexpr std::uint32_t YELLOW = 0xFFFF00FF;

// Compares byte by byte, because a difference of one in a channel can change many bits of the
// whole number: 0x7F and 0x80 share none. A difference equal to the tolerance still passes.
bool near(std::uint32_t actual, std::uint32_t expected, int tolerance = 1) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) {
            return false;
        }
    }
    return true;
}

class RenderTest : public RenderFixture {
protected:
    void render(Stage& stage) {
        renderer_->render(stage);
        readBack();
    }
};

TEST_F(RenderTest, QuadsAndImagesLandOnTheExpectedPixels) {
    auto atlas = TextureAtlas::fromFiles(*renderer_, "", fixture("tiny.xml").string());
    Stage stage(WIDTH, HEIGHT);
    auto* red = stage.addChild(std::make_unique<Quad>(10, 10, 0xFF0000));
    red->setPosition(2, 2);
    auto* blue = stage.addChild(std::make_unique<Quad>(10, 10, 0x0000FF));
    blue->setPosition(20, 2);
    blue->setAlpha(0.5);
    auto* green = stage.addChild(std::make_unique<Image>(atlas->getTexture("walk_b")));
    green->setPivotX(1);
    // The pivot is in the picture's own units, so at scale 4 it lies 4 pixels in from the edges.
    // It stays at (40, 10) whatever the turn, which is why that pixel is green and (45, 10), 5
    // pixels to the side, is not.
    green->setPivotY(1);
    green->setScale(4);
    green->setRotation(std::numbers::pi / 2);
    green->setPosition(40, 10);
    auto* trimmed = stage.addChild(std::make_unique<Image>(atlas->getTexture("white")));
    trimmed->setPosition(2, 30);
    trimmed->setScale(2);
    auto* turned = stage.addChild(std::make_unique<Quad>(10, 10, 0xFFFF00));
    turned->setPivotX(5);
    turned->setPivotY(5);
    // Turned by an eighth, the square reaches half its diagonal, about 7.07 pixels, from its
    // centre at (30, 35). Its top corner comes up to about y = 27.9 and so covers the pixel at 28.
    turned->setRotation(std::numbers::pi / 4);
    turned->setPosition(30, 35);
    auto* hidden = stage.addChild(std::make_unique<Sprite>());
    // Big enough to cover the stage: if the invisible parent let it through, the pixels expected
    // to be black would turn white.
    hidden->addChild(std::make_unique<Quad>(WIDTH, HEIGHT, 0xFFFFFF));
    hidden->setVisible(false);
    auto* offScreen = stage.addChild(std::make_unique<Quad>(10, 10, 0xFFFFFF));
    offScreen->setX(500);

    render(stage);
    EXPECT_EQ(pixel(5, 5), RED);
    EXPECT_EQ(pixel(1, 1), BLACK);
    // Half of 255 is 127.5, so blending may give 0x7F or 0x80; the compare allows for either.
    EXPECT_TRUE(near(pixel(25, 5), 0x000080FF)) << std::hex << pixel(25, 5);
    EXPECT_EQ(pixel(40, 10), GREEN);
    EXPECT_EQ(pixel(37, 7), GREEN);
    EXPECT_EQ(pixel(45, 10), BLACK);
    EXPECT_EQ(pixel(4, 32), WHITE); // the trimmed content sits one frame pixel (two scaled) in
    EXPECT_EQ(pixel(7, 35), WHITE);
    EXPECT_EQ(pixel(3, 31), BLACK);
    EXPECT_EQ(pixel(30, 35), YELLOW);
    EXPECT_EQ(pixel(25, 30), BLACK);  // inside the unturned square, outside the diamond
    EXPECT_EQ(pixel(30, 28), YELLOW); // outside the unturned square, inside the diamond
    // Red, blue, green, trimmed and turned are one draw each. The hidden quad and the one at x =
    // 500 must not reach the renderer at all.
    EXPECT_EQ(renderer_->drawCount(), 5);

    // After a device reset every texture is rebuilt and the frame looks the same.
    renderer_->recreateTextures();
    render(stage);
    EXPECT_EQ(pixel(40, 10), GREEN);
    EXPECT_EQ(pixel(4, 32), WHITE);
}

// A broken atlas or transform can send a picture billions of pixels away: it is drawn nowhere, upright or
// turned, and what is on the screen beside it still draws.
TEST_F(RenderTest, PicturesSentBeyondAnyScreenAreSkippedAndTheRestDraws) {
    TextureAtlas far(Texture::empty(*renderer_, 8, 2),
                     R"(<TextureAtlas><SubTexture name="far" x="0" y="0" width="2" height="2"
                            frameX="-1e30" frameY="0" frameWidth="4" frameHeight="4"/></TextureAtlas>)");
    auto atlas = TextureAtlas::fromFiles(*renderer_, "", fixture("tiny.xml").string());
    Stage stage(WIDTH, HEIGHT);
    stage.addChild(std::make_unique<Image>(far.getTexture("far")));
    // The same picture again, now turned, since both the upright and the turned case have to be
    // skipped.
    stage.addChild(std::make_unique<Image>(far.getTexture("far")))->setRotation(0.5);
    auto* endless = stage.addChild(std::make_unique<Image>(atlas->getTexture("walk_b")));
    // 1e39 is more than a float can hold, about 3.4e38, so this size does not survive conversion
    // to the float coordinates SDL draws with.
    endless->setScale(1e39);
    endless->setRotation(0.5);
    // Added last, so it is drawn only if the pictures before it do not stop the pass.
    stage.addChild(std::make_unique<Quad>(10, 10, 0xFF0000))->setPosition(2, 2);
    render(stage);
    EXPECT_EQ(pixel(5, 5), RED);
    EXPECT_EQ(pixel(20, 20), BLACK);
}

TEST_F(RenderTest, GlobalScaleMapsTheStageOntoTheWindow) {
    Stage stage(WIDTH / 2, HEIGHT / 2);
    auto* quad = stage.addChild(std::make_unique<Quad>(4, 4, 0xFF0000));
    quad->setPosition(10, 10);
    // At scale 2 the quad's units 10 to 14 become pixels 20 to 27, and 28 is the first one
    // outside.
    renderer_->setGlobalTransform(2.0, 0.0, 0.0);
    render(stage);
    EXPECT_EQ(pixel(20, 20), RED);
    EXPECT_EQ(pixel(27, 27), RED);
    EXPECT_EQ(pixel(28, 28), BLACK);
    EXPECT_DOUBLE_EQ(renderer_->contentScale(), 2.0);
}

TEST_F(RenderTest, TextFieldDrawsTextAndRendersAgainOnlyOnChange) {
    // The fields below find their font by this registered name. The files behind it are DejaVu's,
    // so the test needs them at these paths.
    TextField::registerFont("Verdana", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                            "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    Stage stage(WIDTH, HEIGHT);
    auto* text =
        stage.addChild(std::make_unique<TextField>(WIDTH, 20, "LOADING", "Verdana", 12, 0xFFFFFF, true));
    render(stage);
    EXPECT_EQ(text->renderCount(), 1);
    int lit = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            lit += pixel(x, y) != BLACK ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 20);
    const Rectangle bounds = text->textBounds();
    EXPECT_NEAR(bounds.x + bounds.width / 2, WIDTH / 2.0, 1.0); // centred

    // Setting the text and the weight it already has must not cost a new rendering, so the count
    // stays at 1.
    text->setText("LOADING");
    text->setBold(true);
    render(stage);
    EXPECT_EQ(text->renderCount(), 1);
    text->setText("DONE");
    render(stage);
    // Drawn a second time without a change: the new text is rendered once for both frames, which
    // gives 2 and not 3.
    render(stage);
    EXPECT_EQ(text->renderCount(), 2);
    renderer_->setGlobalTransform(2.0, 0.0, 0.0); // sharper text for a scaled stage
    render(stage);
    EXPECT_EQ(text->renderCount(), 3);
    // Put back before the next stage, which would otherwise be drawn at twice its size as well.
    renderer_->setGlobalTransform(1.0, 0.0, 0.0);

    // A text inside a container scaled 2x is drawn as sharp as one of twice the size: the same pixels.
    Stage pair(WIDTH, HEIGHT);
    auto* scaled = pair.addChild(std::make_unique<Sprite>());
    scaled->setScale(2);
    scaled->addChild(std::make_unique<TextField>(WIDTH / 2, 10, "AB", "Verdana", 8, 0xFFFFFF, true));
    auto* big = pair.addChild(std::make_unique<TextField>(WIDTH, 20, "AB", "Verdana", 16, 0xFFFFFF, true));
    // Places the reference text 24 rows lower, so each pixel of the scaled text has its partner at
    // y + 24. Both are 20 rows high and fit the 48 of the window.
    big->setY(24);
    render(pair);
    int differing = 0;
    int litPixels = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            litPixels += pixel(x, y) != BLACK ? 1 : 0;
            differing += near(pixel(x, y), pixel(x, y + 24), 8) ? 0 : 1;
        }
    }
    // Without this, two empty areas would count as a perfect match.
    EXPECT_GT(litPixels, 20);
    EXPECT_LE(differing, 2);
    TextField::closeFonts();
}

// Particles live exactly 1 s and at most 20 may exist at once. Speed, angle and starting place
// vary, so the run depends on the random source that the test supplies.
constexpr const char* TRAIL = R"(<particleEmitterConfig>
  <sourcePositionVariance x="2" y="2"/>
  <speed value="100"/><speedVariance value="10"/>
  <particleLifeSpan value="1"/><particleLifespanVariance value="0"/>
  <angle value="0"/><angleVariance value="20"/>
  <gravity x="0" y="50"/>
  <radialAcceleration value="0"/><tangentialAcceleration value="0"/>
  <startColor red="1" green="1" blue="1" alpha="1"/><startColorVariance red="0" green="0" blue="0" alpha="0"/>
  <finishColor red="1" green="1" blue="1" alpha="0"/><finishColorVariance red="0" green="0" blue="0" alpha="0"/>
  <maxParticles value="20"/>
  <startParticleSize value="6"/><startParticleSizeVariance value="0"/>
  <finishParticleSize value="2"/><FinishParticleSizeVariance value="0"/>
  <duration value="-1"/><emitterType value="0"/>
  <blendFuncSource value="770"/><blendFuncDestination value="1"/>
</particleEmitterConfig>)";

TEST_F(RenderTest, ParticleSystemStaysWithinCapacityStopsAndReplaysFromASeed) {
    const ParticleSystem::Config config = ParticleSystem::parseConfig(TRAIL);
    EXPECT_EQ(config.maxParticles, 20);
    EXPECT_EQ(config.blendMode, BlendMode::ADD);
    EXPECT_DOUBLE_EQ(config.endSize, 2);
    // The element is never closed, so the text is not well-formed XML.
    EXPECT_THROW(ParticleSystem::parseConfig("<particleEmitterConfig>"), std::runtime_error);

    auto texture = Texture::fromPixels(*renderer_, 1, 1, std::vector<std::uint32_t>{0xFFFFFFFF}.data());
    // Runs one system from a seed in one of two ways. Given a stage, it hands the half-run system
    // over, draws it and returns 0. Without one, it lets the particles die out, restarts the
    // system and returns the number of particles after 0.1 s, which has to repeat for the same
    // seed.
    auto run = [&](std::uint32_t seed, Stage* stage) {
        auto system = std::make_unique<ParticleSystem>(config, texture.get());
        // The state lives behind a shared pointer, so copies of the callback continue one
        // sequence, and it stays alive when the system moves into the stage and outlasts this
        // function.
        auto rng = std::make_shared<std::uint32_t>(seed);
        system->setRandomSource([rng] {
            *rng = *rng * 1664525U + 1013904223U;
            // Dropping the low 8 bits leaves 24, and dividing by 2 to the 24th gives a value from
            // 0 up to but not including 1.
            return (*rng >> 8) / 16777216.0;
        });
        system->setEmitterX(10);
        system->setEmitterY(20);
        system->start(0.5);
        int most = 0;
        // 30 frames of 1/60 s are the 0.5 s asked of start. No particle has reached its life of 1
        // s by then, so they can only pile up towards the limit.
        for (int frame = 0; frame < 30; ++frame) {
            system->advanceTime(1.0 / 60);
            most = std::max(most, system->numParticles());
        }
        EXPECT_LE(most, 20);
        EXPECT_GT(most, 5);
        if (stage != nullptr) {
            // The system is gone from here after the move, so this branch must return and not
            // reach the code below.
            stage->addChild(std::move(system));
            render(*stage);
            return std::uint32_t{0};
        }
        std::uint32_t digest = 0;
        // Another 2 s: the last particles, born at about 0.5 s, end at about 1.5 s, so none is
        // left by 2.5 s.
        for (int frame = 0; frame < 120; ++frame) {
            system->advanceTime(1.0 / 60);
        }
        EXPECT_FALSE(system->isEmitting());
        EXPECT_EQ(system->numParticles(), 0);
        system->start();
        system->advanceTime(0.1);
        digest = static_cast<std::uint32_t>(system->numParticles());
        // Clears the living particles at once, where the run above had to wait for them to die.
        system->stop(true);
        EXPECT_EQ(system->numParticles(), 0);
        return digest;
    };
    EXPECT_EQ(run(7, nullptr), run(7, nullptr));

    Stage stage(WIDTH, HEIGHT);
    run(7, &stage);
    int lit = 0;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            lit += pixel(x, y) != BLACK ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 10); // the trail is drawn, right of and around the emitter
    EXPECT_EQ(pixel(0, 0), BLACK);
}

TEST_F(RenderTest, ProgressBarFillsInProportionAndClampsAboveMaximum) {
    Theme::applyMobileTheme();
    Stage stage(WIDTH, HEIGHT);
    auto* bar = stage.addChild(std::make_unique<ProgressBar>(40, 20, 0, 100));
    bar->setPosition(10, 10);
    // 50 of 100 fills 20 of the 40 pixels, from x = 10 to 30, so x = 20 lies in the fill and x =
    // 40 in the empty track.
    bar->setValue(50);
    render(stage);
    EXPECT_EQ(pixel(20, 20), 0xFFCC33FF); // filled half
    EXPECT_EQ(pixel(40, 20), 0x1D2640FF); // track
    EXPECT_EQ(pixel(30, 10), 0x3A4A78FF); // border
    EXPECT_EQ(pixel(10, 10), BLACK);      // rounded corner
    // Above the maximum, the fill has to stop at the bar's end; x = 46 lies close to it, clear of
    // the rounded corners and the border.
    bar->setValue(130);
    EXPECT_DOUBLE_EQ(bar->ratio(), 1.0);
    render(stage);
    EXPECT_EQ(pixel(46, 20), 0xFFCC33FF);
}

// Run by hand: compares the display tree with the same quads sent straight to SDL_Renderer.
TEST_F(RenderTest, DISABLED_TreeCostAgainstDirectDrawing) {
    // Half-transparent pixels, so both ways of drawing have to blend.
    std::vector<std::uint32_t> pixels(32 * 32, 0x80FF8040);
    auto texture = Texture::fromPixels(*renderer_, 32, 32, pixels.data());
    Stage stage(WIDTH, HEIGHT);
    constexpr int COUNT = 200;
    for (int i = 0; i < COUNT; ++i) {
        auto* image = stage.addChild(std::make_unique<Image>(texture.get()));
        image->setPosition(i % WIDTH, i % HEIGHT);
        image->setRotation(0.1 * i);
        image->setPivotX(16);
        image->setPivotY(16);
    }
    using Clock = std::chrono::steady_clock;
    const int frames = 200;
    auto t0 = Clock::now();
    for (int f = 0; f < frames; ++f) {
        renderer_->render(stage);
        SDL_RenderFlush(sdl_); // SDL queues draws; count the drawing itself
    }
    auto t1 = Clock::now();
    SDL_Texture* raw = texture->sdlTexture();
    for (int f = 0; f < frames; ++f) {
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
        SDL_RenderClear(sdl_);
        for (int i = 0; i < COUNT; ++i) {
            // SDL wants the top left corner, while the images are placed by their pivot at (16,
            // 16), so 16 is taken off both coordinates.
            const SDL_FRect dst{static_cast<float>(i % WIDTH - 16), static_cast<float>(i % HEIGHT - 16), 32,
                                32};
            SDL_SetTextureAlphaMod(raw, 255);
            // With no centre given, SDL turns the picture about its middle, which is the pivot the
            // images use. It takes degrees, where the display tree takes radians.
            SDL_RenderCopyExF(sdl_, raw, nullptr, &dst, 0.1 * i * 180 / std::numbers::pi, nullptr,
                              SDL_FLIP_NONE);
        }
        SDL_RenderFlush(sdl_);
    }
    auto t2 = Clock::now();
    const double tree = std::chrono::duration<double, std::milli>(t1 - t0).count() / frames;
    const double direct = std::chrono::duration<double, std::milli>(t2 - t1).count() / frames;
    std::printf("tree %.3f ms/frame, direct %.3f ms/frame, ratio %.3f\n", tree, direct, tree / direct);
}

} // namespace

namespace {

// A 2x atlas: the same two pictures as the 1x one, in twice the pixels; the trimmed one sits a frame pixel
// in, which is two of the 2x sheet's.
TEST_F(RenderTest, HighResolutionAtlasKeepsUnitSizesAndDrawsTheSameFootprint) {
    const std::uint32_t red = 0xFFFF0000;
    const std::uint32_t white = 0xFFFFFFFF;
    // A sheet of 16 x 4 pixels, red except for a white block in columns 4 to 7, right beside the
    // red region. Sampling one column too far would show the wrong colour.
    std::vector<std::uint32_t> pixels(16 * 4, red);
    for (int y = 0; y < 4; ++y) {
        for (int x = 4; x < 8; ++x) {
            pixels[static_cast<std::size_t>(y * 16 + x)] = white;
        }
    }
    // The white region is 4 pixels wide in a frame of 8, starting 2 in. At scale 2 that makes a
    // picture of 4 units with its content one unit in.
    const char* xml2 = R"(<TextureAtlas imagePath="x.png" scale="2">
        <SubTexture name="red" x="0" y="0" width="4" height="4"/>
        <SubTexture name="white" x="4" y="0" width="4" height="4" frameX="-2" frameY="-2" frameWidth="8"
                    frameHeight="8"/></TextureAtlas>)";
    TextureAtlas atlas(Texture::fromPixels(*renderer_, 16, 4, pixels.data()), xml2);
    Texture* redTexture = atlas.getTexture("red");
    Texture* whiteTexture = atlas.getTexture("white");
    ASSERT_NE(redTexture, nullptr);
    ASSERT_NE(whiteTexture, nullptr);
    EXPECT_DOUBLE_EQ(redTexture->scale(), 2);
    EXPECT_DOUBLE_EQ(redTexture->width(), 2);
    EXPECT_DOUBLE_EQ(whiteTexture->width(), 4);
    EXPECT_DOUBLE_EQ(whiteTexture->height(), 4);

    Stage stage(WIDTH, HEIGHT);
    auto* a = stage.addChild(std::make_unique<Image>(redTexture));
    a->setPosition(4, 4);
    // The red region's 4 sheet pixels are 2 units, so scale 3 gives pixels 4 to 9 and leaves 10
    // black.
    a->setScale(3); // 6 x 6 pixels
    auto* b = stage.addChild(std::make_unique<Image>(whiteTexture));
    b->setPosition(20, 4);
    b->setScale(2); // an 8 x 8 frame, content 4 x 4 starting 2 in
    render(stage);
    EXPECT_EQ(pixel(4, 4), RED);
    EXPECT_EQ(pixel(9, 9), RED);
    EXPECT_EQ(pixel(10, 10), BLACK);
    EXPECT_EQ(pixel(21, 5), BLACK);
    EXPECT_EQ(pixel(22, 6), WHITE);
    EXPECT_EQ(pixel(25, 9), WHITE);
    EXPECT_EQ(pixel(26, 10), BLACK);

    // These atlases have no regions, so the scale alone can cause the refusal.
    for (const char* bad : {"0", "-1", "nan", "100"}) {
        const std::string xml = std::string("<TextureAtlas scale=\"") + bad + "\"/>";
        EXPECT_THROW(TextureAtlas(Texture::empty(*renderer_, 1, 1), xml), std::runtime_error) << bad;
    }
    // Rectangles are checked against the sheet's pixels, not its units.
    EXPECT_THROW(
        TextureAtlas(Texture::empty(*renderer_, 16, 4),
                     R"(<TextureAtlas scale="2"><SubTexture name="a" x="8" y="0" width="9" height="4"/>
                                 </TextureAtlas>)"),
        std::runtime_error);
}

TEST_F(RenderTest, ResizedPictureIsMadeOnceAtItsDrawnPixelsAndStaysOpaque) {
    // tiny.png: 8 x 4 pixels. Twice as high and at 3 pixels a unit: 8 x 8 units, 24 x 24 pixels.
    auto texture = Texture::fromFileResized(*renderer_, fixture("tiny.png").string(), 1, 1, 2, 3);
    EXPECT_DOUBLE_EQ(texture->width(), 8);
    EXPECT_DOUBLE_EQ(texture->height(), 8);
    // Its lower half is clear: those rows are trimmed off the pixels and kept in the frame.
    EXPECT_EQ(texture->region().width, 24);
    // Only a range is asked of the trimmed height; the frame has to keep the full 24, or the
    // picture would lose its 8 units.
    EXPECT_GT(texture->region().height, 0);
    EXPECT_LT(texture->region().height, 24);
    ASSERT_TRUE(texture->frame().has_value());
    EXPECT_EQ(texture->frame()->height, 24);
    // A format without an alpha channel, so the resized copy has no reason to become transparent,
    // not even at its edges.
    SDL_Surface* opaque = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(opaque, nullptr);
    SDL_FillRect(opaque, nullptr, SDL_MapRGB(opaque->format, 0, 255, 0));
    const auto path = std::filesystem::path(::testing::TempDir()) / "opaque-resize.png";
    ASSERT_EQ(IMG_SavePNG(opaque, path.c_str()), 0);
    SDL_FreeSurface(opaque);
    // Four pixels at 2 to a unit are 2 units, stretched four times to 8 and made at one pixel a
    // unit. Placed at (1, 1), the copy covers pixels 1 to 8.
    auto copy = Texture::fromFileResized(*renderer_, path.string(), 2, 4, 4, 1);
    EXPECT_TRUE(copy->isOpaque());
    EXPECT_DOUBLE_EQ(copy->width(), 8);
    Stage stage(WIDTH, HEIGHT);
    stage.addChild(std::make_unique<Image>(copy.get()))->setPosition(1, 1);
    render(stage);
    EXPECT_EQ(pixel(1, 1), GREEN);
    EXPECT_EQ(pixel(8, 8), GREEN);
    EXPECT_EQ(pixel(9, 9), BLACK);
}

// One picture cut into pieces laid edge to edge by their sizes (the preloader's title) shows whole: at a
// scale where the pieces' widths round differently (5 and 3 pixels wide at 5/6: 4.17 and 2.5), no column
// between them is left undrawn and no piece stands a row off the others.
TEST_F(RenderTest, ResizedPiecesLaidEdgeToEdgeMeetWithoutAGapOrAStep) {
    // Writes a solid green piece, 6 pixels high, and returns its path. It uses EXPECT because
    // ASSERT returns without a value and so cannot stand in a function that returns one.
    auto save = [](int width, const char* name) {
        SDL_Surface* piece = SDL_CreateRGBSurfaceWithFormat(0, width, 6, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(piece, nullptr, SDL_MapRGBA(piece->format, 0, 255, 0, 255));
        const auto path = std::filesystem::path(::testing::TempDir()) / name;
        EXPECT_EQ(IMG_SavePNG(piece, path.c_str()), 0);
        SDL_FreeSurface(piece);
        return path.string();
    };
    const double scale = 5.0 / 6.0;
    auto side = Texture::fromFileResized(*renderer_, save(5, "piece-side.png"), 1, scale, scale, 1);
    auto middle = Texture::fromFileResized(*renderer_, save(3, "piece-middle.png"), 1, scale, scale, 1);
    EXPECT_DOUBLE_EQ(side->height(), middle->height());
    Stage stage(WIDTH, HEIGHT);
    auto* left = stage.addChild(std::make_unique<Image>(side.get()));
    auto* centre = stage.addChild(std::make_unique<Image>(middle.get()));
    auto* right = stage.addChild(std::make_unique<Image>(side.get()));
    // The fractions make rounding matter: 2.3 and 2.7 lie on either side of a half, and the three
    // pieces must still settle on the same row.
    for (const double y : {2.0, 2.3, 2.7}) {
        // The middle piece goes first, since the other two take their places from its position and
        // width.
        centre->setPosition(10.0, y);
        left->setPosition(centre->x() - left->width(), y);
        right->setPosition(centre->x() + centre->width(), y);
        render(stage);
        const int top = static_cast<int>(y);
        // Starts and ends one column inside the outer edges, which may cover their pixels only in
        // part. The seams between the pieces stay within the range.
        for (int x = static_cast<int>(left->x()) + 1; x < static_cast<int>(right->x() + right->width()) - 1;
             ++x) {
            EXPECT_EQ(pixel(x, top + 2), GREEN) << "column " << x << " at y " << y;
            // Checking the row above as well as the top row catches a piece that stands one row
            // too high or too low.
            EXPECT_EQ(pixel(x, top - 1), BLACK) << "column " << x << " at y " << y;
            EXPECT_EQ(pixel(x, top), GREEN) << "column " << x << " at y " << y;
        }
    }
}

// A renderer that decodes pictures when they are first drawn gives them their size from the file's header
// and, once drawn, the same pixels, region, frame, spans and opacity as decoding them at once would.
TEST_F(RenderTest, PicturesDecodedWhenFirstDrawnMatchThoseDecodedAtOnce) {
    const std::string tiny = fixture("tiny.png").string();
    struct Made {
        std::unique_ptr<Texture> root;
        std::unique_ptr<TextureAtlas> atlas;
        // The texture to compare, borrowed from whichever owner is set. The Made object must
        // therefore stay alive while the reference is in use.
        [[nodiscard]] Texture& shown() const { return atlas ? *atlas->getTexture("white") : *root; }
    };
    // Each entry builds its picture from scratch whenever called, so the loop below can make it
    // once in each mode.
    const std::vector<std::function<Made()>> makers = {
        [&] {
            return Made{Texture::fromFile(*renderer_, tiny, "tiny", 2), nullptr};
        },
        // Trimmed: its lower half is clear.
        [&] {
            return Made{Texture::fromFileResized(*renderer_, tiny, 1, 1, 2, 3), nullptr};
        },
        [&] {
            return Made{nullptr, TextureAtlas::fromFiles(*renderer_, "", fixture("tiny.xml").string())};
        },
        // Pixels worked out in code: solid on the left, half transparent on the right.
        [&] {
            auto make = [] {
                std::vector<std::uint32_t> argb(24 * 20);
                for (std::size_t p = 0; p < argb.size(); ++p) {
                    // Rows are 24 wide, so p % 24 is the column: 0 to 15 are solid green, 16 to 23
                    // half-transparent red.
                    argb[p] = p % 24 < 16 ? 0xFF00FF00U : 0x80FF0000U;
                }
                return argb;
            };
            return Made{Texture::fromPixels(*renderer_, 24, 20, make, "made"), nullptr};
        },
    };
    auto drawn = [&](Texture& texture) {
        Stage stage(WIDTH, HEIGHT);
        stage.addChild(std::make_unique<Image>(&texture))->setPosition(3, 5);
        render(stage);
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                pixels.push_back(pixel(x, y));
            }
        }
        return pixels;
    };
    for (std::size_t i = 0; i < makers.size(); ++i) {
        // The setting is in force while a texture is being made, so it is switched before each of
        // the two calls.
        renderer_->setPixelsWhenDrawn(false);
        const Made now = makers[i]();
        renderer_->setPixelsWhenDrawn(true);
        const Made later = makers[i]();
        Texture& a = now.shown();
        Texture& b = later.shown();
        EXPECT_FALSE(a.pixelsPending()) << i;
        // The sizes come from the header alone.
        EXPECT_DOUBLE_EQ(b.width(), a.width()) << i;
        EXPECT_DOUBLE_EQ(b.height(), a.height()) << i;
        EXPECT_DOUBLE_EQ(b.scale(), a.scale()) << i;
        // Has to be asked before the drawing below, which is what makes the pixels.
        EXPECT_TRUE(b.pixelsPending()) << i;
        EXPECT_EQ(drawn(b), drawn(a)) << i;
        EXPECT_FALSE(b.pixelsPending()) << i;
        EXPECT_EQ(b.region(), a.region()) << i;
        // A texture may have no frame. An empty rectangle stands in for it, so two textures
        // without one compare equal.
        EXPECT_EQ(b.frame().value_or(Rectangle{}), a.frame().value_or(Rectangle{})) << i;
        EXPECT_EQ(b.isOpaque(), a.isOpaque()) << i;
        // An assertion that stops the test, because the loop indexes both lists by the length of
        // one.
        ASSERT_EQ(b.spans().size(), a.spans().size()) << i;
        for (std::size_t s = 0; s < a.spans().size(); ++s) {
            EXPECT_EQ(b.spans()[s].x, a.spans()[s].x);
            EXPECT_EQ(b.spans()[s].y, a.spans()[s].y);
            EXPECT_EQ(b.spans()[s].w, a.spans()[s].w);
            EXPECT_EQ(b.spans()[s].h, a.spans()[s].h);
            EXPECT_EQ(b.spans()[s].opaque, a.spans()[s].opaque);
        }
    }
    // A file whose header reads but whose pixels do not is found when drawn: logged, nothing drawn, no throw.
    std::ifstream in(tiny, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t idat = bytes.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    // Skips the four letters of the chunk's type and inverts the eight bytes after them. The image
    // header comes earlier in the file and stays whole, so the width of 8 can still be read.
    for (std::size_t k = idat + 4; k < idat + 12 && k < bytes.size(); ++k) {
        bytes[k] = static_cast<char>(~bytes[k]);
    }
    const auto broken = std::filesystem::path(::testing::TempDir()) / "broken-pixels.png";
    std::ofstream(broken, std::ios::binary) << bytes;
    renderer_->setPixelsWhenDrawn(true);
    auto texture = Texture::fromFile(*renderer_, broken.string());
    EXPECT_DOUBLE_EQ(texture->width(), 8);
    Stage stage(WIDTH, HEIGHT);
    stage.addChild(std::make_unique<Image>(texture.get()));
    EXPECT_NO_THROW(render(stage));
    EXPECT_EQ(texture->sdlTexture(), nullptr);
    EXPECT_EQ(pixel(0, 0), BLACK);
    // Back to decoding at once, where the same file has to fail while it is loaded and not when it
    // is drawn.
    renderer_->setPixelsWhenDrawn(false);
    EXPECT_THROW(Texture::fromFile(*renderer_, broken.string()), std::runtime_error);
}

// An atlas made at load at the scale it is drawn at: every region resized on its own to whole pixels (no
// colour of a neighbour creeps in), its size in units kept, and drawn at that scale pixel for pixel.
TEST_F(RenderTest, AtlasMadeAtItsDrawnScaleKeepsUnitsAndNeighboursApart) {
    // Two 4 x 4 regions, red and blue, 2 clear pixels apart.
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, 10, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(sheet, nullptr);
    SDL_Rect red{0, 0, 4, 4};
    // Starts at column 6 and so leaves 4 and 5 clear between the two regions.
    SDL_Rect blue{6, 0, 4, 4};
    SDL_FillRect(sheet, &red, 0xFFFF0000);
    SDL_FillRect(sheet, &blue, 0xFF0000FF);
    const auto dir = std::filesystem::path(::testing::TempDir());
    ASSERT_EQ(IMG_SavePNG(sheet, (dir / "pair.png").c_str()), 0);
    SDL_FreeSurface(sheet);
    {
        // The inner block closes the stream, so the whole text is in the file before the atlas
        // reads it.
        std::ofstream xml(dir / "pair.xml");
        xml << R"(<TextureAtlas imagePath="pair.png"><SubTexture name="red" x="0" y="0" width="4" height="4"/>)"
            << R"(<SubTexture name="blue" x="6" y="0" width="4" height="4"/></TextureAtlas>)";
    }
    auto atlas = TextureAtlas::fromFiles(*renderer_, "", (dir / "pair.xml").string(), 2.5);
    Texture* b = atlas->getTexture("blue");
    ASSERT_NE(b, nullptr);
    EXPECT_DOUBLE_EQ(b->width(), 4);
    EXPECT_DOUBLE_EQ(b->height(), 4);
    // Blue's x of 6 times 2.5 is 15 and its 4 pixels become 10, while its size above is still 4
    // units.
    EXPECT_EQ(b->region(), (Rectangle{15, 0, 10, 10}));
    Stage stage(WIDTH, HEIGHT);
    auto* image = stage.addChild(std::make_unique<Image>(b));
    // The same 2.5 the atlas was made at, so each made pixel lands on one pixel of the window.
    image->setScale(2.5);
    image->setPosition(3, 2);
    render(stage);
    // All 100 pixels must be pure blue, with no tolerance: a trace of red or of the clear gap at
    // an edge would fail. The checks after the loop look one pixel past the right and bottom
    // edges.
    for (int y = 2; y < 12; ++y) {
        for (int x = 3; x < 13; ++x) {
            ASSERT_EQ(pixel(x, y), 0x0000FFFFU) << x << "," << y;
        }
    }
    EXPECT_EQ(pixel(13, 2), BLACK);
    EXPECT_EQ(pixel(3, 12), BLACK);
}

} // namespace
