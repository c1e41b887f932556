// A warm frame of the software renderer allocates nothing, SDL's own allocations included: a count that
// changes every frame (the HUD's distance) and a picture drawn as its spans, opaque and blended, twice.
#include "RenderFixture.h"

#include <SDL.h>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "engine/Texture.h"
#include "tests/game/run/AllocationCounter.h"

using namespace engine;

namespace {

class WarmFrameAllocationTest : public RenderFixture {
protected:
    void SetUp() override {
        width_ = 320;
        height_ = 160;
        RenderFixture::SetUp();
    }
    void TearDown() override {
        TextField::closeFonts();
        RenderFixture::TearDown();
    }
};

TEST_F(WarmFrameAllocationTest, AChangingCountAndAPlateDrawnAsItsSpansAllocateNothing) {
    if (!runtest::AllocationCounter::available()) {
        GTEST_SKIP() << "allocations are counted in builds without AddressSanitizer";
    }
    TextField::registerFont("Verdana", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                            "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    // A plate with a solid middle and a soft edge: spans of both kinds.
    constexpr int PLATE_W = 128;
    constexpr int PLATE_H = 96;
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(PLATE_W * PLATE_H));
    for (int y = 0; y < PLATE_H; ++y) {
        for (int x = 0; x < PLATE_W; ++x) {
            const bool edge = x < 32 || y < 32;
            argb[static_cast<std::size_t>(y * PLATE_W + x)] = edge ? 0x80336699U : 0xFF336699U;
        }
    }
    auto plate = Texture::fromPixels(*renderer_, PLATE_W, PLATE_H, argb.data(), "plate");
    ASSERT_FALSE(plate->spans().empty());
    Stage stage(width_, height_);
    stage.addChild(std::make_unique<Image>(plate.get()))->setPosition(4, 4);
    stage.addChild(std::make_unique<Image>(plate.get()))->setPosition(160, 40);
    auto* distance = stage.addChild(std::make_unique<TextField>(150, 40, "0", "Verdana", 24, 0xFFFFFF, true));
    distance->setItalic(true);
    distance->setHAlign(HAlign::RIGHT);
    distance->setVAlign(VAlign::TOP);
    distance->setPosition(160, 100);
    // The texts are made before counting, as a run's frames make theirs.
    std::vector<std::string> texts;
    for (int frame = 0; frame < 240; ++frame) {
        texts.push_back(std::to_string(frame * 37));
    }
    auto draw = [&](int frame) {
        distance->setText(texts[static_cast<std::size_t>(frame)]);
        renderer_->render(stage);
        SDL_RenderPresent(sdl_);
    };
    for (int frame = 0; frame < 120; ++frame) {
        draw(frame);
    }
    std::size_t allocations = 0;
    std::size_t sdlAllocations = 0;
    {
        runtest::AllocationCounter counter;
        for (int frame = 120; frame < 240; ++frame) {
            draw(frame);
        }
        allocations = counter.count();
        sdlAllocations = counter.sdlCount();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(sdlAllocations, 0u);
    EXPECT_GE(distance->renderCount(), 240);
}

} // namespace
