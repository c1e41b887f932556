#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/Rectangle.h"

struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Renderer;

// Pixels on the GPU: either a root texture with its own SDL_Texture, or a region of a root (an atlas
// entry), optionally trimmed: then frame() places the region inside a larger logical frame, whose size is
// width() x height().
//
// A root texture keeps what it was made from (its file path or a copy of its pixels) so that the renderer
// can rebuild every SDL_Texture after the device is reset. A region must not outlive its root.
class Texture {
public:
    static std::unique_ptr<Texture> fromFile(Renderer& renderer, const std::string& path,
                                             std::string name = {});
    // Encoded image bytes (PNG etc.), e.g. an embedded bitmap.
    static std::unique_ptr<Texture> fromMemory(Renderer& renderer, const void* data, std::size_t size,
                                               std::string name = {});
    // Copies the surface; the caller keeps ownership of it.
    static std::unique_ptr<Texture> fromSurface(Renderer& renderer, SDL_Surface* surface,
                                                std::string name = {});
    // Pixels as 0xAARRGGBB, row by row.
    static std::unique_ptr<Texture> fromPixels(Renderer& renderer, int width, int height,
                                               const std::uint32_t* argb, std::string name = {});
    // A fully transparent texture.
    static std::unique_ptr<Texture> empty(Renderer& renderer, int width, int height, std::string name = {});
    // `region` in the root's pixels; a frame's x and y are the (usually negative) offset of the frame from
    // the region. `rotated`: the region holds the image turned 90 degrees counter-clockwise.
    static std::unique_ptr<Texture> fromRegion(const Texture& parent, const Rectangle& region,
                                               std::optional<Rectangle> frame = {}, bool rotated = false,
                                               std::string name = {});

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // The logical size (the frame's when trimmed).
    [[nodiscard]] double width() const;
    [[nodiscard]] double height() const;
    [[nodiscard]] const std::string& name() const { return name_; }
    // The pixels of the root this texture shows.
    [[nodiscard]] const Rectangle& region() const { return region_; }
    [[nodiscard]] const std::optional<Rectangle>& frame() const { return frame_; }
    [[nodiscard]] bool rotated() const { return rotated_; }
    [[nodiscard]] const Texture& root() const { return root_ != nullptr ? *root_ : *this; }
    [[nodiscard]] bool isRoot() const { return root_ == nullptr; }
    [[nodiscard]] SDL_Texture* sdlTexture() const { return root().sdlTexture_; }
    // Whether the root's pixels have no alpha channel: drawn at full alpha they need no blending.
    [[nodiscard]] bool isOpaque() const { return root().opaque_; }
    [[nodiscard]] Renderer& renderer() const { return *renderer_; }
    // A note that code reading the display tree every frame may keep with the texture (what its name told
    // that reader), so that the name is read once; 0 until set.
    [[nodiscard]] std::uint64_t readerNote() const { return readerNote_; }
    void setReaderNote(std::uint64_t note) const { readerNote_ = note; }

    // Rebuilds the SDL_Texture of a root from its source; the renderer calls this after a device reset.
    void recreate();

private:
    friend class Renderer;
    struct SurfaceDeleter {
        void operator()(SDL_Surface* surface) const;
    };
    using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

    Texture(Renderer& renderer, std::string name);
    static std::unique_ptr<Texture> fromOwnedSurface(Renderer& renderer, SurfacePtr surface, std::string path,
                                                     std::string name);
    void upload(SDL_Surface* surface);
    void destroySdlTexture();

    Renderer* renderer_;
    std::string name_;
    const Texture* root_ = nullptr;
    Rectangle region_;
    std::optional<Rectangle> frame_;
    bool rotated_ = false;
    bool opaque_ = false;
    SDL_Texture* sdlTexture_ = nullptr;
    std::string sourcePath_;
    SurfacePtr sourceSurface_;
    mutable std::uint64_t readerNote_ = 0;
};

} // namespace engine
