/*
 * Turns image files, encoded memory, surfaces and computed pixels into SDL textures, and keeps for
 * each one the means to make it again. A root texture owns the SDL texture and registers with the
 * renderer, while a region only points to its root and describes a rectangle in it. A factory
 * either uploads at once or, when the renderer wants pixels only when drawn, records the size and
 * leaves the rest to makePixels(). Upload comes before packBlendedSpans(), because upload()
 * destroys the earlier pack together with the earlier texture. After a device reset, recreate()
 * goes back to the maker, the file or the kept surface.
 */
#include "engine/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include <SDL.h>
#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include "engine/PngHeader.h"
#include "engine/Renderer.h"

namespace engine {

void Texture::SurfaceDeleter::operator()(SDL_Surface* surface) const {
    SDL_FreeSurface(surface);
}

Texture::Texture(Renderer& renderer, std::string name) : renderer_(&renderer), name_(std::move(name)) {}

// Only a root has an SDL texture and a place in the renderer's register, so destroying a region
// leaves the shared pixels alone. Regions hold a plain pointer to their root, which therefore has
// to outlive them.
Texture::~Texture() {
    if (isRoot()) {
        destroySdlTexture();
        if (renderer_ != nullptr) {
            renderer_->unregisterTexture(this);
        }
    }
}

// Takes ownership of the surface. With a path the surface is freed when this returns, and
// recreate() reads the file; without one the surface stays in sourceSurface_ as the only copy to
// restore from. Registration comes last, so an upload that throws leaves nothing registered.
std::unique_ptr<Texture> Texture::fromOwnedSurface(Renderer& renderer, SurfacePtr surface, std::string path,
                                                   std::string name) {
    std::unique_ptr<Texture> texture(new Texture(renderer, std::move(name)));
    texture->region_ = {0.0, 0.0, static_cast<double>(surface->w), static_cast<double>(surface->h)};
    texture->upload(surface.get());
    // A file can be read again after a device reset; other pixels must be kept.
    texture->sourcePath_ = std::move(path);
    if (texture->sourcePath_.empty()) {
        texture->sourceSurface_ = std::move(surface);
    }
    renderer.registerTexture(texture.get());
    return texture;
}

std::unique_ptr<Texture> Texture::fromFile(Renderer& renderer, const std::string& path, std::string name,
                                           double scale) {
    if (renderer.pixelsWhenDrawn()) {
        std::string headerError;
        // The header alone gives the size, so layout can go on before anything is decoded. When it
        // cannot be read as a PNG header, control falls through to the full decode below.
        if (const std::optional<PngHeader> header = PngHeader::read(path, headerError)) {
            std::unique_ptr<Texture> texture(new Texture(renderer, name.empty() ? path : std::move(name)));
            texture->region_ = {0.0, 0.0, static_cast<double>(header->width),
                                static_cast<double>(header->height)};
            texture->sourcePath_ = path;
            texture->pixelsPending_ = true;
            renderer.registerTexture(texture.get());
            texture->setScale(scale);
            // Kept apart from scale_ because reload() divides by it. A scale of zero or less is
            // ignored by setScale() and becomes 1 here, so that division stays valid.
            texture->fileScale_ = scale > 0.0 ? scale : 1.0;
            return texture;
        }
    }
    SurfacePtr surface(IMG_Load(path.c_str()));
    if (!surface) {
        throw std::runtime_error("cannot load image " + path + ": " + IMG_GetError());
    }
    auto texture =
        fromOwnedSurface(renderer, std::move(surface), path, name.empty() ? path : std::move(name));
    texture->setScale(scale);
    texture->fileScale_ = scale > 0.0 ? scale : 1.0;
    return texture;
}

// Gives the output size in whole pixels, at least 1 by 1 so that a surface can be made. A file 200
// pixels wide with fileScale 2, scaleX 1.5 and outputScale 1.25 gives 200 / 2 * 1.5 = 150 units,
// then 187.5, rounded to 188 pixels.
Texture::ResizedSize Texture::resizedSize(int fileWidth, int fileHeight, const Resize& resize) {
    const double width = fileWidth / resize.fileScale * resize.scaleX;
    const double height = fileHeight / resize.fileScale * resize.scaleY;
    return {std::max(1, static_cast<int>(std::lround(width * resize.outputScale))),
            std::max(1, static_cast<int>(std::lround(height * resize.outputScale)))};
}

// Decodes the file, stretches it to resizedSize() and cuts clear rows off the top and bottom. The
// frame tells where the remaining rows sit in the full picture, so a caller has to keep both
// together. Any failure throws, and no member is touched.
Texture::SurfacePtr Texture::resizedSurface(const std::string& path, const Resize& resize, Rectangle& frame) {
    SurfacePtr loaded(IMG_Load(path.c_str()));
    if (!loaded) {
        throw std::runtime_error("cannot load image " + path + ": " + IMG_GetError());
    }
    const ResizedSize size = resizedSize(loaded->w, loaded->h, resize);
    const int pixelsW = size.pixelsW;
    const int pixelsH = size.pixelsH;
    // Kept without an alpha channel when it had none, so that it is still copied rather than blended.
    const bool alpha = loaded->format->Amask != 0;
    const Uint32 format = alpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888;
    // SDL_SoftStretchLinear needs both surfaces in the same 32-bit format, whatever the file
    // decoded to.
    SurfacePtr source(SDL_ConvertSurfaceFormat(loaded.get(), format, 0));
    loaded.reset();
    SurfacePtr resized(SDL_CreateRGBSurfaceWithFormat(0, pixelsW, pixelsH, 32, format));
    if (!source || !resized) {
        throw std::runtime_error("cannot resize image " + path + ": " + SDL_GetError());
    }
    if (source->w == pixelsW && source->h == pixelsH) {
        // Without this the blit would blend the pixels onto the clear target, darkening the
        // half-transparent ones instead of copying colour and alpha as they are.
        SDL_SetSurfaceBlendMode(source.get(), SDL_BLENDMODE_NONE);
        SDL_BlitSurface(source.get(), nullptr, resized.get(), nullptr);
    } else if (SDL_SoftStretchLinear(source.get(), nullptr, resized.get(), nullptr) != 0) {
        throw std::runtime_error("cannot resize image " + path + ": " + SDL_GetError());
    }
    source.reset();
    // Rows with nothing in them (a cloud layer is mostly open sky) are left out of the pixels and kept in the
    // frame, so that drawing blends only the rows that show something.
    int top = 0;
    int bottom = pixelsH;
    // Both loops stop with one row left. A fully clear picture 100 rows high ends with top 99 and
    // bottom 100, so the surface never gets a height of zero. Opaque pictures skip this, since
    // rowIsClear() would find each of their rows clear.
    if (alpha) {
        while (top < bottom - 1 && rowIsClear(resized.get(), top)) {
            ++top;
        }
        while (bottom > top + 1 && rowIsClear(resized.get(), bottom - 1)) {
            --bottom;
        }
    }
    // The offset is negative because the frame starts above the kept rows. With 100 rows of which
    // 10 to 89 show something, the frame has y -10 and height 100 while the surface has 80 rows.
    frame =
        Rectangle{0.0, static_cast<double>(-top), static_cast<double>(pixelsW), static_cast<double>(pixelsH)};
    if (top > 0 || bottom < pixelsH) {
        SurfacePtr rows(SDL_CreateRGBSurfaceWithFormat(0, pixelsW, bottom - top, 32, format));
        if (!rows) {
            throw std::runtime_error("cannot resize image " + path + ": " + SDL_GetError());
        }
        SDL_SetSurfaceBlendMode(resized.get(), SDL_BLENDMODE_NONE);
        SDL_Rect band{0, top, pixelsW, bottom - top};
        SDL_BlitSurface(resized.get(), &band, rows.get(), nullptr);
        resized = std::move(rows);
    }
    return resized;
}

// Makes a picture whose pixels already have the size they are shown at, so that drawing need not
// stretch it. The scales must be positive, since they are used as divisors here or in the size
// calculations.
std::unique_ptr<Texture> Texture::fromFileResized(Renderer& renderer, const std::string& path,
                                                  double fileScale, double scaleX, double scaleY,
                                                  double outputScale, std::string name) {
    if (renderer.stretchEveryFrame()) {
        // The horizontal stretch goes into the texture's scale and the rest into verticalStretch_.
        // A 200 by 100 file with fileScale 2, scaleX 1.5 and scaleY 3 gets scale 1.333 and stretch
        // 2, so it shows as 150 by 150, the same as 200 / 2 * 1.5 by 100 / 2 * 3.
        auto texture = fromFile(renderer, path, name.empty() ? path : std::move(name), fileScale / scaleX);
        texture->verticalStretch_ = scaleY / scaleX;
        // fromFile() stored fileScale / scaleX here. reload() compares and divides by the file's
        // own scale, so that is put back.
        texture->fileScale_ = fileScale;
        return texture;
    }
    const Resize resize{fileScale, scaleX, scaleY, outputScale};
    std::unique_ptr<Texture> texture(new Texture(renderer, name.empty() ? path : std::move(name)));
    // After a device reset the picture is made again from its file, rather than kept twice in memory.
    texture->sourcePath_ = path;
    texture->resize_ = resize;
    if (renderer.pixelsWhenDrawn()) {
        std::string headerError;
        if (const std::optional<PngHeader> header = PngHeader::read(path, headerError)) {
            // Its whole size until the pixels tell which empty rows to trim.
            const ResizedSize size = resizedSize(header->width, header->height, resize);
            texture->region_ = {0.0, 0.0, static_cast<double>(size.pixelsW),
                                static_cast<double>(size.pixelsH)};
            texture->scale_ = resize.outputScale;
            texture->pixelsPending_ = true;
            renderer.registerTexture(texture.get());
            return texture;
        }
    }
    Rectangle frame;
    SurfacePtr surface = resizedSurface(path, resize, frame);
    texture->takeResized(std::move(surface), frame);
    renderer.registerTexture(texture.get());
    return texture;
}

// Installs the result of resizedSurface() as this root's pixels, region, spans and frame. resize_
// must already be set, as the scale is taken from it. The surface is freed on return, because the
// file serves for a later recreate().
void Texture::takeResized(SurfacePtr surface, const Rectangle& frame) {
    upload(surface.get());
    region_ = {0.0, 0.0, static_cast<double>(surface->w), static_cast<double>(surface->h)};
    spans_ = surface->format->Amask != 0 ? alphaSpans(surface.get()) : std::vector<AlphaSpan>{};
    packBlendedSpans(surface.get());
    // Its size is its whole pixels, the size it shows: pictures laid edge to edge by their sizes meet
    // without a gap or a step, whatever their sizes at the scale they were made for rounded to.
    scale_ = resize_->outputScale;
    // Rows cut only from the bottom leave frame.y at 0, so the height has to be compared too. An
    // untrimmed picture gets no frame, which also clears one left by an earlier file.
    const bool trimmed = frame.y != 0.0 || frame.height != surface->h;
    frame_ = trimmed ? std::optional<Rectangle>(frame) : std::nullopt;
}

// Does the work a factory put off, choosing by what that factory stored: a pixel maker, a resize
// or a plain file. The resize test comes before the plain file because a resized texture has a
// sourcePath_ as well.
void Texture::makePixels() const {
    // Only a root's pixels wait, and the root is never made const: it is owned through a unique_ptr.
    auto& self = const_cast<Texture&>(*this);
    // Cleared before the work, so a picture that fails no longer counts as waiting, and recreate()
    // will not pass it over.
    self.pixelsPending_ = false;
    try {
        if (pixelMaker_) {
            const std::vector<std::uint32_t> argb = pixelMaker_();
            // Dropping the maker frees whatever it captured; from here on the kept surface is the
            // source.
            self.pixelMaker_ = nullptr;
            SurfacePtr surface =
                argbSurface(static_cast<int>(region_.width), static_cast<int>(region_.height), argb.data());
            self.spans_ = alphaSpans(surface.get());
            self.upload(surface.get());
            self.packBlendedSpans(surface.get());
            // Kept for a device reset, as pixels made at once are.
            self.sourceSurface_ = std::move(surface);
        } else if (resize_) {
            Rectangle frame;
            SurfacePtr surface = resizedSurface(sourcePath_, *resize_, frame);
            // This replaces the full size guessed from the header with the trimmed region and its
            // frame. The size shown stays the same, since the frame still has the full size.
            self.takeResized(std::move(surface), frame);
        } else {
            SurfacePtr surface(IMG_Load(sourcePath_.c_str()));
            if (!surface) {
                throw std::runtime_error("cannot load image " + sourcePath_ + ": " + IMG_GetError());
            }
            self.upload(surface.get());
        }
    } catch (const std::exception& e) {
        spdlog::error("picture {} is not drawn: {}", name_, e.what());
    }
}

// Expects a surface with 32-bit pixels and an alpha mask. With a mask of 0 the test could never
// find a visible pixel, and any row would count as clear.
bool Texture::rowIsClear(const SDL_Surface* surface, int row) {
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(
        static_cast<const unsigned char*>(surface->pixels) + row * surface->pitch);
    const std::uint32_t mask = surface->format->Amask;
    for (int x = 0; x < surface->w; ++x) {
        if ((pixels[x] & mask) != 0) {
            return false;
        }
    }
    return true;
}

// A region ignores this, as does a scale of zero or less, which would break the divisions in
// width() and height().
void Texture::setScale(double scale) {
    if (isRoot() && scale > 0.0) {
        scale_ = scale;
    }
}

// The function must return a new surface each time, because ownership is taken and the surface is
// freed here. It is kept for recreate() to call again, so what it captures has to stay valid as
// long as the texture lives.
std::unique_ptr<Texture> Texture::fromMade(Renderer& renderer, std::function<SDL_Surface*()> make,
                                           std::string name) {
    SurfacePtr surface(make());
    if (!surface) {
        throw std::runtime_error("cannot make image " + name + ": " + SDL_GetError());
    }
    std::unique_ptr<Texture> texture(new Texture(renderer, std::move(name)));
    texture->region_ = {0.0, 0.0, static_cast<double>(surface->w), static_cast<double>(surface->h)};
    texture->upload(surface.get());
    texture->make_ = std::move(make);
    renderer.registerTexture(texture.get());
    return texture;
}

// The encoded bytes are needed only during this call: the decoded surface is what is kept for a
// device reset. The 1 makes SDL_image close the stream even when decoding fails.
std::unique_ptr<Texture> Texture::fromMemory(Renderer& renderer, const void* data, std::size_t size,
                                             std::string name) {
    SurfacePtr surface(IMG_Load_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1));
    if (!surface) {
        throw std::runtime_error("cannot decode image " + name + ": " + IMG_GetError());
    }
    return fromOwnedSurface(renderer, std::move(surface), {}, std::move(name));
}

