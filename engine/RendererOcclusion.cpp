// The occlusion of a frame's draws: the survey notes the copies that will replace a rectangle outright, and
// what such a copy drawn later covers is left out; the clear waits for the first copies and fills only what
// they leave.
#include "engine/Renderer.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

#include "engine/UncoveredParts.h"

namespace engine {

void Renderer::noteOccluder(const SDL_FRect& rect) {
    // Only whole pixels, and only rectangles large enough to spare something worth the cutting.
    constexpr float LEAST = 64.0F * 64.0F;
    if (rect.x != std::floor(rect.x) || rect.y != std::floor(rect.y) || rect.w != std::floor(rect.w) ||
        rect.h != std::floor(rect.h) || rect.w * rect.h < LEAST) {
        return;
    }
    const Occluder occluder{SDL_Rect{static_cast<int>(rect.x), static_cast<int>(rect.y),
                                     static_cast<int>(rect.w), static_cast<int>(rect.h)},
                            currentDraw_};
    if (occluderCount_ < occluders_.size()) {
        occluders_[occluderCount_++] = occluder;
        return;
    }
    // Full: the largest are kept.
    const auto area = [](const SDL_Rect& r) {
        return static_cast<long long>(r.w) * r.h;
    };
    Occluder* smallest = &occluders_[0];
    for (Occluder& o : occluders_) {
        if (area(o.rect) < area(smallest->rect)) {
            smallest = &o;
        }
    }
    if (area(smallest->rect) < area(occluder.rect)) {
        *smallest = occluder;
    }
}

std::size_t Renderer::laterOccluders(const SDL_Rect& rect, int draw, std::array<SDL_Rect, 32>& into) const {
    std::size_t count = 0;
    for (std::size_t i = 0; i < occluderCount_; ++i) {
        const Occluder& o = occluders_[i];
        if (mayOcclude(o.index, draw) && o.rect.x < rect.x + rect.w && o.rect.x + o.rect.w > rect.x &&
            o.rect.y < rect.y + rect.h && o.rect.y + o.rect.h > rect.y) {
            into[count++] = o.rect;
        }
    }
    return count;
}

bool Renderer::coveredLater(const SDL_FRect& rect) {
    for (std::size_t i = 0; i < occluderCount_; ++i) {
        const Occluder& o = occluders_[i];
        if (mayOcclude(o.index, currentDraw_) && static_cast<float>(o.rect.x) <= std::floor(rect.x) &&
            static_cast<float>(o.rect.y) <= std::floor(rect.y) &&
            static_cast<float>(o.rect.x + o.rect.w) >= std::ceil(rect.x + rect.w) &&
            static_cast<float>(o.rect.y + o.rect.h) >= std::ceil(rect.y + rect.h)) {
            ++coveredCount_;
            return true;
        }
    }
    return false;
}

bool Renderer::coveredAfter(const SDL_Rect& rect, int draw) const {
    for (std::size_t i = 0; i < occluderCount_; ++i) {
        const Occluder& o = occluders_[i];
        if (o.index > draw && o.rect.x <= rect.x && o.rect.y <= rect.y &&
            o.rect.x + o.rect.w >= rect.x + rect.w && o.rect.y + o.rect.h >= rect.y + rect.h) {
            return true;
        }
    }
    return false;
}

void Renderer::copyUncovered(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst) {
    std::array<SDL_Rect, 32> later{};
    const std::size_t count = laterOccluders(dst, currentDraw_, later);
    if (count == 0) {
        const SDL_FRect to{static_cast<float>(dst.x), static_cast<float>(dst.y), static_cast<float>(dst.w),
                           static_cast<float>(dst.h)};
        SDL_RenderCopyF(renderer_, texture, &src, &to);
        return;
    }
    forEachUncovered(dst, later, count, [&](const SDL_Rect& part) {
        const SDL_Rect from{src.x + part.x - dst.x, src.y + part.y - dst.y, part.w, part.h};
        const SDL_FRect to{static_cast<float>(part.x), static_cast<float>(part.y), static_cast<float>(part.w),
                           static_cast<float>(part.h)};
        SDL_RenderCopyF(renderer_, texture, &from, &to);
    });
}

void Renderer::beforeDraw(const SDL_FRect* replaced) {
    const bool whole = replaced != nullptr && replaced->x == std::floor(replaced->x) &&
                       replaced->y == std::floor(replaced->y) && replaced->w == std::floor(replaced->w) &&
                       replaced->h == std::floor(replaced->h);
    if (pendingVeil_ >= 0) {
        // A copy that replaces its pixels outright may go before the veil under it: the veil then leaves
        // those pixels alone.
        if (whole && veilHoleCount_ < veilHoles_.size()) {
            veilHoles_[veilHoleCount_++] =
                SDL_Rect{static_cast<int>(replaced->x), static_cast<int>(replaced->y),
                         static_cast<int>(replaced->w), static_cast<int>(replaced->h)};
            return;
        }
        settleVeil();
        return;
    }
    if (!clearPending_) {
        return;
    }
    if (!drawsWindowPixels_) {
        // SDL clears the whole target, bars beside a letterboxed picture included.
        settleClear();
        return;
    }
    // Copies that replace their pixels and come before anything else may leave nothing of the clear to see;
    // only whole-pixel rectangles, so that what they cover is known exactly.
    if (whole && leadingCount_ < leading_.size()) {
        leading_[leadingCount_++] = SDL_Rect{static_cast<int>(replaced->x), static_cast<int>(replaced->y),
                                             static_cast<int>(replaced->w), static_cast<int>(replaced->h)};
        return;
    }
    settleClear();
}

void Renderer::settleClear() {
    if (!clearPending_) {
        return;
    }
    clearPending_ = false;
    SDL_SetRenderDrawColor(renderer_, clearColor_.r, clearColor_.g, clearColor_.b, 255);
    if (leadingCount_ == 0) {
        SDL_RenderClear(renderer_);
        return;
    }
    // The clear colour goes where neither the leading copies nor the solid copies still to come cover the
    // screen.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const SDL_Rect screen{0, 0, static_cast<int>(viewport_.width), static_cast<int>(viewport_.height)};
    std::array<SDL_Rect, std::tuple_size_v<decltype(leading_)> + std::tuple_size_v<decltype(occluders_)>>
        covers{};
    std::size_t count = 0;
    for (std::size_t i = 0; i < leadingCount_; ++i) {
        covers[count++] = leading_[i];
    }
    for (std::size_t i = 0; i < occluderCount_; ++i) {
        if (mayOcclude(occluders_[i].index, -1)) {
            covers[count++] = occluders_[i].rect;
        }
    }
    forEachUncovered(screen, covers, count,
                     [this](const SDL_Rect& gap) { SDL_RenderFillRect(renderer_, &gap); });
}

} // namespace engine
