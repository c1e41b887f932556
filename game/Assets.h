#pragma once

#include <string>

namespace engine {
class Texture;
}

namespace game {

// The separate images of the menu and the scrolling sky, made into textures on first request and kept.
struct Assets {
    // BgWelcome, BgLayer0 ... BgLayer5. The same name always gives the same texture.
    static engine::Texture* getTexture(const std::string& name);
    // The picture made once at scaleX x scaleY its size, in the window's own pixels: for pictures drawn at
    // a fixed scale, which would otherwise be stretched every frame. Its size is the scaled size.
    static engine::Texture* getScaled(const std::string& name, double scaleX, double scaleY);
    static void clear();
};

// The preloader's images: BgPreloader, luce, titleWordLeft, titleWordRight, titleHero, bgPreloaderStella,
// tollerbyButton.
struct PreloaderAssets {
    static engine::Texture* getTexture(const std::string& name);
    static engine::Texture* getScaled(const std::string& name, double scaleX, double scaleY);
    static void clear();
};

// The two texture atlases: each a PNG sheet and its XML description.
struct EmbeddedAssets {
    static std::string mySpritesheet0();
    static std::string mySpritesheetXml0();
    static std::string mySpritesheet1();
    static std::string mySpritesheetXml1();
};

// The two power-up trails' emitter descriptions and their shared particle picture.
struct ParticleAssets {
    static std::string ParticleCoffeeXML();
    static std::string ParticleMushroomXML();
    static engine::Texture* ParticleTexture();
};

} // namespace game