// Works on a converted copy, so the caller still owns the surface passed in and may change or free
// it afterwards.
std::unique_ptr<Texture> Texture::fromSurface(Renderer& renderer, SDL_Surface* surface, std::string name) {
    SurfacePtr copy(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!copy) {
        throw std::runtime_error(std::string("cannot copy surface: ") + SDL_GetError());
    }
    return fromOwnedSurface(renderer, std::move(copy), {}, std::move(name));
}

std::unique_ptr<Texture> Texture::canvas(Renderer& renderer, int width, int height, std::string name) {
    SurfacePtr surface = argbSurface(width, height, nullptr);
    std::unique_ptr<Texture> texture(new Texture(renderer, std::move(name)));
    // Has to be set before upload(), which chooses a streaming texture by it.
    texture->canvas_ = true;
    texture->region_ = {0.0, 0.0, static_cast<double>(width), static_cast<double>(height)};
    texture->sourceSurface_ = std::move(surface);
    texture->upload(texture->sourceSurface_.get());
    renderer.registerTexture(texture.get());
    return texture;
}

// Copies one rectangle of the kept surface to the streaming texture and makes it the region shown.
// The new pixels must already be in sourceSurface_, and the rectangle must lie inside the canvas.
// The region is set even without an SDL texture, so it is right once recreate() uploads the whole
// surface.
void Texture::showCanvas(int x, int y, int width, int height) {
    region_ = {static_cast<double>(x), static_cast<double>(y), static_cast<double>(width),
               static_cast<double>(height)};
    if (sdlTexture_ == nullptr || !canvas_) {
        return;
    }
    renderer_->forgetSdlTexture(sdlTexture_);
    const SDL_Rect rect{x, y, width, height};
    const SDL_Surface* surface = sourceSurface_.get();
    // The pointer has to start at the same corner as the rectangle, at 4 bytes a pixel. With x 10,
    // y 2 and a pitch of 400 it starts 840 bytes in.
    if (SDL_UpdateTexture(sdlTexture_, &rect,
                          static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4,
                          surface->pitch) != 0) {
        spdlog::error("cannot update texture {}: {}", name_, SDL_GetError());
    }
}

