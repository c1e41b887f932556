#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/AlphaSpans.h"
#include "engine/Rectangle.h"

struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Renderer;

// Pixels on the GPU: either a root texture with its own SDL_Texture, or a region of a root (an atlas
// entry), optionally trimmed: then frame() places the region inside a larger logical frame, whose size is
// width() x height().
//
// A texture drawn from a high-resolution art set holds `scale()` pixels of its root per unit of size: its
// region and frame are in the root's pixels, its width() and height() in units (those of the 1x set), so
// layout and collision boxes do not depend on the set. A region takes its root's scale.
//
// A root texture keeps what it was made from (its file path or a copy of its pixels) so that the renderer
// can rebuild every SDL_Texture after the device is reset. A region must not outlive its root.
//
// For a renderer that makes pixels when they are drawn (Renderer::setPixelsWhenDrawn), a picture from a PNG
// file takes its size from the file's header and is decoded the first time anything asks for its pixels
// (sdlTexture, isOpaque, spans; and the region and frame of a resized picture, which trims its empty rows).
// A picture that then fails to decode is logged and draws nothing.
class Texture {
public:
    static std::unique_ptr<Texture> fromFile(Renderer& renderer, const std::string& path,
                                             std::string name = {}, double scale = 1.0);
    // The picture in `path` (of `fileScale` pixels per unit) made once scaleX x scaleY times its size, in
    // pixels of `outputScale` per unit: for a picture that would otherwise be stretched every frame. Its size
    // is its whole pixels (each side rounded), the size it is drawn at. Empty rows at its top and bottom are
    // trimmed off (kept in its frame). When the renderer stretches every
    // frame, the file's pixels are kept as they are and stretched to the same size by each draw.
    static std::unique_ptr<Texture> fromFileResized(Renderer& renderer, const std::string& path,
                                                    double fileScale, double scaleX, double scaleY,
                                                    double outputScale, std::string name = {});
    // The pixels `make` returns (a new surface, freed here); `make` is called again to rebuild them after a
    // device reset, so that pixels made at load need not be kept in memory.
    static std::unique_ptr<Texture> fromMade(Renderer& renderer, std::function<SDL_Surface*()> make,
                                             std::string name = {});
    // Encoded image bytes (PNG etc.), e.g. an embedded bitmap.
    static std::unique_ptr<Texture> fromMemory(Renderer& renderer, const void* data, std::size_t size,
                                               std::string name = {});
    // Copies the surface; the caller keeps ownership of it.
    static std::unique_ptr<Texture> fromSurface(Renderer& renderer, SDL_Surface* surface,
                                                std::string name = {});
    // Pixels as 0xAARRGGBB, row by row; drawn upright at their own size, as their spans (see spans()).
    static std::unique_ptr<Texture> fromPixels(Renderer& renderer, int width, int height,
                                               const std::uint32_t* argb, std::string name = {});
    // The same with pixels worked out by `make` (width x height of them): at once, or when first drawn for
    // a renderer that makes pixels then.
    static std::unique_ptr<Texture> fromPixels(Renderer& renderer, int width, int height,
                                               std::function<std::vector<std::uint32_t>()> make,
                                               std::string name = {});
    // A picture whose owner writes its pixels again and again in place (a text that changes): a kept
    // ARGB8888 surface of width x height pixels, which canvasSurface() gives to write, and a streaming
    // texture of the same size, which showCanvas() updates.
    static std::unique_ptr<Texture> canvas(Renderer& renderer, int width, int height, std::string name = {});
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

    // The logical size in units (the frame's when trimmed).
    [[nodiscard]] double width() const;
    [[nodiscard]] double height() const;
    [[nodiscard]] const std::string& name() const { return name_; }
    // Root pixels per unit of size.
    [[nodiscard]] double scale() const { return root().scale_; }
    // Only for a root; its regions follow.
    void setScale(double scale);
    // The pixels of the root this texture shows.
    [[nodiscard]] const Rectangle& region() const { return trimmedLater().region_; }
    [[nodiscard]] const std::optional<Rectangle>& frame() const { return trimmedLater().frame_; }
    [[nodiscard]] bool rotated() const { return rotated_; }
    // For a picture made at its drawn size with an alpha channel (resized from its file, or made from
    // pixels): the pieces of the root that show something, so that drawing it upright at its own size need
    // not blend the rest. Empty for every other picture.
    [[nodiscard]] const std::vector<AlphaSpan>& spans() const { return root().withPixels().spans_; }
    // For a picture drawn as its spans by the software renderer, with spans of both kinds: its partly
    // transparent spans packed side by side into a texture of their own (see AlphaSpan::packedX), always
    // blended, so that the picture's own texture only ever copies. SDL's software blitter maps a texture
    // again, allocating, each time its blend mode changes. Null otherwise.
    [[nodiscard]] SDL_Texture* blendedSpans() const { return root().withPixels().blendedSpans_; }
    // Units down per unit across of the root's pixels: 1 except for a picture stretched by every draw.
    [[nodiscard]] double verticalStretch() const { return root().verticalStretch_; }
    [[nodiscard]] const Texture& root() const { return root_ != nullptr ? *root_ : *this; }
    [[nodiscard]] bool isRoot() const { return root_ == nullptr; }
    [[nodiscard]] SDL_Texture* sdlTexture() const { return root().withPixels().sdlTexture_; }
    // Whether the root's pixels have no alpha channel: drawn at full alpha they need no blending.
    [[nodiscard]] bool isOpaque() const { return root().withPixels().opaque_; }
    // Whether the pixels are still to be decoded (see above).
    [[nodiscard]] bool pixelsPending() const { return root().pixelsPending_; }
    [[nodiscard]] Renderer& renderer() const { return *renderer_; }
    // A note that code reading the display tree every frame may keep with the texture (what its name told
    // that reader), so that the name is read once; 0 until set.
    [[nodiscard]] std::uint64_t readerNote() const { return readerNote_; }
    void setReaderNote(std::uint64_t note) const { readerNote_ = note; }

