#include "app/AssetCheck.h"

#include "engine/ParticleSystem.h"
#include "engine/PngHeader.h"
#include "engine/TextureAtlas.h"
#include "game/AssetCatalogue.h"
#include "game/DataFiles.h"
#include "platform/EchoText.h"
#include "platform/Storage.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace app {

namespace {

// Empty when the file is there and reads as what its extension says; the reason otherwise.
std::string checkAsset(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        return "missing asset " + platform::echoText(file.string());
    }
    const std::string extension = file.extension().string();
    if (extension == ".png") {
        // The header and the chunk chain, not the pixels: the pictures are decoded once, when they load.
        std::string why;
        if (!engine::PngHeader::read(file, why)) {
            return "broken asset " + platform::echoText(file.string()) + ": " + why;
        }
    } else if (extension == ".xml") {
        // An atlas is checked against the image drawn from it (the PNG of the same name): a region the
        // atlas refuses would otherwise leave a screen without its texture.
        std::string why;
        const auto image =
            engine::PngHeader::read(std::filesystem::path(file).replace_extension(".png"), why);
        const int width = image ? image->width : 0;
        const int height = image ? image->height : 0;
        const std::string error =
            engine::TextureAtlas::check(platform::readFile(file).value_or(""), width, height);
        if (!error.empty()) {
            // The reason quotes the file's own names.
            return "broken asset " + platform::echoText(file.string()) + ": " + platform::echoText(error);
        }
    } else if (extension == ".pex") {
        try {
            (void)engine::ParticleSystem::parseConfig(platform::readFile(file).value_or(""));
        } catch (const std::runtime_error& e) {
            return "broken asset " + platform::echoText(file.string()) + ": " + e.what();
        }
    }
    return {};
}

} // namespace

std::string findBrokenAsset(const game::DataFiles& data) {
    for (const char* file : game::AssetCatalogue::REQUIRED_FILES) {
        std::string reason = checkAsset(data.file(file));
        if (!reason.empty()) {
            return reason;
        }
    }
    return {};
}

} // namespace app