// Makes a 32-bit surface from width * height tightly packed values, or a fully clear one when argb
// is null. Rows are copied one by one because the surface's pitch may be larger than the width in
// bytes.
Texture::SurfacePtr Texture::argbSurface(int width, int height, const std::uint32_t* argb) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        throw std::runtime_error(std::string("cannot create surface: ") + SDL_GetError());
    }
    for (int row = 0; row < height; ++row) {
        auto* dst = static_cast<unsigned char*>(surface->pixels) + row * surface->pitch;
        if (argb != nullptr) {
            std::memcpy(dst, argb + static_cast<std::size_t>(row) * width, sizeof(std::uint32_t) * width);
        } else {
            std::memset(dst, 0, sizeof(std::uint32_t) * width);
        }
    }
    return surface;
}

// When pixels wait, the function runs later from makePixels(), so anything it refers to must live
// until then. It has to return at least width * height values, which are read without a check.
std::unique_ptr<Texture> Texture::fromPixels(Renderer& renderer, int width, int height,
                                             std::function<std::vector<std::uint32_t>()> make,
                                             std::string name) {
    if (!renderer.pixelsWhenDrawn()) {
        const std::vector<std::uint32_t> argb = make();
        return fromPixels(renderer, width, height, argb.data(), std::move(name));
    }
    std::unique_ptr<Texture> texture(new Texture(renderer, std::move(name)));
    texture->region_ = {0.0, 0.0, static_cast<double>(width), static_cast<double>(height)};
    texture->pixelMaker_ = std::move(make);
    texture->pixelsPending_ = true;
    renderer.registerTexture(texture.get());
    return texture;
}