    // A canvas's pixels (null for every other texture).
    [[nodiscard]] SDL_Surface* canvasSurface() const { return canvas_ ? sourceSurface_.get() : nullptr; }
    // Uploads the canvas's pixels in the rectangle and shows those alone (as its region). Whatever the
    // renderer kept of the pixels before is forgotten, as for a texture destroyed and made again.
    void showCanvas(int x, int y, int width, int height);

    // Rebuilds the SDL_Texture of a root from its source; the renderer calls this after a device reset.
    void recreate();
    // A root made from a file takes its pixels from another file of the same picture drawn at `fileScale`
    // pixels per unit (another art set): its size in units stays, so whatever shows it is unchanged but for
    // the sharpness. The same file again changes nothing. Throws, leaving the texture as it was, when the
    // file cannot be read.
    void reload(const std::string& path, double fileScale);
    // A region shows the same picture in another root (the same atlas entry in another art set); the caller
    // keeps that root alive as long as this region.
    void rebind(const Texture& region);

private:
    friend class Renderer;
    struct SurfaceDeleter {
        void operator()(SDL_Surface* surface) const;
    };
    using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

    Texture(Renderer& renderer, std::string name);
    static std::unique_ptr<Texture> fromOwnedSurface(Renderer& renderer, SurfacePtr surface, std::string path,
                                                     std::string name);
    // How a resized picture is made from its file.
    struct Resize {
        double fileScale;
        double scaleX;
        double scaleY;
        double outputScale;
    };
    // The resized pixels with their empty top and bottom rows cut off; `frame` places them in the whole
    // picture (in pixels).
    static SurfacePtr resizedSurface(const std::string& path, const Resize& resize, Rectangle& frame);
    void upload(SDL_Surface* surface);
    // The size a resized picture is made at, from its file's size in pixels.
    struct ResizedSize {
        int pixelsW;
        int pixelsH;
    };
    static ResizedSize resizedSize(int fileWidth, int fileHeight, const Resize& resize);
    // Decodes the pixels of a root whose pixels wait; `this` is then as it would have been made at once.
    const Texture& withPixels() const {
        if (pixelsPending_) {
            makePixels();
        }
        return *this;
    }
    // A resized root learns its trimmed region and frame with its pixels.
    const Texture& trimmedLater() const { return pixelsPending_ && resize_ ? withPixels() : *this; }
    void makePixels() const;
    // The resized pixels uploaded, with the region, frame, scale and spans they give.
    void takeResized(SurfacePtr surface, const Rectangle& frame);
    static bool rowIsClear(const SDL_Surface* surface, int row);
    static SurfacePtr argbSurface(int width, int height, const std::uint32_t* argb);
    void destroySdlTexture();
    // Makes blendedSpans() from the picture's pixels, when it needs one.
    void packBlendedSpans(const SDL_Surface* surface);

    Renderer* renderer_;
    std::string name_;
    const Texture* root_ = nullptr;
    Rectangle region_;
    std::optional<Rectangle> frame_;
    bool rotated_ = false;
    bool opaque_ = false;
    bool pixelsPending_ = false;
    bool canvas_ = false;
    double scale_ = 1.0;
    // The file's own pixels per unit, for a root made from a file.
    double fileScale_ = 1.0;
    double verticalStretch_ = 1.0;
    SDL_Texture* sdlTexture_ = nullptr;
    SDL_Texture* blendedSpans_ = nullptr;
    std::string sourcePath_;
    std::optional<Resize> resize_;
    SurfacePtr sourceSurface_;
    std::function<SDL_Surface*()> make_;
    std::function<std::vector<std::uint32_t>()> pixelMaker_;
    std::vector<AlphaSpan> spans_;
    mutable std::uint64_t readerNote_ = 0;
};

} // namespace engine
