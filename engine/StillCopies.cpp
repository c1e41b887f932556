/*
 * Keeps ready-drawn textures of turned or stretched pictures and hands them out in place of the
 * costly draw. find looks for a copy by key; without one it notes the draw in asked_, or has make
 * build the copy if askedBefore_ shows the same draw in the previous frame. endFrame has to run
 * once per frame, as it moves asked_ into askedBefore_ and advances the clock by which the least
 * recently used copy is dropped.
 */
#include "engine/StillCopies.h"

#include "engine/PictureAlone.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

namespace engine {

// Floats are compared exactly, so the slightest change of size or angle counts as a different
// draw.
bool StillCopies::Key::operator==(const Key& other) const {
    return texture == other.texture && src.x == other.src.x && src.y == other.src.y && src.w == other.src.w &&
           src.h == other.src.h && width == other.width && height == other.height && angle == other.angle &&
           flip == other.flip;
}

StillCopies::~StillCopies() {
    clear();
}

StillCopies::Key StillCopies::keyOf(const Draw& draw) {
    // Not the place: SDL cuts the destination down to whole pixels, and a turned or stretched picture's
    // pixels depend on its size (and the centre it turns about, half of it), not on where it lands.
    return Key{draw.texture, draw.src, draw.dst.w, draw.dst.h, draw.angle, draw.flip};
}

StillCopies::Placed StillCopies::find(const Draw& draw) {
    const Key key = keyOf(draw);
    Copy* found = nullptr;
    for (Copy& copy : copies_) {
        if (copy.texture != nullptr && copy.key == key) {
            found = &copy;
            break;
        }
    }
    if (found == nullptr) {
        const auto askedEnd = askedBefore_.begin() + static_cast<std::ptrdiff_t>(askedBeforeCount_);
        if (std::find(askedBefore_.begin(), askedEnd, key) == askedEnd) {
            // When the list is full the draw is not noted, so it gets no copy next frame and is
            // simply drawn the usual way.
            if (askedCount_ < asked_.size()) {
                asked_[askedCount_++] = key;
            }
            return {};
        }
        // Asked for the same way two frames in a row: worth a copy of its own.
        Copy* slot = nullptr;
        for (Copy& copy : copies_) {
            if (copy.texture == nullptr) {
                slot = &copy;
                break;
            }
        }
        if (slot == nullptr) {
            slot = &*std::min_element(copies_.begin(), copies_.end(),
                                      [](const Copy& a, const Copy& b) { return a.lastFrame < b.lastFrame; });
            drop(*slot);
        }
        slot->key = key;
        // A draw that fails here was not noted in asked_, so it must be asked for in two
        // consecutive frames again before the next try.
        if (!make(draw, *slot)) {
            slot->key = Key{};
            return {};
        }
        found = slot;
    }
    found->lastFrame = frame_;
    const SDL_Rect at{static_cast<int>(draw.dst.x) - found->offsetX,
                      static_cast<int>(draw.dst.y) - found->offsetY, found->width, found->height};
    // The texture still belongs to this class and lasts only until its copy is dropped, which a
    // later find may do to make room.
    return {found->texture, at};
}

bool StillCopies::make(const Draw& draw, Copy& copy) {
    const int w = static_cast<int>(draw.dst.w);
    const int h = static_cast<int>(draw.dst.h);
    if (w <= 0 || h <= 0) {
        return false;
    }
    int width = w;
    int height = h;
    // A 30x40 picture has a diagonal of 50, so its copy is 54x54 with offsets 12 and 7; drawn at
    // (100, 20), the copy lands at (88, 13).
    if (draw.angle != 0.0 || draw.flip != SDL_FLIP_NONE) {
        // Room for any turn, with the destination in the middle.
        const int side = static_cast<int>(std::ceil(std::hypot(draw.dst.w, draw.dst.h))) + 4;
        width = side;
        height = side;
    }
    const long long pixels = static_cast<long long>(width) * height;
    // Refused before the loop below, which would otherwise drop every copy for a picture that
    // cannot fit.
    if (pixels > MAX_PIXELS) {
        return false;
    }
    while (pixels_ + pixels > MAX_PIXELS) {
        Copy* oldest = nullptr;
        for (Copy& other : copies_) {
            // The slot being filled has no texture yet, so it is never chosen here.
            if (other.texture != nullptr && (oldest == nullptr || other.lastFrame < oldest->lastFrame)) {
                oldest = &other;
            }
        }
        if (oldest == nullptr) {
            return false;
        }
        drop(*oldest);
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (texture == nullptr) {
        spdlog::warn("no still copy of a {}x{} picture: {}", w, h, SDL_GetError());
        return false;
    }
    copy.texture = texture;
    copy.width = width;
    copy.height = height;
    copy.offsetX = (width - w) / 2;
    copy.offsetY = (height - h) / 2;
    // Counted before the drawing, because drop takes the same amount off again if that fails.
    pixels_ += pixels;

    // Drawn by SDL itself into the copy as it would draw it onto the screen, so that the copy holds the very
    // pixels (colour and alpha) that its draw blends.
    const bool made = drawPictureAlone(
        renderer_, texture, draw.texture, draw.src,
        {static_cast<float>(copy.offsetX), static_cast<float>(copy.offsetY), draw.dst.w, draw.dst.h},
        draw.angle, draw.flip);
    if (!made) {
        spdlog::warn("no still copy of a {}x{} picture: {}", w, h, SDL_GetError());
        drop(copy);
        return false;
    }
    return true;
}

// A null texture marks a free slot, so resetting the whole Copy is what frees it.
void StillCopies::drop(Copy& copy) {
    if (copy.texture != nullptr) {
        SDL_DestroyTexture(copy.texture);
        pixels_ -= static_cast<long long>(copy.width) * copy.height;
    }
    copy = Copy{};
}

// Entries beyond the counts are left over from earlier frames and must not be read.
void StillCopies::endFrame() {
    askedBefore_ = asked_;
    askedBeforeCount_ = askedCount_;
    askedCount_ = 0;
    ++frame_;
}

// Noted draws go as well as copies: keys compare texture pointers, and a new texture at the same
// address would match an old key. The kept keys are packed at the front, as the counts require.
void StillCopies::forget(const SDL_Texture* texture) {
    for (Copy& copy : copies_) {
        if (copy.texture != nullptr && copy.key.texture == texture) {
            drop(copy);
        }
    }
    const auto keep = [texture](const Key& key) {
        return key.texture != texture;
    };
    askedBeforeCount_ = static_cast<std::size_t>(
        std::stable_partition(askedBefore_.begin(),
                              askedBefore_.begin() + static_cast<std::ptrdiff_t>(askedBeforeCount_), keep) -
        askedBefore_.begin());
    askedCount_ = static_cast<std::size_t>(
        std::stable_partition(asked_.begin(), asked_.begin() + static_cast<std::ptrdiff_t>(askedCount_),
                              keep) -
        asked_.begin());
}

// The frame number runs on; only copies and noted draws go.
void StillCopies::clear() {
    for (Copy& copy : copies_) {
        drop(copy);
    }
    askedBeforeCount_ = 0;
    askedCount_ = 0;
}

} // namespace engine
