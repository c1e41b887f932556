/*
 * Turns image names into textures, each loaded on first request and owned by the cache, and finds
 * the atlas files. getTexture() and getScaled() share one map, keyed by the plain name or by name
 * and factors. DataFiles decides at the moment of loading which art set a file comes from. After
 * that set changes, reload() walks the same map and refreshes the textures in place, so pointers
 * already handed out stay valid.
 */
#include "game/Assets.h"

#include "engine/Renderer.h"
#include "engine/Texture.h"
#include "game/AssetCatalogue.h"
#include "platform/Storage.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <stdexcept>
#include <system_error>

namespace game {

ImageCache::ImageCache(engine::Renderer* renderer, const DataFiles& dataFiles)
    : renderer_(renderer), dataFiles_(dataFiles) {}

// Defined here because the header only forward-declares Texture, and destroying the map's
// unique_ptrs needs the complete type.
ImageCache::~ImageCache() = default;

engine::Texture* ImageCache::getTexture(const std::string& name) {
    if (auto it = cache_.find(name); it != cache_.end()) {
        return it->second.get();
    }
    if (renderer_ == nullptr) {
        throw std::logic_error("image " + name + " requested before the renderer exists");
    }
    int scale = 1;
    const auto path =
        dataFiles_.artFile(AssetCatalogue::IMAGE_DIRECTORY + name + AssetCatalogue::IMAGE_EXTENSION, scale);
    auto texture = engine::Texture::fromFile(*renderer_, path.string(), name, scale);
    // Stored only after loading succeeds: a throw above leaves no entry, and the next request
    // tries the file again.
    return cache_.emplace(name, std::move(texture)).first->second.get();
}

engine::Texture* ImageCache::getScaled(const std::string& name, double scaleX, double scaleY) {
    const std::string key = fmt::format("{}@{:.6f}x{:.6f}", name, scaleX, scaleY);
    if (auto it = cache_.find(key); it != cache_.end()) {
        return it->second.get();
    }
    if (renderer_ == nullptr) {
        throw std::logic_error("image " + name + " requested before the renderer exists");
    }
    int fileScale = 1;
    const auto path = dataFiles_.artFile(
        AssetCatalogue::IMAGE_DIRECTORY + name + AssetCatalogue::IMAGE_EXTENSION, fileScale);
    // Passes the bare name, not the key, because reload() builds the file path from
    // texture->name().
    auto texture = engine::Texture::fromFileResized(*renderer_, path.string(), fileScale, scaleX, scaleY,
                                                    dataFiles_.outputScale(), name);
    return cache_.emplace(key, std::move(texture)).first->second.get();
}

bool ImageCache::has(const std::string& name) const {
    std::error_code ec;
    // Looks at the 1x path alone, so a picture found only in a larger set gives false, as does a
    // file system error.
    return std::filesystem::is_regular_file(
        dataFiles_.file(AssetCatalogue::IMAGE_DIRECTORY + name + AssetCatalogue::IMAGE_EXTENSION), ec);
}

// Destroys the textures, so pointers returned earlier must no longer be used.
void ImageCache::clear() {
    cache_.clear();
}

int ImageCache::reload() {
    int reloaded = 0;
    for (auto& [key, texture] : cache_) {
        int scale = 1;
        const auto path = dataFiles_.artFile(
            AssetCatalogue::IMAGE_DIRECTORY + texture->name() + AssetCatalogue::IMAGE_EXTENSION, scale);
        try {
            texture->reload(path.string(), scale);
            ++reloaded;
        } catch (const std::exception& e) {
            spdlog::error("art: {} keeps its pixels: {}", key, e.what());
        }
    }
    return reloaded;
}

namespace {
// A sheet and its description come from the same set: the chosen one when it has both.
std::filesystem::path atlasFile(const DataFiles& data, const char* png, const char* xml, bool wantPng) {
    int pngScale = 1;
    int xmlScale = 1;
    const auto pngFile = data.artFile(png, pngScale);
    const auto xmlFile = data.artFile(xml, xmlScale);
    // The description's coordinates must fit the sheet's pixels. If the 2x set has the PNG but not
    // the XML, the scales are 2 and 1, and both calls, for either file, fall back to 1x.
    if (pngScale != xmlScale) {
        return data.file(wantPng ? png : xml);
    }
    return wantPng ? pngFile : xmlFile;
}
} // namespace

std::string EmbeddedAssets::mySpritesheet0(const DataFiles& data) {
    return atlasFile(data, AssetCatalogue::SHEET_0_PNG, AssetCatalogue::SHEET_0_XML, true).string();
}
std::string EmbeddedAssets::mySpritesheetXml0(const DataFiles& data) {
    return atlasFile(data, AssetCatalogue::SHEET_0_PNG, AssetCatalogue::SHEET_0_XML, false).string();
}
std::string EmbeddedAssets::mySpritesheet1(const DataFiles& data) {
    return atlasFile(data, AssetCatalogue::SHEET_1_PNG, AssetCatalogue::SHEET_1_XML, true).string();
}
std::string EmbeddedAssets::mySpritesheetXml1(const DataFiles& data) {
    return atlasFile(data, AssetCatalogue::SHEET_1_PNG, AssetCatalogue::SHEET_1_XML, false).string();
}

std::string ParticleAssets::ParticleCoffeeXML(const DataFiles& data) {
    return platform::readFile(data.file(AssetCatalogue::PARTICLE_COFFEE)).value_or("");
}
std::string ParticleAssets::ParticleMushroomXML(const DataFiles& data) {
    return platform::readFile(data.file(AssetCatalogue::PARTICLE_MUSHROOM)).value_or("");
}

} // namespace game
