#include "app/AssetCheck.h"

#include "engine/ParticleSystem.h"
#include "game/AssetCatalogue.h"
#include "game/DataFiles.h"
#include "platform/Storage.h"

#include <SDL_image.h>
#include <filesystem>
#include <pugixml.hpp>
#include <stdexcept>
#include <system_error>

namespace app {

namespace {

// Empty when the file is there and reads as what its extension says; the reason otherwise.
std::string checkAsset(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        return "missing asset " + file.string();
    }
    const std::string extension = file.extension().string();
    if (extension == ".png") {
        SDL_Surface* image = IMG_Load(file.c_str());
        if (image == nullptr) {
            return "broken asset " + file.string() + ": " + IMG_GetError();
        }
        SDL_FreeSurface(image);
    } else if (extension == ".xml") {
        pugi::xml_document doc;
        const pugi::xml_parse_result parsed = doc.load_file(file.c_str());
        if (!parsed || !doc.child("TextureAtlas")) {
            return "broken asset " + file.string() + ": " +
                   (parsed ? "no TextureAtlas element" : parsed.description());
        }
    } else if (extension == ".pex") {
        try {
            (void)engine::ParticleSystem::parseConfig(platform::readFile(file).value_or(""));
        } catch (const std::runtime_error& e) {
            return "broken asset " + file.string() + ": " + e.what();
        }
    }
    return {};
}

} // namespace

std::string findBrokenAsset() {
    for (const char* file : game::AssetCatalogue::REQUIRED_FILES) {
        std::string reason = checkAsset(game::DataFiles::file(file));
        if (!reason.empty()) {
            return reason;
        }
    }
    return {};
}

} // namespace app
