// The cheaper ways a picture is copied: at its own size on whole pixels (and then as its spans), from a
// still copy of it, or turned by our own loop.
#include "engine/Renderer.h"

#include <SDL.h>
#include <cmath>

#include "engine/Texture.h"

namespace engine {

SDL_FRect Renderer::wholePixels(SDL_FRect dst, const SDL_Rect& src) {
    // SDL takes a destination as whole pixels, cut down. A picture made at the size it is drawn at has its
    // size rounded to whole pixels: drawn within a pixel of that size, it is drawn at it, copied pixel for
    // pixel rather than stretched by a fraction of a pixel. A place a hair short of a pixel lands on it.
    const auto snap = [](float value, float whole, float within) {
        return std::abs(value - whole) < within ? whole : value;
    };
    dst.w = snap(dst.w, static_cast<float>(src.w), 1.0F);
    dst.h = snap(dst.h, static_cast<float>(src.h), 1.0F);
    dst.x = snap(dst.x, std::round(dst.x), 1e-3F);
    dst.y = snap(dst.y, std::round(dst.y), 1e-3F);
    if (dst.w == static_cast<float>(src.w) && dst.h == static_cast<float>(src.h)) {
        // A copy at its own size lands where SDL cuts its place down to (towards zero): said outright, the
        // same pixels can be drawn as the picture's spans.
        dst.x = std::trunc(dst.x);
        dst.y = std::trunc(dst.y);
    }
    return dst;
}

bool Renderer::drawTurned(const TurnedPictures::Draw& draw, SDL_BlendMode mode, SDL_Color color) {
    // A GPU turns pictures for nothing.
    if (!software_ || !ownTurnsOn_ || !drawsWindowPixels_) {
        return false;
    }
    const SDL_Rect target{0, 0, static_cast<int>(viewport_.width), static_cast<int>(viewport_.height)};
    const TurnedPictures::Placed placed = turned_.turn(draw, target);
    if (placed.texture == nullptr) {
        return false;
    }
    if (placed.at.w > 0) {
        SDL_SetTextureColorMod(placed.texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(placed.texture, color.a);
        SDL_SetTextureBlendMode(placed.texture, mode);
        copyUncovered(placed.texture, placed.src, placed.at);
    }
    return true;
}

bool Renderer::drawStillCopy(const StillCopies::Draw& draw, SDL_BlendMode mode, SDL_Color color) {
    // Only the software renderer turns and stretches pictures by hand; a GPU does it for nothing.
    if (!software_ || !stillCopiesOn_ || !drawsWindowPixels_) {
        return false;
    }
    const StillCopies::Placed placed = stillCopies_.find(draw);
    if (placed.texture == nullptr) {
        return false;
    }
    SDL_SetTextureColorMod(placed.texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(placed.texture, color.a);
    SDL_SetTextureBlendMode(placed.texture, mode);
    copyUncovered(placed.texture, SDL_Rect{0, 0, placed.at.w, placed.at.h}, placed.at);
    ++stillCopyCount_;
    return true;
}

bool Renderer::drawsInSpans(const Texture& texture, std::uint32_t tint, std::uint8_t alpha,
                            const SDL_FRect& dst) const {
    // Only a picture copied pixel for pixel onto whole window pixels, so that no filtering crosses the edge
    // of a span: then the spans leave exactly the pixels the whole picture would.
    const Rectangle& region = texture.region();
    return !texture.spans().empty() && texture.isRoot() && drawsWindowPixels_ &&
           blendMode() == BlendMode::NORMAL && alpha == 255 && (tint & 0xFFFFFF) == 0xFFFFFF &&
           dst.w == static_cast<float>(region.width) && dst.h == static_cast<float>(region.height) &&
           dst.x == std::floor(dst.x) && dst.y == std::floor(dst.y);
}

void Renderer::drawSpans(const Texture& texture, int x, int y) {
    SDL_Texture* sdlTexture = texture.sdlTexture();
    // The partly transparent spans come from a texture of their own where there is one, so that each
    // texture keeps its blend mode from draw to draw.
    SDL_Texture* blended = texture.blendedSpans();
    const int right = static_cast<int>(viewport_.right());
    const int bottom = static_cast<int>(viewport_.bottom());
    SDL_BlendMode mode = SDL_BLENDMODE_INVALID;
    for (const AlphaSpan& span : texture.spans()) {
        const int left = x + span.x;
        const int top = y + span.y;
        if (left >= right || top >= bottom || left + span.w <= 0 || top + span.h <= 0) {
            continue;
        }
        SDL_Texture* from = sdlTexture;
        SDL_Rect src{span.x, span.y, span.w, span.h};
        if (blended != nullptr && !span.opaque) {
            from = blended;
            src.x = span.packedX;
            src.y = span.packedY;
        } else {
            const SDL_BlendMode wanted = span.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
            if (wanted != mode) {
                SDL_SetTextureBlendMode(sdlTexture, wanted);
                mode = wanted;
            }
        }
        const SDL_FRect dst{static_cast<float>(left), static_cast<float>(top), static_cast<float>(span.w),
                            static_cast<float>(span.h)};
        if (coveredLater(dst)) {
            continue;
        }
        beforeDraw(span.opaque ? &dst : nullptr);
        copyUncovered(from, src, SDL_Rect{left, top, span.w, span.h});
    }
}

} // namespace engine
