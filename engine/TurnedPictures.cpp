#include "engine/TurnedPictures.h"

#include "engine/PictureAlone.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <numbers>

#include <spdlog/spdlog.h>

namespace engine {

namespace {

// Two channels of a pixel 0xAARRGGBB (blue and red, or green and alpha) spread into the two halves of 64
// bits, so that one multiplication weighs both.
inline std::uint64_t spread(std::uint32_t p) {
    return (static_cast<std::uint64_t>(p & 0xFF0000U) << 16) | (p & 0xFFU);
}
inline std::uint32_t gather(std::uint64_t s) {
    return static_cast<std::uint32_t>(((s >> 16) & 0xFF0000U) | (s & 0xFFU));
}

// SDL's mix of two channels, `f` 65,536ths of the way from `a` to `b`, cut down: a + ((b - a) * f >> 16),
// which is (a * (65536 - f) + b * f) >> 16 as both terms are whole and not negative.
inline std::uint64_t mix(std::uint64_t a, std::uint64_t b, std::uint64_t f) {
    return ((a * (65536U - f) + b * f) >> 16) & 0xFF000000FFULL;
}

// The bilinear sample SDL takes at 16.16 fixed-point place (u, v) of the picture, flipped as SDL flips it
// (the pixel index mirrored, the pair about it swapped); clear where the four pixels reach past the edge.
struct Sampler {
    const std::uint32_t* pixels;
    int width;
    int height;
    bool flipX;
    bool flipY;

