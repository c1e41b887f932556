#include "game/Assets.h"

#include "engine/Renderer.h"
#include "engine/Texture.h"
#include "game/AssetCatalogue.h"
#include "game/DataFiles.h"
#include "platform/Storage.h"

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
    const auto path =
        DataFiles::file(AssetCatalogue::IMAGE_DIRECTORY + name + AssetCatalogue::IMAGE_EXTENSION);
    auto texture = engine::Texture::fromFile(*renderer, path.string(), name);
    if (!texture) {
        throw std::runtime_error("missing image " + path.string());
    }
    return cache.emplace(name, std::move(texture)).first->second.get();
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
void Assets::clear() {
    assetsCache().clear();
}

engine::Texture* PreloaderAssets::getTexture(const std::string& name) {
    return cachedImage(preloaderCache(), name);
}
void PreloaderAssets::clear() {
    preloaderCache().clear();
}

std::string EmbeddedAssets::mySpritesheet0() {
    return DataFiles::file(AssetCatalogue::SHEET_0_PNG).string();
}
std::string EmbeddedAssets::mySpritesheetXml0() {
    return DataFiles::file(AssetCatalogue::SHEET_0_XML).string();
}
std::string EmbeddedAssets::mySpritesheet1() {
    return DataFiles::file(AssetCatalogue::SHEET_1_PNG).string();
}
std::string EmbeddedAssets::mySpritesheetXml1() {
    return DataFiles::file(AssetCatalogue::SHEET_1_XML).string();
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