std::unique_ptr<Texture> Texture::fromPixels(Renderer& renderer, int width, int height,
                                             const std::uint32_t* argb, std::string name) {
    SurfacePtr surface = argbSurface(width, height, argb);
    // Pixels made for the size they are shown at (a panel's plate) are drawn as their spans: the solid middle
    // copied, only the edges blended.
    std::vector<AlphaSpan> spans = argb != nullptr ? alphaSpans(surface.get()) : std::vector<AlphaSpan>{};
    // The spans are found before the surface is moved away, and the pack is made after the upload,
    // from sourceSurface_, where the surface now is.
    auto texture = fromOwnedSurface(renderer, std::move(surface), {}, std::move(name));
    texture->spans_ = std::move(spans);
    texture->packBlendedSpans(texture->sourceSurface_.get());
    return texture;
}

std::unique_ptr<Texture> Texture::empty(Renderer& renderer, int width, int height, std::string name) {
    return fromPixels(renderer, width, height, nullptr, std::move(name));
}

// Describes a part of the parent without copying pixels. Regions of regions point straight at the
// root, so the offsets are added: a region at 10, 5 in a parent at 100, 50 lies at 110, 55 in the
// root.
std::unique_ptr<Texture> Texture::fromRegion(const Texture& parent, const Rectangle& region,
                                             std::optional<Rectangle> frame, bool rotated, std::string name) {
    std::unique_ptr<Texture> texture(new Texture(*parent.renderer_, std::move(name)));
    texture->root_ = &parent.root();
    texture->region_ = {parent.region_.x + region.x, parent.region_.y + region.y, region.width,
                        region.height};
    texture->frame_ = frame;
    texture->rotated_ = rotated;
    return texture;
}

