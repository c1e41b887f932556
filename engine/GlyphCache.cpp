#include "engine/GlyphCache.h"

#include <algorithm>

#include <SDL.h>

namespace engine {

namespace {

// The next code point of well-formed UTF-8 at `at`, which moves past it; false at the end or on a byte that
// does not belong (the line is then left to SDL_ttf, which has its own way with such text).
bool nextCodepoint(const std::string& text, std::size_t& at, std::uint32_t& codepoint) {
    if (at >= text.size()) {
        return false;
    }
    const auto lead = static_cast<unsigned char>(text[at]);
    int extra = 0;
    if (lead < 0x80) {
        codepoint = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        codepoint = lead & 0x1F;
        extra = 1;
    } else if ((lead & 0xF0) == 0xE0) {
        codepoint = lead & 0x0F;
        extra = 2;
    } else {
        return false;
    }
    if (extra > 0 && at + static_cast<std::size_t>(extra) >= text.size()) {
        return false;
    }
    for (int i = 1; i <= extra; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            return false;
        }
        codepoint = (codepoint << 6) | (next & 0x3F);
    }
    // Overlong forms.
    if ((extra == 1 && codepoint < 0x80) || (extra == 2 && codepoint < 0x800)) {
        return false;
    }
    at += static_cast<std::size_t>(extra) + 1;
    return true;
}

// Latin letters, digits and signs, which SDL_ttf lays out one after another without shaping them; not the
// controls (a tab or a line break wraps).
bool isPlain(std::uint32_t codepoint) {
    return (codepoint >= 0x20 && codepoint < 0x7F) || (codepoint >= 0xA0 && codepoint < 0x300);
}

} // namespace

GlyphCache::GlyphCache(TTF_Font* font, int style)
    : font_(font), usable_(style == TTF_STYLE_NORMAL || style == TTF_STYLE_ITALIC),
      lineHeight_(TTF_FontHeight(font)) {
    int minY = 0;
    int maxX = 0;
    int maxY = 0;
    if (!usable_ || TTF_GlyphMetrics32(font_, ' ', &spaceMinX_, &maxX, &minY, &maxY, &spaceAdvance_) != 0) {
        usable_ = false;
        return;
    }
    // The letters, digits and signs now, so that a count reaching a digit it has not shown yet (a score
    // passing 7 for the first time) does not render it in the middle of a run.
    for (std::uint32_t codepoint = 0x20; codepoint < 0x7F; ++codepoint) {
        glyph(codepoint);
    }
    usable_ = laysOutByAdvances();
}

bool GlyphCache::laysOutByAdvances() {
    // SDL_ttf built with HarfBuzz lays a line out by its glyphs' advances alone; built without it (the
    // browser's), it adds the face's kerning, which is not done here: pairs the face kerns must measure as
    // their advances do, or every line is left to SDL_ttf.
    constexpr int PAIRS_CHECKED = 24;
    int checked = 0;
    for (std::uint32_t first = 0x21; first < 0x7F && checked < PAIRS_CHECKED; ++first) {
        for (std::uint32_t second = 0x21; second < 0x7F && checked < PAIRS_CHECKED; ++second) {
            if (TTF_GetFontKerningSizeGlyphs32(font_, first, second) == 0) {
                continue;
            }
            ++checked;
            const char pair[3] = {static_cast<char>(first), static_cast<char>(second), '\0'};
            Line line;
            int width = 0;
            int height = 0;
            if (!measure(pair, line) || TTF_SizeUTF8(font_, pair, &width, &height) != 0 ||
                width != line.width) {
                return false;
            }
        }
    }
    return true;
}

GlyphCache::~GlyphCache() = default;

const GlyphCache::Glyph* GlyphCache::find(std::uint32_t codepoint) const {
    if (codepoint < ascii_.size()) {
        return ascii_[codepoint].known ? &ascii_[codepoint] : nullptr;
    }
    auto it = others_.find(codepoint);
    return it != others_.end() ? &it->second : nullptr;
}

const GlyphCache::Glyph& GlyphCache::glyph(std::uint32_t codepoint) {
    if (const Glyph* known = find(codepoint)) {
        return *known;
    }
    Glyph made = render(codepoint);
    made.known = true;
    if (codepoint < ascii_.size()) {
        return ascii_[codepoint] = std::move(made);
    }
    return others_.emplace(codepoint, std::move(made)).first->second;
}

