#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Texture.h"
#include "engine/TextureAtlas.h"

namespace engine {

class Renderer;

// Loads texture atlases and single textures and finds textures by name across all of them.
class AssetManager {
public:
    explicit AssetManager(Renderer& renderer);
    ~AssetManager();

    // The renderer the textures are made for; pictures drawn at run time are made for it too.
    [[nodiscard]] Renderer& renderer() const { return *renderer_; }

    void enqueueAtlas(std::string pngPath, std::string xmlPath);
    void enqueueTexture(std::string name, std::string path);
    [[nodiscard]] int numQueuedAssets() const { return static_cast<int>(queue_.size()); }

    // Loads the queue in one go, reporting the loaded ratio after each asset; the last report is 1 (also
    // for an empty queue). An asset that fails is logged and skipped. Returns the number of failures.
    int loadQueue(const std::function<void(double ratio)>& onProgress = {});

    void addAtlas(std::unique_ptr<TextureAtlas> atlas);
    // The atlases in the order they were added.
    [[nodiscard]] const std::vector<std::unique_ptr<TextureAtlas>>& atlases() const { return atlases_; }
    void addTexture(std::string name, std::unique_ptr<Texture> texture);

    // Named textures first, then the atlases in the order they were added. Null when absent.
    [[nodiscard]] Texture* getTexture(std::string_view name) const;
    // Across all atlases and named textures, in case-insensitive name order.
    [[nodiscard]] std::vector<Texture*> getTextures(std::string_view prefix = {}) const;
    [[nodiscard]] std::vector<std::string> getTextureNames(std::string_view prefix = {}) const;

    void purge();

private:
    struct Queued {
        std::string name;
        std::string path;
        std::string xmlPath;
    };
    struct Named {
        std::string name;
        std::unique_ptr<Texture> texture;
    };

    Renderer* renderer_;
    std::vector<Queued> queue_;
    std::vector<std::unique_ptr<TextureAtlas>> atlases_;
    std::vector<Named> textures_;
};

} // namespace engine
