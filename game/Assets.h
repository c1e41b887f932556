#pragma once

#include "game/DataFiles.h"

#include <map>
#include <memory>
#include <string>

namespace engine {
class Renderer;
class Texture;
} // namespace engine

namespace game {

// Separate images of the data files' images/ folder, made into textures on first request and kept for the
// launch. The same name always gives the same texture.
class ImageCache {
public:
    ImageCache(engine::Renderer* renderer, const DataFiles& dataFiles);
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // Throws when the image is missing or the renderer does not exist yet. The picture comes from the art
    // set in use; its size is in 1x units.
    engine::Texture* getTexture(const std::string& name);
    // The picture made once at scaleX x scaleY its size, in the window's own pixels: for pictures drawn at
    // a fixed scale, which would otherwise be stretched every frame. Its size is the scaled size.
    engine::Texture* getScaled(const std::string& name, double scaleX, double scaleY);
    // Whether the data files hold the picture (in the 1x set at least).
    [[nodiscard]] bool has(const std::string& name) const;
    void clear();
    // Takes every kept picture again from the art set now in use, each texture staying the same object (see
    // Texture::reload). A picture that cannot be read keeps its pixels, and the log says so. Returns how
    // many were taken again.
    int reload();

private:
    engine::Renderer* renderer_;
    const DataFiles& dataFiles_;
    std::map<std::string, std::unique_ptr<engine::Texture>> cache_;
};

// The menu's and the scrolling sky's images: BgWelcome, BgLayer0 ... BgLayer5, and the particle picture.
class Assets : public ImageCache {
public:
    using ImageCache::ImageCache;
    // The two power-up trails' shared particle picture.
    engine::Texture* ParticleTexture() { return getTexture("ParticleTexture"); }
};

// The preloader's images: BgPreloader, luce, titleWordLeft, titleWordRight, titleHero, bgPreloaderStella,
// tollerbyButton.
class PreloaderAssets : public ImageCache {
public:
    using ImageCache::ImageCache;
};

// The two texture atlases: each a PNG sheet and its XML description.
struct EmbeddedAssets {
    static std::string mySpritesheet0(const DataFiles& data);
    static std::string mySpritesheetXml0(const DataFiles& data);
    static std::string mySpritesheet1(const DataFiles& data);
    static std::string mySpritesheetXml1(const DataFiles& data);
};

// The two power-up trails' emitter descriptions.
struct ParticleAssets {
    static std::string ParticleCoffeeXML(const DataFiles& data);
    static std::string ParticleMushroomXML(const DataFiles& data);
};

} // namespace game