// A frame gives the upright size and wins over the region. Without one, a rotated region lies on
// its side in the root, so its sides are swapped: 30 by 50 pixels at scale 2 is 25 wide.
double Texture::width() const {
    if (frame_) {
        return frame_->width / scale();
    }
    return (rotated_ ? region_.height : region_.width) / scale();
}

double Texture::height() const {
    if (frame_) {
        return frame_->height / scale() * verticalStretch();
    }
    return (rotated_ ? region_.width : region_.height) / scale() * verticalStretch();
}

// Replaces the SDL texture with one made from the surface, which stays the caller's. The old
// texture and its pack are destroyed first, so after a throw the texture has neither. Region,
// scale and spans are left for the caller to set.
void Texture::upload(SDL_Surface* surface) {
    destroySdlTexture();
    // The software renderer blends a picture fastest (and copies one by rows) when its pixels are laid out
    // as the screen's are: a PNG decodes to RGBA byte order, or three bytes a pixel, which SDL then blends
    // or converts pixel by pixel in plain C every frame.
    SurfacePtr laidOut;
    Uint32 colorKey = 0;
    // SDL_GetColorKey returns 0 when there is a key. Such a surface has transparent pixels without
    // an alpha mask, so it is neither converted to a format without alpha nor counted as opaque.
    const bool keyed = SDL_GetColorKey(surface, &colorKey) == 0;
    if (renderer_->isSoftware() && !keyed && surface->format->format != SDL_PIXELFORMAT_ARGB8888 &&
        surface->format->format != SDL_PIXELFORMAT_RGB888) {
        laidOut.reset(SDL_ConvertSurfaceFormat(
            surface, surface->format->Amask != 0 ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888, 0));
    }
    const bool opaque = surface->format->Amask == 0 && !keyed;
    // A failed conversion leaves laidOut null, and the surface is then uploaded in its own format.
    if (laidOut) {
        surface = laidOut.get();
    }
    if (canvas_) {
        // Written again in place: a streaming texture takes new pixels without a copy made for each.
        sdlTexture_ = SDL_CreateTexture(renderer_->sdl(), SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
        if (sdlTexture_ != nullptr &&
            SDL_UpdateTexture(sdlTexture_, nullptr, surface->pixels, surface->pitch) != 0) {
            SDL_DestroyTexture(sdlTexture_);
            sdlTexture_ = nullptr;
        }
    } else {
        sdlTexture_ = SDL_CreateTextureFromSurface(renderer_->sdl(), surface);
    }
    if (sdlTexture_ == nullptr) {
        throw std::runtime_error(std::string("cannot create texture: ") + SDL_GetError());
    }
    SDL_SetTextureBlendMode(sdlTexture_, SDL_BLENDMODE_BLEND);
    opaque_ = opaque;
}

// Copies the blended spans into one smaller texture and notes each one's place in packedX and
// packedY. It is made only for the software renderer and only when opaque and blended spans are
// mixed; otherwise an earlier pack is just removed.
void Texture::packBlendedSpans(const SDL_Surface* surface) {
    if (blendedSpans_ != nullptr) {
        renderer_->forgetSdlTexture(blendedSpans_);
        SDL_DestroyTexture(blendedSpans_);
        blendedSpans_ = nullptr;
    }
    bool opaque = false;
    bool blended = false;
    for (const AlphaSpan& span : spans_) {
        (span.opaque ? opaque : blended) = true;
    }
    if (surface == nullptr || !renderer_->isSoftware() || !opaque || !blended) {
        return;
    }
    // Shelves as wide as the picture, a span after another.
    int x = 0;
    int y = 0;
    int shelf = 0;
    int packW = 0;
    for (AlphaSpan& span : spans_) {
        if (span.opaque) {
            continue;
        }
        // Three spans of 60 by 5, 30 by 8 and 50 by 4 in a picture 100 wide go to 0, 0 and 60, 0,
        // then to 0, 8 on a new shelf, giving a pack of 90 by 12. The test for x > 0 keeps a span
        // from opening a new shelf when the current one is still empty.
        if (x > 0 && x + span.w > surface->w) {
            y += shelf;
            x = 0;
            shelf = 0;
        }
        span.packedX = x;
        span.packedY = y;
        x += span.w;
        shelf = std::max(shelf, span.h);
        packW = std::max(packW, x);
    }
    SurfacePtr argb;
    // The copy below moves 4 bytes a pixel into an ARGB surface, so the source must have that
    // layout.
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        argb.reset(SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(surface), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!argb) {
            return;
        }
        surface = argb.get();
    }
    SurfacePtr pack = argbSurface(packW, y + shelf, nullptr);
    for (const AlphaSpan& span : spans_) {
        if (span.opaque) {
            continue;
        }
        for (int row = 0; row < span.h; ++row) {
            std::memcpy(static_cast<unsigned char*>(pack->pixels) + (span.packedY + row) * pack->pitch +
                            span.packedX * 4,
                        static_cast<const unsigned char*>(surface->pixels) + (span.y + row) * surface->pitch +
                            span.x * 4,
                        static_cast<std::size_t>(span.w) * 4);
        }
    }
    blendedSpans_ = SDL_CreateTextureFromSurface(renderer_->sdl(), pack.get());
    if (blendedSpans_ != nullptr) {
        SDL_SetTextureBlendMode(blendedSpans_, SDL_BLENDMODE_BLEND);
    }
}

