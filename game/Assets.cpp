#include "game/Assets.h"

#include "engine/Renderer.h"
#include "engine/Texture.h"
#include "game/AssetCatalogue.h"
#include "platform/Storage.h"

#include <stdexcept>

namespace game {

ImageCache::ImageCache(engine::Renderer* renderer, const DataFiles& dataFiles)
    : renderer_(renderer), dataFiles_(dataFiles) {}

ImageCache::~ImageCache() = default;

engine::Texture* ImageCache::getTexture(const std::string& name) {
    if (auto it = cache_.find(name); it != cache_.end()) {
        return it->second.get();
    }
    if (renderer_ == nullptr) {
        throw std::logic_error("image " + name + " requested before the renderer exists");
    }
    const auto path =
        dataFiles_.file(AssetCatalogue::IMAGE_DIRECTORY + name + AssetCatalogue::IMAGE_EXTENSION);
    auto texture = engine::Texture::fromFile(*renderer_, path.string(), name);
    if (!texture) {
        throw std::runtime_error("missing image " + path.string());
    }
    return cache_.emplace(name, std::move(texture)).first->second.get();
}

void ImageCache::clear() {
    cache_.clear();
}

std::string EmbeddedAssets::mySpritesheet0(const DataFiles& data) {
    return data.file(AssetCatalogue::SHEET_0_PNG).string();
}
std::string EmbeddedAssets::mySpritesheetXml0(const DataFiles& data) {
    return data.file(AssetCatalogue::SHEET_0_XML).string();
}
std::string EmbeddedAssets::mySpritesheet1(const DataFiles& data) {
    return data.file(AssetCatalogue::SHEET_1_PNG).string();
}
std::string EmbeddedAssets::mySpritesheetXml1(const DataFiles& data) {
    return data.file(AssetCatalogue::SHEET_1_XML).string();
}

std::string ParticleAssets::ParticleCoffeeXML(const DataFiles& data) {
    return platform::readFile(data.file(AssetCatalogue::PARTICLE_COFFEE)).value_or("");
}
std::string ParticleAssets::ParticleMushroomXML(const DataFiles& data) {
    return platform::readFile(data.file(AssetCatalogue::PARTICLE_MUSHROOM)).value_or("");
}

} // namespace game
