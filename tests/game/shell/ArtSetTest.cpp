#include "game/ArtSet.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"
#include "engine/TextureAtlas.h"
#include "game/Assets.h"
#include "game/DataFiles.h"
#include "game/Game.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TempDirectory.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <vector>

namespace {

using game::ArtSet;
using game::DataFiles;

void writePng(const std::filesystem::path& file, int w, int h) {
    std::filesystem::create_directories(file.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
}

void writeAtlas(const std::filesystem::path& folder, int scale) {
    writePng(folder / "mySpritesheet0.png", 8 * scale, 8 * scale);
    std::ofstream(folder / "mySpritesheet0.xml")
        << "<TextureAtlas imagePath=\"mySpritesheet0.png\""
        << (scale > 1 ? " scale=\"" + std::to_string(scale) + "\"" : "")
        << "><SubTexture name=\"icon\" x=\"0\" y=\"0\" width=\"" << 6 * scale << "\" height=\"" << 4 * scale
        << "\"/></TextureAtlas>";
}

// A small data tree: a full 1x set, and a 2x set that lacks one image and the second atlas.
class ArtSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
        window_ = SDL_CreateWindow("art", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
        sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        renderer_ = std::make_unique<engine::Renderer>(sdl_);
        const auto& root = dir_.path();
        writeAtlas(root / "atlas", 1);
        writeAtlas(root / "atlas@2x", 2);
        writePng(root / "atlas" / "mySpritesheet1.png", 4, 4);
        std::ofstream(root / "atlas" / "mySpritesheet1.xml")
            << "<TextureAtlas imagePath=\"mySpritesheet1.png\"/>";
        writePng(root / "images" / "BgWelcome.png", 12, 6);
        writePng(root / "images@2x" / "BgWelcome.png", 24, 12);
        writePng(root / "images" / "luce.png", 5, 5);
        data_ = DataFiles(root);
    }
    void TearDown() override {
        renderer_.reset();
        SDL_DestroyRenderer(sdl_);
        SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    support::TempDirectory dir_;
    DataFiles data_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<engine::Renderer> renderer_;
};

TEST_F(ArtSetTest, TheNearestPresentSetIsChosenForTheScaleDrawnAt) {
    struct Case {
        int width, height;
        double output;
        int set;
    };
    // Only 1x and 2x are present here: 1.48x is nearer 1x, and a 2.67x drawing takes the 2x set.
    const Case cases[] = {{800, 480, 1, 1},   {960, 540, 1, 1},  {1280, 720, 1, 1},  {1280, 800, 1, 1},
                          {1920, 1080, 1, 2}, {1280, 720, 2, 2}, {2560, 1440, 1, 2}, {1920, 1080, 0.5, 1}};
    for (const Case& c : cases) {
        ArtSet::select(data_, c.width, c.height, c.output);
        EXPECT_EQ(data_.artScale(), c.set) << c.width << "x" << c.height << " at " << c.output;
        EXPECT_DOUBLE_EQ(data_.outputScale(), c.output);
    }
    std::filesystem::create_directories(dir_.path() / "images@3x");
    ArtSet::select(data_, 1280, 720, 2);
    EXPECT_EQ(data_.artScale(), 3);
    ArtSet::select(data_, 1920, 1080, 1);
    EXPECT_EQ(data_.artScale(), 2);
}

TEST_F(ArtSetTest, PicturesComeFromTheChosenSetInOneXUnitsAndFallBackWhenMissing) {
    ArtSet::select(data_, 1920, 1080, 1);
    ASSERT_EQ(data_.artScale(), 2);
    game::Assets assets(renderer_.get(), data_);
    game::PreloaderAssets preloader(renderer_.get(), data_);
    engine::Texture* welcome = assets.getTexture("BgWelcome");
    EXPECT_DOUBLE_EQ(welcome->scale(), 2);
    EXPECT_DOUBLE_EQ(welcome->width(), 12);
    EXPECT_DOUBLE_EQ(welcome->height(), 6);
    // No 2x picture: the 1x one, made at load at the 2x the interfaces are drawn at.
    engine::Texture* light = preloader.getTexture("luce");
    EXPECT_DOUBLE_EQ(light->scale(), 2);
    EXPECT_DOUBLE_EQ(light->width(), 5);
    EXPECT_TRUE(assets.has("BgWelcome"));
    EXPECT_FALSE(assets.has("BgSun"));

    // The first atlas has a 2x sheet, the second only its 1x one; each sheet goes with its own description.
    EXPECT_EQ(game::EmbeddedAssets::mySpritesheetXml0(data_),
              (dir_.path() / "atlas@2x" / "mySpritesheet0.xml").string());
    EXPECT_EQ(game::EmbeddedAssets::mySpritesheet0(data_),
              (dir_.path() / "atlas@2x" / "mySpritesheet0.png").string());
    EXPECT_EQ(game::EmbeddedAssets::mySpritesheetXml1(data_),
              (dir_.path() / "atlas" / "mySpritesheet1.xml").string());
    auto atlas =
        engine::TextureAtlas::fromFiles(*renderer_, "", game::EmbeddedAssets::mySpritesheetXml0(data_));
    EXPECT_DOUBLE_EQ(atlas->getTexture("icon")->width(), 6);
    EXPECT_DOUBLE_EQ(atlas->getTexture("icon")->height(), 4);

    // A backdrop made at its drawn size: twice the picture, in the window's pixels.
    engine::Texture* cover = assets.getScaled("BgWelcome", 2, 2);
    EXPECT_DOUBLE_EQ(cover->width(), 24);
    EXPECT_EQ(cover->region(), (engine::Rectangle{0, 0, 24, 12}));
}

// An atlas of another set gives its regions to the same Texture objects; one that lacks a name changes
// nothing, so that no region is left pointing at a picture that is gone.
TEST_F(ArtSetTest, AnAtlasTakesAnotherSetOnlyWhenItHasEveryName) {
    auto atlas = engine::TextureAtlas::fromFiles(*renderer_, "",
                                                 (dir_.path() / "atlas" / "mySpritesheet0.xml").string());
    engine::Texture* icon = atlas->getTexture("icon");
    auto sharper = engine::TextureAtlas::fromFiles(
        *renderer_, "", (dir_.path() / "atlas@2x" / "mySpritesheet0.xml").string());
    ASSERT_TRUE(atlas->adopt(std::move(*sharper)));
    EXPECT_EQ(atlas->getTexture("icon"), icon);
    EXPECT_DOUBLE_EQ(icon->scale(), 2);
    EXPECT_EQ(icon->region(), (engine::Rectangle{0, 0, 12, 8}));
    EXPECT_DOUBLE_EQ(icon->width(), 6);
    EXPECT_EQ(&icon->root(), &atlas->texture());

    std::ofstream(dir_.path() / "atlas@2x" / "other.xml")
        << "<TextureAtlas imagePath=\"mySpritesheet0.png\" scale=\"2\"><SubTexture name=\"elsewhere\" "
           "x=\"0\" "
           "y=\"0\" width=\"2\" height=\"2\"/></TextureAtlas>";
    auto lacking =
        engine::TextureAtlas::fromFiles(*renderer_, "", (dir_.path() / "atlas@2x" / "other.xml").string());
    const engine::Texture* root = &atlas->texture();
    EXPECT_FALSE(atlas->adopt(std::move(*lacking)));
    EXPECT_EQ(&atlas->texture(), root);
    EXPECT_EQ(&icon->root(), root);
    EXPECT_EQ(icon->region(), (engine::Rectangle{0, 0, 12, 8}));
}

// The menu's leaderboard as a launch at 960x540 on a 3x output draws it, byte for byte; `swapAt` (when set)
// runs as the screen changes, as the page swaps in the set it fetched after the menu showed.
std::vector<unsigned char> leaderboardPixels(const std::filesystem::path& data, int& artScaleAtMenu,
                                             const std::function<void(support::GameHarness&)>& swapAt = {}) {
    support::GameHarness::Config config;
    config.pixelRatio = 3;
    config.assetsDir = data;
    support::GameHarness harness(config);
    harness.bootToMenu();
    artScaleAtMenu = harness.context().media.dataFiles.artScale();
    if (swapAt) {
        harness.session().game()->beforeScreenChange = [&harness, &swapAt] {
            swapAt(harness);
        };
    }
    EXPECT_TRUE(harness.press("welcome_leadboardButton"));
    harness.frames(30);
    harness.session().renderNow();
    const auto pixels = harness.session().renderer()->readPixels();
    const auto* bytes = static_cast<const unsigned char*>(pixels->pixels);
    return {bytes, bytes + static_cast<std::size_t>(pixels->pitch) * pixels->h};
}

// A launch that starts with the 1x set alone (as the page does) and is handed the 3x set later draws, once it
// is swapped in at a screen change, exactly what a launch with the 3x set from the start draws.
TEST(ArtSetSwap, ASetSwappedInDrawsAsALaunchThatHadItFromTheStart) {
    const std::filesystem::path shipped(BRACKWELL_SOURCE_DATA_DIR);
    support::TempDirectory dir;
    const auto onlyOneX = dir.path() / "data";
    std::filesystem::copy(shipped, onlyOneX, std::filesystem::copy_options::recursive);
    for (const char* set : {"atlas@2x", "atlas@3x", "images@2x", "images@3x"}) {
        std::filesystem::remove_all(onlyOneX / set);
    }
    int scale = 0;
    const auto fromTheStart = leaderboardPixels(shipped, scale);
    EXPECT_EQ(scale, 3);
    const auto oneX = leaderboardPixels(onlyOneX, scale);
    EXPECT_EQ(scale, 1);
    bool swapped = false;
    const auto afterSwap = leaderboardPixels(onlyOneX, scale, [&](support::GameHarness& harness) {
        if (swapped) {
            return;
        }
        swapped = true;
        for (const char* set : {"atlas@3x", "images@3x"}) {
            std::filesystem::copy(shipped / set, onlyOneX / set, std::filesystem::copy_options::recursive);
        }
        ArtSet::swapIn(3, harness.context(), *harness.session().game()->assets());
        EXPECT_EQ(harness.context().media.dataFiles.artScale(), 3);
    });
    EXPECT_TRUE(swapped);
    ASSERT_EQ(afterSwap.size(), fromTheStart.size());
    EXPECT_NE(oneX, fromTheStart) << "the 1x set draws differently, or the comparison shows nothing";
    EXPECT_TRUE(afterSwap == fromTheStart) << "the swapped-in set draws as the set loaded at launch";
}

// Every set the game ships names the same pictures, with frames that agree to within a pixel in 1x units.
TEST(ShippedArtSets, EverySetHoldsEveryNameWithTheSameFrames) {
    const auto root = std::filesystem::path(BRACKWELL_SOURCE_DATA_DIR);
    for (const char* sheet : {"mySpritesheet0.xml", "mySpritesheet1.xml"}) {
        pugi::xml_document one;
        ASSERT_TRUE(one.load_file((root / "atlas" / sheet).c_str()));
        for (int scale = 2; scale <= ArtSet::LARGEST; ++scale) {
            const auto file = root / ArtSet::folder("atlas", scale) / sheet;
            if (!std::filesystem::exists(file)) {
                continue;
            }
            SCOPED_TRACE(file.string());
            pugi::xml_document set;
            ASSERT_TRUE(set.load_file(file.c_str()));
            EXPECT_EQ(set.child("TextureAtlas").attribute("scale").as_int(1), scale);
            for (const pugi::xml_node sub : one.child("TextureAtlas").children("SubTexture")) {
                const pugi::xml_node other =
                    set.child("TextureAtlas")
                        .find_child_by_attribute("SubTexture", "name", sub.attribute("name").value());
                ASSERT_TRUE(other) << sub.attribute("name").value() << " is missing";
                auto size = [](const pugi::xml_node& n, const char* frame, const char* plain) {
                    return n.attribute(frame) ? n.attribute(frame).as_double()
                                              : n.attribute(plain).as_double();
                };
                EXPECT_NEAR(size(other, "frameWidth", "width") / scale, size(sub, "frameWidth", "width"), 1.0)
                    << sub.attribute("name").value();
                EXPECT_NEAR(size(other, "frameHeight", "height") / scale, size(sub, "frameHeight", "height"),
                            1.0)
                    << sub.attribute("name").value();
            }
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator(root / "images")) {
        for (int scale = 2; scale <= ArtSet::LARGEST; ++scale) {
            const auto file = root / ArtSet::folder("images", scale) / entry.path().filename();
            if (!std::filesystem::is_directory(root / ArtSet::folder("images", scale))) {
                continue;
            }
            SDL_Surface* base = IMG_Load(entry.path().c_str());
            SDL_Surface* big = IMG_Load(file.c_str());
            ASSERT_NE(big, nullptr) << file << " is missing";
            EXPECT_NEAR(big->w, base->w * scale, scale) << file;
            EXPECT_NEAR(big->h, base->h * scale, scale) << file;
            SDL_FreeSurface(base);
            SDL_FreeSurface(big);
        }
    }
}

} // namespace