GlyphCache::Glyph GlyphCache::render(std::uint32_t codepoint) const {
    Glyph glyph;
    int minY = 0;
    int maxY = 0;
    if (!isPlain(codepoint) || TTF_GlyphIsProvided32(font_, codepoint) == 0 ||
        TTF_GlyphMetrics32(font_, codepoint, &glyph.minX, &glyph.maxX, &minY, &maxY, &glyph.advance) != 0) {
        return glyph;
    }
    // Between two spaces, the glyph drawn as a line draws it.
    char text[8] = {' '};
    int length = 1;
    if (codepoint < 0x80) {
        text[length++] = static_cast<char>(codepoint);
    } else {
        text[length++] = static_cast<char>(0xC0 | (codepoint >> 6));
        text[length++] = static_cast<char>(0x80 | (codepoint & 0x3F));
    }
    text[length++] = ' ';
    text[length] = '\0';
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font_, text, SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) {
        return glyph;
    }
    if (surface->h == lineHeight_ && surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
        // The line starts where the first of its glyph boxes does, left of its pen if one leans back.
        const int start = -std::min({0, spaceMinX_, spaceAdvance_ + glyph.minX});
        int first = surface->w;
        int last = -1;
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch);
            for (int x = 0; x < surface->w; ++x) {
                if ((row[x] >> 24) != 0) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
            }
        }
        if (last < first) {
            first = 0;
            last = -1;
        }
        glyph.width = last - first + 1;
        glyph.left = first - start - spaceAdvance_;
        glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(lineHeight_));
        for (int y = 0; y < lineHeight_; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch);
            for (int x = 0; x < glyph.width; ++x) {
                glyph.coverage[static_cast<std::size_t>(y * glyph.width + x)] =
                    static_cast<std::uint8_t>(row[first + x] >> 24);
            }
        }
        glyph.usable = true;
    }
    SDL_FreeSurface(surface);
    return glyph;
}

bool GlyphCache::measure(const std::string& utf8, Line& line) {
    if (!usable_ || utf8.empty()) {
        return false;
    }
    int pen = 0;
    int minX = 0;
    int maxX = 0;
    int inkLeft = 0;
    int inkRight = 0;
    bool inked = false;
    std::size_t at = 0;
    std::uint32_t codepoint = 0;
    while (at < utf8.size()) {
        if (!nextCodepoint(utf8, at, codepoint)) {
            return false;
        }
        const Glyph& g = glyph(codepoint);
        if (!g.usable) {
            return false;
        }
        minX = std::min(minX, pen + g.minX);
        maxX = std::max(maxX, pen + g.maxX);
        if (g.width > 0) {
            inkLeft = inked ? std::min(inkLeft, pen + g.left) : pen + g.left;
            inkRight = inked ? std::max(inkRight, pen + g.left + g.width) : pen + g.left + g.width;
            inked = true;
        }
        pen += g.advance;
    }
    // A line that ends in spaces is as wide as its advances.
    maxX = std::max(maxX, pen);
    line.width = maxX - minX;
    line.height = lineHeight_;
    line.inkLeft = inked ? inkLeft - minX : 0;
    line.inkRight = inked ? inkRight - minX : 0;
    return line.width > 0;
}

void GlyphCache::draw(const std::string& utf8, std::uint32_t rgb, int from, int to, std::uint32_t* pixels,
                      int pitchPixels) const {
    const int width = to - from;
    const std::uint32_t clear = rgb & 0xFFFFFFU;
    for (int y = 0; y < lineHeight_; ++y) {
        std::fill_n(pixels + static_cast<std::ptrdiff_t>(y) * pitchPixels, width, clear);
    }
    int minX = 0;
    int pen = 0;
    std::size_t at = 0;
    std::uint32_t codepoint = 0;
    while (nextCodepoint(utf8, at, codepoint)) {
        const Glyph& g = *find(codepoint);
        minX = std::min(minX, pen + g.minX);
        pen += g.advance;
    }
    // The line's first column is where its leftmost glyph box starts.
    pen = -minX - from;
    at = 0;
    while (nextCodepoint(utf8, at, codepoint)) {
        const Glyph& g = *find(codepoint);
        const int start = pen + g.left;
        const int first = std::max(0, -start);
        const int last = std::min(g.width, width - start);
        for (int y = 0; y < lineHeight_; ++y) {
            std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitchPixels + start;
            const std::uint8_t* coverage = g.coverage.data() + static_cast<std::ptrdiff_t>(y) * g.width;
            for (int x = first; x < last; ++x) {
                row[x] |= static_cast<std::uint32_t>(coverage[x]) << 24;
            }
        }
        pen += g.advance;
    }
}

} // namespace engine
