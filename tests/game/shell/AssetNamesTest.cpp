/*
 * Checks that the texture names the game relies on can be found in the art it has loaded. The
 * names come from two directions: literal getTexture calls picked out of the source text by a
 * regular expression, and names held in the game's tables or built from a number. A running
 * harness answers the lookups, so both the source tree and the data folder must be there when the
 * tests run. The remaining tests cover animation frames, separately stored images and the list of
 * names kept beside the art.
 */
#include "engine/AssetManager.h"
#include "engine/Texture.h"
#include "game/AssetCatalogue.h"
#include "game/Assets.h"
#include "game/DataFiles.h"
#include "game/Game.h"
#include "game/GameConstants.h"
#include "game/gameElements/ItemKinds.h"
#include "tests/support/GameHarness.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>

namespace {

// Every literal texture name the game's sources ask the asset manager for.
std::set<std::string> namesInSources(const std::regex& call) {
    std::set<std::string> names;
    // parent_path() drops the last component, so the constant has to come without a trailing
    // slash: "x/data" leads to "x/game", but "x/data/" would lead to "x/data/game".
    const std::filesystem::path root =
        std::filesystem::path(BRACKWELL_SOURCE_DATA_DIR).parent_path() / "game";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") {
            continue;
        }
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        // The match runs over raw text, so a call inside a comment counts too, while a name put
        // together at run time is not seen. A default-built iterator marks the end.
        for (std::sregex_iterator it(source.begin(), source.end(), call), end; it != end; ++it) {
            // The name is capture group 1, so a pattern passed in needs a group around it. The set
            // drops repeats.
            names.insert((*it)[1]);
        }
    }
    return names;
}

class AssetNames : public ::testing::Test {
protected:
    support::GameHarness harness;
    // The first frame shows only the splash. After the second the framework is running, and
    // assets() can dereference the game's asset manager.
    void SetUp() override { harness.frames(2); }
    engine::AssetManager& assets() { return *harness.session().game()->assets(); }
};