    std::uint32_t operator()(int u, int v) const {
        int dx = u >> 16;
        int dy = v >> 16;
        if (flipX) {
            dx = width - 1 - dx;
        }
        if (flipY) {
            dy = height - 1 - dy;
        }
        if (dx < 0 || dy < 0 || dx >= width - 1 || dy >= height - 1) {
            return 0;
        }
        const std::uint32_t* p = pixels + static_cast<std::ptrdiff_t>(dy) * width + dx;
        std::uint32_t c00 = p[0];
        std::uint32_t c01 = p[1];
        std::uint32_t c10 = p[width];
        std::uint32_t c11 = p[width + 1];
        // Four of a colour (clear, or a flat fill of the art) mix to that colour.
        if (c00 == c01 && c10 == c11 && c00 == c10) {
            return c00;
        }
        if (flipX) {
            std::swap(c00, c01);
            std::swap(c10, c11);
        }
        if (flipY) {
            std::swap(c00, c10);
            std::swap(c01, c11);
        }
        const auto ex = static_cast<std::uint64_t>(u & 0xFFFF);
        const auto ey = static_cast<std::uint64_t>(v & 0xFFFF);
        const std::uint64_t rb =
            mix(mix(spread(c00), spread(c01), ex), mix(spread(c10), spread(c11), ex), ey);
        const std::uint64_t ag =
            mix(mix(spread(c00 >> 8), spread(c01 >> 8), ex), mix(spread(c10 >> 8), spread(c11 >> 8), ex), ey);
        return gather(rb) | gather(ag) << 8;
    }
};

// The steps k of 0..n-1 at which start + k * step lies within [0, limit): a range a step wider each way
// than the exact one (the caller still checks each), empty when last < first.
void within(double start, double step, double limit, int n, int& first, int& last) {
    if (step == 0.0) {
        if (start < 0.0 || start >= limit) {
            first = 0;
            last = -1;
        }
        return;
    }
    double a = (0.0 - start) / step;
    double b = (limit - start) / step;
    if (a > b) {
        std::swap(a, b);
    }
    const double end = n;
    first = std::max(first, static_cast<int>(std::clamp(std::floor(a) - 1.0, -1.0, end)));
    last = std::min(last, static_cast<int>(std::clamp(std::ceil(b) + 1.0, -1.0, end)));
}

} // namespace

TurnedPictures::~TurnedPictures() {
    clear();
}

std::size_t TurnedPictures::uprightCount() const {
    return static_cast<std::size_t>(std::count_if(uprights_.begin(), uprights_.end(),
                                                  [](const Upright& u) { return u.texture != nullptr; }));
}

TurnedPictures::Placed TurnedPictures::turn(const Draw& draw, const SDL_Rect& target) {
    // SDL takes the destination as whole pixels, cut down, and turns the picture about the centre of the
    // destination as given.
    const int width = static_cast<int>(draw.dst.w);
    const int height = static_cast<int>(draw.dst.h);
    // SDL turns a picture of nearest-pixel scaling without smoothing, and one turned by a multiple of a
    // quarter turn by moving its pixels: both are left to it.
    SDL_ScaleMode scaleMode = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(draw.texture, &scaleMode);
    const double quarters = draw.angle / 90.0;
    if (width <= 0 || height <= 0 || draw.src.w <= 0 || draw.src.h <= 0 ||
        scaleMode == SDL_ScaleModeNearest || quarters == std::trunc(quarters)) {
        return {};
    }
    const double left = static_cast<int>(draw.dst.x);
    const double top = static_cast<int>(draw.dst.y);
    const double halfW = draw.dst.w / 2.0;
    const double halfH = draw.dst.h / 2.0;
    const double cx = left + halfW;
    const double cy = top + halfH;
    const double radians = draw.angle * std::numbers::pi / 180.0;
    const double cos = std::cos(radians);
    const double sin = std::sin(radians);

    // The turned box as SDL makes it (its corner pixels' centres turned, out to whole pixels), on the target.
    double x0 = cx;
    double x1 = cx;
    double y0 = cy;
    double y1 = cy;
    for (const auto& [dx, dy] :
         {std::pair{0.5 - halfW, 0.5 - halfH}, std::pair{width - 0.5 - halfW, 0.5 - halfH},
          std::pair{0.5 - halfW, height - 0.5 - halfH},
          std::pair{width - 0.5 - halfW, height - 0.5 - halfH}}) {
        const double x = cx + dx * cos - dy * sin;
        const double y = cy + dx * sin + dy * cos;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    // Relative to the destination's corner, as SDL rounds them.
    const int boxLeft = static_cast<int>(left) + static_cast<int>(std::floor(x0 - left));
    const int boxTop = static_cast<int>(top) + static_cast<int>(std::floor(y0 - top));
    const int boxRight = static_cast<int>(left) + static_cast<int>(std::ceil(x1 - left));
    const int boxBottom = static_cast<int>(top) + static_cast<int>(std::ceil(y1 - top));
    const int bx0 = std::max(target.x, boxLeft);
    const int by0 = std::max(target.y, boxTop);
    const int bx1 = std::min(target.x + target.w, boxRight);
    const int by1 = std::min(target.y + target.h, boxBottom);
    if (bx1 <= bx0 || by1 <= by0) {
        return Placed{scratch_, {}, {}};
    }
    const int boxW = bx1 - bx0;
    const int boxH = by1 - by0;

    const Upright* picture = upright(draw, width, height);
    if (picture == nullptr || !scratchFor(boxW, boxH)) {
        return {};
    }
    const SDL_Rect box{0, 0, boxW, boxH};
    void* locked = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(scratch_, &box, &locked, &pitch) != 0) {
        return {};
    }

    // Each target pixel's centre taken back into the upright picture, less half a pixel, in SDL's own 16.16
    // fixed point: its sine and cosine cut down to 65,536ths, each row's start worked out anew and then
    // stepped pixel by pixel, so that every sample lands where SDL's does.
    const bool flipX = (draw.flip & SDL_FLIP_HORIZONTAL) != 0;
    const bool flipY = (draw.flip & SDL_FLIP_VERTICAL) != 0;
    const auto icos = static_cast<int>(cos * 65536.0);
    const auto isin = static_cast<int>(-sin * 65536.0);
    const auto centreU = static_cast<int>(halfW * 65536.0);
    const auto centreV = static_cast<int>(halfH * 65536.0);
    constexpr int HALF = 1 << 15;
    const double stepU = icos;
    const double stepV = isin;
    const double limitU = (width - 1) * 65536.0;
    const double limitV = (height - 1) * 65536.0;
    const std::uint32_t* pixels = picture->pixels.data();
    const Sampler sampler{pixels, width, height, flipX, flipY};
    for (int row = 0; row < boxH; ++row) {
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(locked) +
                                                     static_cast<std::ptrdiff_t>(row) * pitch);
        // The row's first pixel of SDL's turned box, relative to the centre.
        const double px = boxLeft - left + 0.5 - halfW;
        const double py = by0 + row - top + 0.5 - halfH;
        const auto rowU = static_cast<int>(icos * px - isin * py + centreU - HALF);
        const auto rowV = static_cast<int>(isin * px + icos * py + centreV - HALF);
        const int skipped = bx0 - boxLeft;
        const double startU = rowU + static_cast<double>(skipped) * icos;
        const double startV = rowV + static_cast<double>(skipped) * isin;
        int first = 0;
        int last = boxW - 1;
        within(flipX ? limitU - startU : startU, flipX ? -stepU : stepU, limitU, boxW, first, last);
        within(flipY ? limitV - startV : startV, flipY ? -stepV : stepV, limitV, boxW, first, last);
        first = std::max(first, 0);
        last = std::min(last, boxW - 1);
        if (last < first) {
            std::fill(out, out + boxW, 0U);
            continue;
        }
        std::fill(out, out + first, 0U);
        int u = rowU + (skipped + first) * icos;
        int v = rowV + (skipped + first) * isin;
        for (int x = first; x <= last; ++x) {
            out[x] = sampler(u, v);
            u += icos;
            v += isin;
        }
        std::fill(out + last + 1, out + boxW, 0U);
    }
    SDL_UnlockTexture(scratch_);
    return Placed{scratch_, box, SDL_Rect{bx0, by0, boxW, boxH}};
}

