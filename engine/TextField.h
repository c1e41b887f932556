#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <SDL_rect.h>

#include "engine/DisplayObject.h"
#include "engine/HAlign.h"
#include "engine/VAlign.h"

struct _TTF_Font;

namespace engine {

class GlyphCache;
class Texture;

// Text in a box, drawn with a TrueType face registered under a font name. The text is rendered into a
// cached texture at the renderer's content scale (so it stays crisp on a scaled stage) and rendered again
// only when the text, the style, the box or that scale changes. Long lines wrap at the box width.
//
// A line that fits the box is put together from the face's cached glyphs into pixels the field keeps and
// writes again in place (see GlyphCache): a text that changes every frame (a count) then costs no new
// surface or texture. Lines that wrap, and those the cache leaves to SDL_ttf, are rendered by SDL_ttf into a
// new texture; both ways give the same pixels.
class TextField : public DisplayObject {
public:
    TextField(double width, double height, std::string text = {}, std::string fontName = "Verdana",
              double fontSize = 12.0, std::uint32_t color = 0x000000, bool bold = false);
    ~TextField() override;

    // Missing styles fall back to the regular file (synthetic bold or italic then).
    static void registerFont(const std::string& name, const std::string& regularPath,
                             const std::string& boldPath = {}, const std::string& italicPath = {},
                             const std::string& boldItalicPath = {});
    static bool isFontRegistered(const std::string& name);
    // Remembers a bitmap font's face name and native size; text in such a face is drawn with the
    // TrueType face of the same name when there is one.
    static void registerBitmapFont(const std::string& name, double size);
    [[nodiscard]] static double bitmapFontSize(const std::string& name);
    // Closes the cached TTF faces.
    static void closeFonts();
    // Whether lines that fit are put together from cached glyphs (the default) or every text is rendered by
    // SDL_ttf, to compare the two.
    static void setGlyphCacheUsed(bool used);

    // How wide one line of text is drawn at a stage scale of 1, in pixels (0 without a font to draw it).
    [[nodiscard]] static double lineWidth(const std::string& text, const std::string& fontName,
                                          double fontSize, bool bold);

    [[nodiscard]] const std::string& text() const { return text_; }
    void setText(const std::string& text);
    [[nodiscard]] const std::string& fontName() const { return fontName_; }
    void setFontName(const std::string& name);
    [[nodiscard]] double fontSize() const { return fontSize_; }
    void setFontSize(double size);
    [[nodiscard]] std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t color);
    [[nodiscard]] bool bold() const { return bold_; }
    void setBold(bool bold);
    [[nodiscard]] bool italic() const { return italic_; }
    void setItalic(bool italic);
    [[nodiscard]] HAlign hAlign() const { return hAlign_; }
    void setHAlign(HAlign align);
    [[nodiscard]] VAlign vAlign() const { return vAlign_; }
    void setVAlign(VAlign align);
    [[nodiscard]] double boxWidth() const { return boxWidth_; }
    [[nodiscard]] double boxHeight() const { return boxHeight_; }
    void setBoxSize(double width, double height);

    // Where the rendered text lies in the box, in local pixels (empty before the first render).
    [[nodiscard]] Rectangle textBounds() const { return textBounds_; }
    // Where the letters of the last drawn text are, in local pixels (a single line's own width).
    [[nodiscard]] Rectangle inkBounds() const { return inkBounds_; }
    // How many times the text has been rendered into a texture.
    [[nodiscard]] int renderCount() const { return renderCount_; }

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(const Point& localPoint) override;
    void render(Renderer& renderer, double parentAlpha) override;

private:
    void redraw(Renderer& renderer, double contentScale);
    // The text as one line of cached glyphs into the kept pixels; false when it is not one such line. Gives
    // where its ink is in the rendered text, the rendered text's size and the line's width, in pixels.
    bool drawLine(Renderer& renderer, GlyphCache& glyphs, std::uint32_t wrap, SDL_Rect& ink, int& surfaceW,
                  int& surfaceH, int& lineW);
    // The text rendered by SDL_ttf, wrapped at `wrap` pixels, into a new texture (lineW 0 unless it is one
    // line); false when it cannot be.
    bool renderWrapped(Renderer& renderer, _TTF_Font* font, std::uint32_t wrap, SDL_Rect& ink, int& surfaceW,
                       int& surfaceH, int& lineW);

    // The widest kept pixels a changing text gets before it needs them.
    static constexpr int MAX_CANVAS_WIDTH = 4096;
    void invalidate() { dirty_ = true; }

    double boxWidth_;
    double boxHeight_;
    std::string text_;
    std::string fontName_;
    double fontSize_;
    std::uint32_t color_;
    bool bold_;
    bool italic_ = false;
    HAlign hAlign_ = HAlign::CENTER;
    VAlign vAlign_ = VAlign::CENTER;
    bool dirty_ = true;
    double renderedScale_ = 0.0;
    std::unique_ptr<Texture> texture_;
    Rectangle textBounds_;
    Rectangle inkBounds_;
    // Where the texture is drawn: the rendered text less its clear columns and rows at the edges.
    Rectangle drawnBounds_;
    int renderCount_ = 0;
};

} // namespace engine