TEST_F(AssetNames, EveryAtlasNameTheGameUsesIsThere) {
    // The raw string needs its own delimiter, since the pattern itself contains a parenthesis
    // followed by a quote, which would end a plain one.
    std::set<std::string> names = namesInSources(std::regex(R"re(getTexture\("([^"]+)"\))re"));
    for (const auto& character : harness.context().catalogues.CHARACTERS) {
        names.insert(character.stillTexture);
    }
    // The item and power-up table names every texture of an item, a panel row and a header icon.
    for (const game::ItemKindRow& kind : game::ItemKinds::ITEMS) {
        names.insert(kind.texture);
    }
    for (const game::ConsumableKindRow& kind : game::ItemKinds::CONSUMABLES) {
        for (const char* name : {kind.icon, kind.headerActive, kind.headerInactive}) {
            // A null means the row has no such picture, and a std::string must not be built from a
            // null pointer.
            if (name != nullptr) {
                names.insert(name);
            }
        }
    }
    for (const game::TimedEffectRow& effect : game::TIMED_EFFECTS) {
        for (const char* name : {effect.headerActive, effect.headerInactive}) {
            if (name != nullptr) {
                names.insert(name);
            }
        }
    }
    // These names are joined from a number, so the source scan cannot find them.
    for (int day = 1; day <= 5; ++day) {
        names.insert("bonusDay" + std::to_string(day));
    }
    for (const auto& event : harness.context().catalogues.EVENTS) {
        names.insert(event.texture);
    }
    // The separate images are not in the atlases; the start-up check reads each of them.
    std::set<std::string> separateImages;
    const std::string directory = game::AssetCatalogue::IMAGE_DIRECTORY;
    const std::string extension = game::AssetCatalogue::IMAGE_EXTENSION;
    for (const std::string file : game::AssetCatalogue::REQUIRED_FILES) {
        // rfind with position 0 can match only at the very start, which makes it a prefix test.
        if (file.rfind(directory, 0) == 0) {
            // Cuts off the directory and the extension. With "images/" and ".png", for instance,
            // the 15 characters of "images/luce.png" leave 15 - 7 - 4 = 4, "luce".
            separateImages.insert(
                file.substr(directory.size(), file.size() - directory.size() - extension.size()));
        }
    }
    for (const auto& name : names) {
        if (separateImages.count(name) == 0) {
            EXPECT_NE(assets().getTexture(name), nullptr) << name;
        }
    }
    // The scan itself works: the sound button's still picture is asked for by name.
    EXPECT_EQ(names.count("soundOff"), 1u);
}

TEST_F(AssetNames, AnimationsHaveTheirFramesInOrder) {
    std::vector<std::string> prefixes = {"soundOn"};
    for (const auto& character : harness.context().catalogues.CHARACTERS) {
        prefixes.push_back(character.framePrefix);
    }
    for (int type = 1; type <= 4; ++type) {
        prefixes.push_back("obstacle" + std::to_string(type) + "_0");
    }
    for (const auto& prefix : prefixes) {
        const auto frames = assets().getTextureNames(prefix);
        EXPECT_GE(frames.size(), 4u) << prefix;
        // Text order is frame order only while the numbers are padded with zeros: "0010" sorts
        // after "0002", but "10" would sort before "2".
        EXPECT_TRUE(std::is_sorted(frames.begin(), frames.end())) << prefix;
    }
    EXPECT_EQ(assets().getTextureNames("Animation tre.").front(), "Animation tre.0001");
}

TEST_F(AssetNames, SeparateImagesLoadOnceAndKeepTheirSizes) {
    const struct {
        const char* name;
        int width;
        int height;
    } images[] = {{"BgLayer0", 960, 800}, {"BgLayer1", 960, 420}, {"BgLayer2", 960, 300},
                  {"BgLayer3", 960, 200}, {"BgLayer4", 960, 110}, {"BgLayer5", 960, 800},
                  {"BgWelcome", 960, 540}};
    for (const auto& image : images) {
        engine::Texture* texture = harness.context().media.assets.getTexture(image.name);
        ASSERT_NE(texture, nullptr) << image.name;
        // Asking again must give the same object, which shows that the picture was kept and not
        // loaded a second time.
        EXPECT_EQ(texture, harness.context().media.assets.getTexture(image.name)) << image.name;
        EXPECT_EQ(texture->width(), image.width) << image.name;
        EXPECT_EQ(texture->height(), image.height) << image.name;
    }
    for (const char* name : {"BgPreloader", "luce", "titleWordLeft", "titleWordRight", "titleHero",
                             "bgPreloaderStella", "tollerbyButton"}) {
        EXPECT_NE(harness.context().media.preloaderAssets.getTexture(name), nullptr) << name;
    }
    EXPECT_NE(harness.context().media.assets.ParticleTexture(), nullptr);
    for (const game::TimedEffectRow& effect : game::TIMED_EFFECTS) {
        // An effect may have no trail, and then there is no particle file to look for.
        if (effect.trail != nullptr) {
            EXPECT_NE(game::ParticleAssets::trailXML(harness.context().media.dataFiles, effect.trail)
                          .find("particleEmitterConfig"),
                      std::string::npos)
                << effect.trail;
        }
    }
}

TEST_F(AssetNames, TheNameListShippedWithTheArtMatchesTheAtlases) {
    std::ifstream in(harness.context().media.dataFiles.file("art-names.txt"));
    std::vector<std::string> listed;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            listed.push_back(line);
        }
    }
    auto inAtlases = assets().getTextureNames();
    // Both lists are sorted because their order does not matter. They stay vectors, so a name
    // listed twice on one side only still fails.
    std::sort(inAtlases.begin(), inAtlases.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(inAtlases, listed);
}

} // namespace
