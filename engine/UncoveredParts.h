/*
 * Splits an area into the rectangles left around its covers, using only fixed-size arrays. The
 * covers' top and bottom edges are sorted into horizontal bands, and each band is then swept from
 * left to right. Parts come out top to bottom and never overlap. `count` must not exceed N.
 */
#pragma once

#include <SDL_rect.h>
#include <algorithm>
#include <array>
#include <cstddef>

namespace engine {

// Calls `part` with each rectangle of `area` that none of `covers` overlaps: band by band between the
// rectangles' top and bottom edges, the gaps between the rectangles that cross the band.
template <std::size_t N, typename Part>
void forEachUncovered(const SDL_Rect& area, const std::array<SDL_Rect, N>& covers, std::size_t count,
                      Part&& part) {
    const int left = area.x;
    const int right = area.x + area.w;
    const int top = area.y;
    const int bottom = area.y + area.h;
    std::array<int, 2 * N + 2> edges{};
    std::size_t edgeCount = 0;
    edges[edgeCount++] = top;
    edges[edgeCount++] = bottom;
    for (std::size_t i = 0; i < count; ++i) {
        // Clamping makes a cover wholly above or below the area add only zero-height bands, which
        // are skipped.
        edges[edgeCount++] = std::clamp(covers[i].y, top, bottom);
        edges[edgeCount++] = std::clamp(covers[i].y + covers[i].h, top, bottom);
    }
    std::sort(edges.begin(), edges.begin() + static_cast<std::ptrdiff_t>(edgeCount));
    std::array<SDL_Rect, N> crossing{};
    for (std::size_t e = 0; e + 1 < edgeCount; ++e) {
        const int bandTop = edges[e];
        const int bandBottom = edges[e + 1];
        if (bandTop == bandBottom) {
            continue;
        }
        std::size_t crossingCount = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (covers[i].y <= bandTop && covers[i].y + covers[i].h >= bandBottom && covers[i].w > 0) {
                crossing[crossingCount++] = covers[i];
            }
        }
        std::sort(crossing.begin(), crossing.begin() + static_cast<std::ptrdiff_t>(crossingCount),
                  [](const SDL_Rect& a, const SDL_Rect& b) { return a.x < b.x; });
        int x = left;
        // The extra last round takes the area's right edge as the next stop, giving the part after
        // the last cover.
        for (std::size_t i = 0; i <= crossingCount && x < right; ++i) {
            const int next = i < crossingCount ? std::clamp(crossing[i].x, left, right) : right;
            if (next > x) {
                part(SDL_Rect{x, bandTop, next - x, bandBottom - bandTop});
            }
            if (i < crossingCount) {
                // The larger value counts when covers nest: spans 0 to 50 and 10 to 20 leave x at
                // 50, not 20.
                x = std::max(x, crossing[i].x + crossing[i].w);
            }
        }
    }
}

} // namespace engine