TurnedPictures::Upright* TurnedPictures::upright(const Draw& draw, int width, int height) {
    ++draws_;
    for (Upright& copy : uprights_) {
        if (copy.texture == draw.texture && copy.width == width && copy.height == height &&
            copy.src.x == draw.src.x && copy.src.y == draw.src.y && copy.src.w == draw.src.w &&
            copy.src.h == draw.src.h) {
            copy.used = draws_;
            return &copy;
        }
    }
    const long long pixels = static_cast<long long>(width) * height;
    if (pixels > MAX_PIXELS) {
        return nullptr;
    }
    Upright* slot = nullptr;
    for (Upright& copy : uprights_) {
        if (copy.texture == nullptr) {
            slot = &copy;
            break;
        }
    }
    if (slot == nullptr) {
        slot = &*std::min_element(uprights_.begin(), uprights_.end(),
                                  [](const Upright& a, const Upright& b) { return a.used < b.used; });
        drop(*slot);
    }
    while (pixels_ + pixels > MAX_PIXELS) {
        Upright* oldest = nullptr;
        for (Upright& copy : uprights_) {
            if (copy.texture != nullptr && (oldest == nullptr || copy.used < oldest->used)) {
                oldest = &copy;
            }
        }
        if (oldest == nullptr) {
            return nullptr;
        }
        drop(*oldest);
    }
    slot->width = width;
    slot->height = height;
    slot->src = draw.src;
    if (!make(draw, *slot)) {
        drop(*slot);
        return nullptr;
    }
    slot->texture = draw.texture;
    slot->used = draws_;
    pixels_ += pixels;
    return slot;
}

bool TurnedPictures::make(const Draw& draw, Upright& copy) {
    if (maker_ == nullptr || makerW_ < copy.width || makerH_ < copy.height) {
        if (maker_ != nullptr) {
            SDL_DestroyTexture(maker_);
        }
        makerW_ = std::max(makerW_, copy.width);
        makerH_ = std::max(makerH_, copy.height);
        maker_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, makerW_,
                                   makerH_);
        if (maker_ == nullptr) {
            makerW_ = 0;
            makerH_ = 0;
            spdlog::warn("no upright copy of a {}x{} picture: {}", copy.width, copy.height, SDL_GetError());
            return false;
        }
    }
    copy.pixels.resize(static_cast<std::size_t>(copy.width) * static_cast<std::size_t>(copy.height));
    // Drawn by SDL into the copy as it scales a picture before turning it.
    const SDL_Rect read{0, 0, copy.width, copy.height};
    const bool made =
        drawPictureAlone(renderer_, maker_, draw.texture, draw.src, {0.0F, 0.0F, draw.dst.w, draw.dst.h}, 0.0,
                         SDL_FLIP_NONE, copy.pixels.data(), &read, copy.width * 4);
    if (!made) {
        spdlog::warn("no upright copy of a {}x{} picture: {}", copy.width, copy.height, SDL_GetError());
    }
    return made;
}

bool TurnedPictures::scratchFor(int width, int height) {
    if (scratch_ != nullptr && scratchW_ >= width && scratchH_ >= height) {
        return true;
    }
    if (scratch_ != nullptr) {
        SDL_DestroyTexture(scratch_);
    }
    scratchW_ = std::max(scratchW_, width);
    scratchH_ = std::max(scratchH_, height);
    scratch_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, scratchW_,
                                 scratchH_);
    if (scratch_ == nullptr) {
        spdlog::warn("no texture to turn a {}x{} picture into: {}", width, height, SDL_GetError());
        scratchW_ = 0;
        scratchH_ = 0;
        return false;
    }
    return true;
}

void TurnedPictures::drop(Upright& copy) {
    if (copy.texture != nullptr) {
        pixels_ -= static_cast<long long>(copy.width) * copy.height;
    }
    copy.texture = nullptr;
    copy.width = 0;
    copy.height = 0;
    // The memory goes too: a bounded cache must not keep what it let go.
    std::vector<std::uint32_t>().swap(copy.pixels);
}

void TurnedPictures::forget(const SDL_Texture* texture) {
    for (Upright& copy : uprights_) {
        if (copy.texture != nullptr && copy.texture == texture) {
            drop(copy);
        }
    }
}

void TurnedPictures::clear() {
    for (Upright& copy : uprights_) {
        drop(copy);
    }
    for (SDL_Texture** texture : {&scratch_, &maker_}) {
        if (*texture != nullptr) {
            SDL_DestroyTexture(*texture);
            *texture = nullptr;
        }
    }
    scratchW_ = scratchH_ = makerW_ = makerH_ = 0;
}

} // namespace engine
