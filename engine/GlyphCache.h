#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL_ttf.h>

namespace engine {

// The glyphs of one SDL_ttf face at one size and style, each rendered once by SDL_ttf, from which a single
// line of text is put together as SDL_ttf's blended rendering draws it: the same size, and the same pixels
// (each glyph's coverage is or-ed into the line's alpha at its pen position, the pen moving by whole hinted
// advances). A line in a style whose advances SDL_ttf widens (synthetic bold), or with a glyph that leaves
// the face's line height, outside the Latin letters, or missing from the face, is not put together here:
// the caller renders it with SDL_ttf. So is every line of an SDL_ttf that kerns (one built without
// HarfBuzz), which the cache finds out when it is made.
class GlyphCache {
public:
    // The face must stay open, in the style given, while the cache is used. The ASCII glyphs are rendered at
    // once.
    GlyphCache(TTF_Font* font, int style);
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // A line's size in pixels as SDL_ttf renders it alone, and the columns its glyphs draw in, from its first
    // to past its last, in the same pixels (a glyph leaning out of the line's box draws left of 0 or right
    // of the width, where a wider rendering, the line aligned in its box, shows it).
    struct Line {
        int width = 0;
        int height = 0;
        int inkLeft = 0;
        int inkRight = 0;
    };
    // False when the line cannot be put together here. Glyphs met for the first time are rendered now.
    bool measure(const std::string& utf8, Line& line);
    // Draws the columns `from` to `to` of a line that measure() accepted into ARGB8888 pixels (column `from`
    // at the first), to-from wide and the line's height: `rgb` everywhere, the glyphs' coverage as alpha.
    void draw(const std::string& utf8, std::uint32_t rgb, int from, int to, std::uint32_t* pixels,
              int pitchPixels) const;

private:
    struct Glyph {
        bool known = false;
        bool usable = false;
        int minX = 0;
        int maxX = 0;
        int advance = 0;
        // The coverage, `width` x the line height, its first column `left` pixels right of the pen (negative
        // for a glyph leaning back over the one before it).
        int left = 0;
        int width = 0;
        std::vector<std::uint8_t> coverage;
    };
    // Whether SDL_ttf measures the pairs the face kerns as their advances alone.
    bool laysOutByAdvances();
    // A glyph already met (null for one never met).
    [[nodiscard]] const Glyph* find(std::uint32_t codepoint) const;
    const Glyph& glyph(std::uint32_t codepoint);
    [[nodiscard]] Glyph render(std::uint32_t codepoint) const;

    TTF_Font* font_;
    bool usable_;
    int lineHeight_;
    // The space's advance: each glyph is rendered between two spaces, so that whatever it draws beyond its
    // own box (an italic descender leaning left) is caught as a line would draw it.
    int spaceAdvance_ = 0;
    int spaceMinX_ = 0;
    std::array<Glyph, 128> ascii_{};
    std::unordered_map<std::uint32_t, Glyph> others_;
};

} // namespace engine