void Texture::destroySdlTexture() {
    if (blendedSpans_ != nullptr) {
        if (renderer_ != nullptr) {
            renderer_->forgetSdlTexture(blendedSpans_);
        }
        SDL_DestroyTexture(blendedSpans_);
        blendedSpans_ = nullptr;
    }
    if (sdlTexture_ != nullptr) {
        if (renderer_ != nullptr) {
            // The renderer is told while the handle is still valid, before SDL frees it.
            renderer_->forgetSdlTexture(sdlTexture_);
        }
        SDL_DestroyTexture(sdlTexture_);
        sdlTexture_ = nullptr;
    }
}

// Uploads the same pixels again after the SDL textures were lost. Region, frame, scale and spans
// are kept from the first time, so the source has to give the same picture as before. Textures
// still waiting are skipped, since makePixels() will upload them anyway.
void Texture::recreate() {
    if (!isRoot() || renderer_ == nullptr || pixelsPending_) {
        return;
    }
    if (make_) {
        SurfacePtr surface(make_());
        if (!surface) {
            throw std::runtime_error("cannot make image " + name_ + " again: " + SDL_GetError());
        }
        // The order of these cases matters: a resized texture also has a sourcePath_, and the
        // plain file case would upload it at the file's size instead.
        upload(surface.get());
    } else if (resize_) {
        Rectangle frame;
        SurfacePtr surface = resizedSurface(sourcePath_, *resize_, frame);
        upload(surface.get());
        packBlendedSpans(surface.get());
    } else if (!sourcePath_.empty()) {
        SurfacePtr surface(IMG_Load(sourcePath_.c_str()));
        if (!surface) {
            throw std::runtime_error("cannot reload image " + sourcePath_ + ": " + IMG_GetError());
        }
        upload(surface.get());
    } else if (sourceSurface_) {
        upload(sourceSurface_.get());
        packBlendedSpans(sourceSurface_.get());
    }
}

