#include "game/Assets.h"

#include "engine/Renderer.h"
#include "engine/Texture.h"
#include "game/ArtSet.h"
#include "game/AssetCatalogue.h"
#include "game/DataFiles.h"
#include "platform/Storage.h"

#include <fmt/format.h>
#include <map>
#include <memory>
#include <stdexcept>

namespace game {

namespace {

using Cache = std::map<std::string, std::unique_ptr<engine::Texture>>;

engine::Texture* cachedImage(Cache& cache, const std::string& name) {
    if (auto it = cache.find(name); it != cache.end()) {
        return it->second.get();
    }
    engine::Renderer* renderer = engine::Renderer::current();
    if (renderer == nullptr) {
        throw std::logic_error("image " + name + " requested before the renderer exists");
    }
    int scale = 1;
    const auto path =
        ArtSet::file(AssetCatalogue::IMAGE_DIRECTORY + name + AssetCatalogue::IMAGE_EXTENSION, scale);
    auto texture = engine::Texture::fromFile(*renderer, path.string(), name, scale);
    return cache.emplace(name, std::move(texture)).first->second.get();
}

engine::Texture* resizedImage(Cache& cache, const std::string& name, double scaleX, double scaleY) {
    const std::string key = fmt::format("{}@{:.6f}x{:.6f}", name, scaleX, scaleY);
    if (auto it = cache.find(key); it != cache.end()) {
        return it->second.get();
    }
    engine::Renderer* renderer = engine::Renderer::current();
    if (renderer == nullptr) {
        throw std::logic_error("image " + name + " requested before the renderer exists");
    }
    int fileScale = 1;
    const auto path =
        ArtSet::file(AssetCatalogue::IMAGE_DIRECTORY + name + AssetCatalogue::IMAGE_EXTENSION, fileScale);
    auto texture = engine::Texture::fromFileResized(*renderer, path.string(), fileScale, scaleX, scaleY,
                                                    ArtSet::outputScale, name);
    return cache.emplace(key, std::move(texture)).first->second.get();
}

Cache& assetsCache() {
    static Cache cache;
    return cache;
}

Cache& preloaderCache() {
    static Cache cache;
    return cache;
}

} // namespace

engine::Texture* Assets::getTexture(const std::string& name) {
    return cachedImage(assetsCache(), name);
}
engine::Texture* Assets::getScaled(const std::string& name, double scaleX, double scaleY) {
    return resizedImage(assetsCache(), name, scaleX, scaleY);
}
void Assets::clear() {
    assetsCache().clear();
}

engine::Texture* PreloaderAssets::getTexture(const std::string& name) {
    return cachedImage(preloaderCache(), name);
}
engine::Texture* PreloaderAssets::getScaled(const std::string& name, double scaleX, double scaleY) {
    return resizedImage(preloaderCache(), name, scaleX, scaleY);
}
void PreloaderAssets::clear() {
    preloaderCache().clear();
}

namespace {
// A sheet and its description come from the same set: the chosen one when it has both.
std::filesystem::path atlasFile(const char* png, const char* xml, bool wantPng) {
    int pngScale = 1;
    int xmlScale = 1;
    const auto pngFile = ArtSet::file(png, pngScale);
    const auto xmlFile = ArtSet::file(xml, xmlScale);
    if (pngScale != xmlScale) {
        return DataFiles::file(wantPng ? png : xml);
    }
    return wantPng ? pngFile : xmlFile;
}
} // namespace

std::string EmbeddedAssets::mySpritesheet0() {
    return atlasFile(AssetCatalogue::SHEET_0_PNG, AssetCatalogue::SHEET_0_XML, true).string();
}
std::string EmbeddedAssets::mySpritesheetXml0() {
    return atlasFile(AssetCatalogue::SHEET_0_PNG, AssetCatalogue::SHEET_0_XML, false).string();
}
std::string EmbeddedAssets::mySpritesheet1() {
    return atlasFile(AssetCatalogue::SHEET_1_PNG, AssetCatalogue::SHEET_1_XML, true).string();
}
std::string EmbeddedAssets::mySpritesheetXml1() {
    return atlasFile(AssetCatalogue::SHEET_1_PNG, AssetCatalogue::SHEET_1_XML, false).string();
}

std::string ParticleAssets::ParticleCoffeeXML() {
    return platform::readFile(DataFiles::file(AssetCatalogue::PARTICLE_COFFEE)).value_or("");
}
std::string ParticleAssets::ParticleMushroomXML() {
    return platform::readFile(DataFiles::file(AssetCatalogue::PARTICLE_MUSHROOM)).value_or("");
}
engine::Texture* ParticleAssets::ParticleTexture() {
    return cachedImage(assetsCache(), "ParticleTexture");
}

} // namespace game
