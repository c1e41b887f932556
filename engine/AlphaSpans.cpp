/*
 * Splits a picture into rectangles by its alpha, so that its empty parts can be skipped and its
 * opaque parts copied. Each row of blocks is cut into runs of one kind, and a run either lengthens
 * a matching span that ends just above it or starts a new one. The list of open spans carries that
 * link from one row to the next.
 */
#include "engine/AlphaSpans.h"

#include <SDL.h>
#include <algorithm>
#include <cstdint>

namespace engine {

namespace {

constexpr int BLOCK = 32;

enum class Kind { EMPTY, OPAQUE, PARTLY };

// Compares the masked alpha bits in place, without shifting them down: equal to the mask is
// opaque, zero is empty. It stops at the first pixel that proves a mixture.
Kind kindOf(const SDL_Surface* surface, int x0, int y0, int x1, int y1) {
    const std::uint32_t mask = surface->format->Amask;
    bool anyClear = false;
    bool anyShown = false;
    for (int y = y0; y < y1; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(surface->pixels) +
                                                   static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t alpha = row[x] & mask;
            anyClear = anyClear || alpha != mask;
            anyShown = anyShown || alpha != 0;
            if (anyShown && alpha != mask) {
                return Kind::PARTLY;
            }
        }
    }
    if (!anyShown) {
        return Kind::EMPTY;
    }
    return anyClear ? Kind::PARTLY : Kind::OPAQUE;
}

} // namespace

std::vector<AlphaSpan> alphaSpans(const SDL_Surface* surface) {
    std::vector<AlphaSpan> spans;
    // Spans that reach the bottom of the previous row of blocks, and may grow into this one.
    std::vector<std::size_t> open;
    // Both lists hold indices and not pointers, because spans may reallocate as it grows.
    std::vector<std::size_t> nextOpen;
    for (int y0 = 0; y0 < surface->h; y0 += BLOCK) {
        const int y1 = std::min(y0 + BLOCK, surface->h);
        nextOpen.clear();
        for (int x0 = 0; x0 < surface->w;) {
            const Kind kind = kindOf(surface, x0, y0, std::min(x0 + BLOCK, surface->w), y1);
            int x1 = std::min(x0 + BLOCK, surface->w);
            // Blocks at the right edge are cut short: a picture 100 wide ends with one from 96 to
            // 100.
            while (x1 < surface->w && kindOf(surface, x1, y0, std::min(x1 + BLOCK, surface->w), y1) == kind) {
                x1 = std::min(x1 + BLOCK, surface->w);
            }
            if (kind != Kind::EMPTY) {
                const bool opaque = kind == Kind::OPAQUE;
                const auto above = std::find_if(open.begin(), open.end(), [&](std::size_t i) {
                    return spans[i].x == x0 && spans[i].w == x1 - x0 && spans[i].opaque == opaque;
                });
                if (above != open.end()) {
                    // The height is measured again from the span's own top, so a span from y = 0
                    // that reaches a row ending at 64 becomes 64 high.
                    spans[*above].h = y1 - spans[*above].y;
                    nextOpen.push_back(*above);
                } else {
                    spans.push_back(AlphaSpan{x0, y0, x1 - x0, y1 - y0, opaque});
                    nextOpen.push_back(spans.size() - 1);
                }
            }
            x0 = x1;
        }
        open.swap(nextOpen);
    }
    // Reordering breaks the indices, so it waits until no span can grow any more.
    std::stable_partition(spans.begin(), spans.end(), [](const AlphaSpan& s) { return s.opaque; });
    return spans;
}

} // namespace engine
