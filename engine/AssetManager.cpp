/*
 * Holds the textures and atlases of the game and answers lookups by name or prefix over both.
 * Assets are queued first and loaded together by loadQueue, which passes each result to addTexture
 * or addAtlas; these can also be called directly. Lookups hand out plain pointers while ownership
 * stays here, so replacing a texture or purging ends the life of what was handed out.
 */
#include "engine/AssetManager.h"

#include <algorithm>

#include <spdlog/spdlog.h>

namespace engine {

AssetManager::AssetManager(Renderer& renderer) : renderer_(&renderer) {}

AssetManager::~AssetManager() = default;

void AssetManager::enqueueAtlas(std::string pngPath, std::string xmlPath, double drawScale) {
    queue_.push_back(Queued{{}, std::move(pngPath), std::move(xmlPath), drawScale});
}

void AssetManager::enqueueTexture(std::string name, std::string path) {
    queue_.push_back(Queued{std::move(name), std::move(path), {}});
}

int AssetManager::loadQueue(const std::function<void(double)>& onProgress) {
    // The queue is taken over before loading, so an asset that onProgress enqueues waits for the
    // next call and does not disturb this loop.
    std::vector<Queued> queue = std::move(queue_);
    queue_.clear();
    int failures = 0;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        const Queued& item = queue[i];
        try {
            // An empty XML path is what marks an entry as a single texture.
            if (item.xmlPath.empty()) {
                addTexture(item.name, Texture::fromFile(*renderer_, item.path, item.name));
            } else {
                addAtlas(TextureAtlas::fromFiles(*renderer_, item.path, item.xmlPath, item.drawScale));
            }
        } catch (const std::exception& error) {
            // One bad asset does not stop the rest, and it still counts as progress: with four in
            // the queue the reports are 0.25, 0.5, 0.75 and 1, whatever fails.
            ++failures;
            spdlog::error("asset {} not loaded: {}", item.xmlPath.empty() ? item.path : item.xmlPath,
                          error.what());
        }
        if (onProgress) {
            onProgress(static_cast<double>(i + 1) / static_cast<double>(queue.size()));
        }
    }
    if (queue.empty() && onProgress) {
        onProgress(1.0);
    }
    return failures;
}

// A null atlas is ignored, so the lookups can dereference each entry without a check.
void AssetManager::addAtlas(std::unique_ptr<TextureAtlas> atlas) {
    if (atlas) {
        atlases_.push_back(std::move(atlas));
    }
}

void AssetManager::addTexture(std::string name, std::unique_ptr<Texture> texture) {
    auto it =
        std::find_if(textures_.begin(), textures_.end(), [&](const Named& n) { return n.name == name; });
    if (it != textures_.end()) {
        // A name is held once. The new texture takes the old one's place in the list, and the old
        // one is destroyed, so pointers to it must be gone by then.
        it->texture = std::move(texture);
    } else {
        textures_.push_back(Named{std::move(name), std::move(texture)});
    }
}

// The first match wins, so a named texture hides one of the same name in an atlas, and an earlier
// atlas hides a later one.
Texture* AssetManager::getTexture(std::string_view name) const {
    for (const Named& named : textures_) {
        if (named.name == name) {
            return named.texture.get();
        }
    }
    for (const auto& atlas : atlases_) {
        if (Texture* texture = atlas->getTexture(name)) {
            return texture;
        }
    }
    return nullptr;
}

std::vector<Texture*> AssetManager::getTextures(std::string_view prefix) const {
    // The name travels with the texture for the sort: a single texture goes by the name it was
    // added under, one from an atlas by its own.
    std::vector<std::pair<std::string_view, Texture*>> found;
    for (const Named& named : textures_) {
        if (named.name.starts_with(prefix)) {
            found.emplace_back(named.name, named.texture.get());
        }
    }
    for (const auto& atlas : atlases_) {
        for (Texture* texture : atlas->getTextures(prefix)) {
            found.emplace_back(texture->name(), texture);
        }
    }
    // Stable, so that names that compare equal stay in the order of collection, named textures
    // first. Nothing is dropped: a name found in two places gives two entries.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return TextureAtlas::nameLess(a.first, b.first); });
    std::vector<Texture*> result;
    result.reserve(found.size());
    for (const auto& entry : found) {
        result.push_back(entry.second);
    }
    return result;
}

std::vector<std::string> AssetManager::getTextureNames(std::string_view prefix) const {
    std::vector<std::string> names;
    for (const Named& named : textures_) {
        if (named.name.starts_with(prefix)) {
            names.push_back(named.name);
        }
    }
    for (const auto& atlas : atlases_) {
        for (std::string& name : atlas->getNames(prefix)) {
            names.push_back(std::move(name));
        }
    }
    // The same comparison as in getTextures, so both lists follow one order of names.
    std::stable_sort(names.begin(), names.end(), TextureAtlas::nameLess);
    return names;
}

// Also forgets what is queued but not yet loaded.
void AssetManager::purge() {
    queue_.clear();
    textures_.clear();
    atlases_.clear();
}

} // namespace engine