// Swaps in another file of the same picture, for example at a higher resolution, while the size
// shown stays the same. It does nothing for regions, for textures without a file or for a file and
// scale already in use.
void Texture::reload(const std::string& path, double fileScale) {
    if (!isRoot() || renderer_ == nullptr || sourcePath_.empty() || fileScale <= 0.0 ||
        (path == sourcePath_ && fileScale == fileScale_)) {
        return;
    }
    // What follows takes the new pixels in place of decoded ones.
    withPixels();
    if (resize_) {
        // Changed in a copy and stored only after success. A 200 pixel file at fileScale 2 and a
        // 400 pixel one at fileScale 4 are both 100 units wide, so the output size stays equal.
        Resize resize = *resize_;
        resize.fileScale = fileScale;
        Rectangle frame;
        SurfacePtr surface = resizedSurface(path, resize, frame);
        takeResized(std::move(surface), frame);
        resize_ = resize;
    } else {
        SurfacePtr surface(IMG_Load(path.c_str()));
        if (!surface) {
            throw std::runtime_error("cannot load image " + path + ": " + IMG_GetError());
        }
        upload(surface.get());
        region_ = {0.0, 0.0, static_cast<double>(surface->w), static_cast<double>(surface->h)};
        // Twice the pixels at twice the file scale doubles scale_ too, so width() and height()
        // give what they gave before. Multiplying also keeps a horizontal stretch that was folded
        // into scale_.
        scale_ *= fileScale / fileScale_;
    }
    // Set last, so that a file that fails to load leaves recreate() with the old one.
    fileScale_ = fileScale;
    sourcePath_ = path;
}

// Points this region at another region's place, possibly in another root, so that holders of this
// object show the new picture without being changed. Roots are refused on both sides, because a
// root owns its pixels.
void Texture::rebind(const Texture& region) {
    if (isRoot() || region.isRoot()) {
        return;
    }
    root_ = region.root_;
    region_ = region.region_;
    frame_ = region.frame_;
    rotated_ = region.rotated_;
}

} // namespace engine
