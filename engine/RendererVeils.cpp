// Veils: large translucent fills blended as copies of a strip of their colour, around the solid copies
// after them, and two veils held still over the same screen merged into one.
#include "engine/Renderer.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/UncoveredParts.h"

namespace engine {

SDL_Rect Renderer::targetPixels(const SDL_FRect& rect) const {
    int targetW = 0;
    int targetH = 0;
    SDL_GetRendererOutputSize(renderer_, &targetW, &targetH);
    const int x0 = std::max(0, static_cast<int>(rect.x));
    const int y0 = std::max(0, static_cast<int>(rect.y));
    const int x1 = std::min(targetW, static_cast<int>(rect.x) + static_cast<int>(rect.w));
    const int y1 = std::min(targetH, static_cast<int>(rect.y) + static_cast<int>(rect.h));
    return x1 > x0 && y1 > y0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{0, 0, 0, 0};
}

int Renderer::veilStrip(std::uint32_t color) {
    int targetW = 0;
    int targetH = 0;
    if (SDL_GetRendererOutputSize(renderer_, &targetW, &targetH) != 0) {
        return -1;
    }
    Veil* free = nullptr;
    for (Veil& v : veils_) {
        if (v.texture != nullptr && v.color == color && v.width >= targetW) {
            v.used = frames_;
            return static_cast<int>(&v - veils_.data());
        }
        // A strip used in this frame is kept: a veil waiting to be blended may need it.
        if (v.texture == nullptr ||
            (v.used < frames_ && (free == nullptr || (free->texture != nullptr && v.used < free->used)))) {
            free = &v;
        }
    }
    if (free == nullptr) {
        return -1;
    }
    if (free->texture != nullptr) {
        SDL_DestroyTexture(free->texture);
        *free = Veil{};
    }
    SurfacePtr strip(SDL_CreateRGBSurfaceWithFormat(0, targetW, VEIL_ROWS, 32, SDL_PIXELFORMAT_RGB888));
    if (!strip) {
        return -1;
    }
    SDL_FillRect(strip.get(), nullptr, color);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, strip.get());
    if (texture == nullptr) {
        return -1;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    *free = Veil{color, targetW, texture, frames_};
    return static_cast<int>(free - veils_.data());
}

namespace {

std::uint32_t rgbOf(SDL_Color c) {
    return (static_cast<std::uint32_t>(c.r) << 16) | (static_cast<std::uint32_t>(c.g) << 8) | c.b;
}

// One veil for `under` and then `over` blended over it.
SDL_Color mergedVeil(SDL_Color under, SDL_Color over) {
    const double a1 = under.a / 255.0;
    const double a2 = over.a / 255.0;
    const double a = 1.0 - (1.0 - a1) * (1.0 - a2);
    const auto channel = [&](Uint8 c1, Uint8 c2) {
        return static_cast<Uint8>(std::lround(std::clamp((c1 * a1 * (1.0 - a2) + c2 * a2) / a, 0.0, 255.0)));
    };
    return SDL_Color{channel(under.r, over.r), channel(under.g, over.g), channel(under.b, over.b),
                     static_cast<Uint8>(std::lround(a * 255.0))};
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

} // namespace

void Renderer::surveyVeil(const SDL_FRect& rect, SDL_Color color) {
    // The draws up to the last veil, this one included, may be held (see hashDraw).
    prefixHash_ = hash_;
    prefixDraw_ = currentDraw_;
    if (surveyedVeilCount_ < surveyedVeils_.size()) {
        surveyedVeils_[surveyedVeilCount_++] =
            SurveyedVeil{currentDraw_, targetPixels(rect), color, SDL_Rect{}};
    }
}

void Renderer::surveyBounds(const SDL_FRect& rect) {
    if (surveyedVeilCount_ == 0) {
        return;
    }
    const int x0 = static_cast<int>(std::floor(rect.x));
    const int y0 = static_cast<int>(std::floor(rect.y));
    const SDL_Rect bounds{x0, y0, static_cast<int>(std::ceil(rect.x + rect.w)) - x0 + 1,
                          static_cast<int>(std::ceil(rect.y + rect.h)) - y0 + 1};
    SDL_Rect& between = surveyedVeils_[surveyedVeilCount_ - 1].between;
    if (between.w <= 0 || between.h <= 0) {
        between = bounds;
    } else {
        SDL_UnionRect(&between, &bounds, &between);
    }
}

bool Renderer::drawVeil(const SDL_FRect& rect, SDL_Color color) {
    const SDL_Rect pixels = targetPixels(rect);
    if (pixels.w == 0) {
        mergeNext_ = false;
        return true;
    }
    const int strip = veilStrip(rgbOf(color));
    if (strip < 0) {
        mergeNext_ = false;
        return false;
    }
    std::size_t k = 0;
    while (k < surveyedVeilCount_ && surveyedVeils_[k].draw != currentDraw_) {
        ++k;
    }
    pendingVeil_ = strip;
    pendingVeilAlpha_ = color.a;
    pendingVeilDraw_ = currentDraw_;
    pendingVeilRect_ = pixels;
    veilHoleCount_ = 0;
    mergedVeil_ = -1;
    if (mergeNext_ && k > 0 && k < surveyedVeilCount_) {
        // The veil before this one was left out outside the box of what lies between them: blended here.
        const SDL_Color merged = mergedVeil(surveyedVeils_[k - 1].color, color);
        mergedVeil_ = veilStrip(rgbOf(merged));
        mergedVeilAlpha_ = merged.a;
        ownBox_ = mergeBox_;
        ++mergedVeilCount_;
    }
    mergeNext_ = false;
    // Merged with the next veil where nothing is drawn between them, when both are as they were in the last
    // frame (so that a veil fading in does not make a strip for every shade) and the next is drawn at all.
    if (veilsStill_ && k + 1 < surveyedVeilCount_ && sameRect(surveyedVeils_[k + 1].rect, pixels) &&
        !coveredAfter(pixels, surveyedVeils_[k + 1].draw)) {
        const SurveyedVeil& next = surveyedVeils_[k + 1];
        // Both strips are made now, so that the next veil cannot fail to draw what this one leaves to it.
        if (veilStrip(rgbOf(next.color)) >= 0 && veilStrip(rgbOf(mergedVeil(color, next.color))) >= 0) {
            SDL_Rect own{};
            if (!SDL_IntersectRect(&pixels, &surveyedVeils_[k].between, &own)) {
                own = SDL_Rect{pixels.x, pixels.y, 0, 0};
            }
            pendingVeilRect_ = own;
            mergeBox_ = own;
            mergeNext_ = true;
        }
    }
    return true;
}

void Renderer::settleVeil() {
    if (pendingVeil_ < 0) {
        return;
    }
    forEachUncovered(pendingVeilRect_, veilHoles_, veilHoleCount_, [this](const SDL_Rect& part) {
        if (mergedVeil_ < 0) {
            blendVeil(part, pendingVeil_, pendingVeilAlpha_);
            return;
        }
        SDL_Rect own{};
        if (SDL_IntersectRect(&part, &ownBox_, &own)) {
            blendVeil(own, pendingVeil_, pendingVeilAlpha_);
        }
        const std::array<SDL_Rect, 1> box{ownBox_};
        forEachUncovered(part, box, ownBox_.w > 0 ? 1 : 0, [this](const SDL_Rect& outside) {
            blendVeil(outside, mergedVeil_, mergedVeilAlpha_);
        });
    });
    pendingVeil_ = -1;
    mergedVeil_ = -1;
    veilHoleCount_ = 0;
}

void Renderer::blendVeil(const SDL_Rect& rect, int veil, std::uint8_t alpha) {
    SDL_Texture* texture = veils_[static_cast<std::size_t>(veil)].texture;
    SDL_SetTextureAlphaMod(texture, alpha);
    std::array<SDL_Rect, 32> later{};
    const std::size_t count = laterOccluders(rect, pendingVeilDraw_, later);
    forEachUncovered(rect, later, count, [this, texture](const SDL_Rect& part) {
        for (int y = part.y; y < part.y + part.h; y += VEIL_ROWS) {
            const int rows = std::min(VEIL_ROWS, part.y + part.h - y);
            const SDL_Rect from{0, 0, part.w, rows};
            const SDL_Rect to{part.x, y, part.w, rows};
            SDL_RenderCopy(renderer_, texture, &from, &to);
        }
    });
}

void Renderer::dropVeils() {
    pendingVeil_ = -1;
    mergedVeil_ = -1;
    mergeNext_ = false;
    veilHoleCount_ = 0;
    for (Veil& veil : veils_) {
        if (veil.texture != nullptr) {
            SDL_DestroyTexture(veil.texture);
        }
        veil = Veil{};
    }
}

} // namespace engine
