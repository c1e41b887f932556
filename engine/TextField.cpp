#include "engine/TextField.h"

#include <cmath>
#include <map>
#include <utility>

#include <SDL_ttf.h>
#include <spdlog/spdlog.h>

#include "engine/GlyphCache.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"

namespace engine {

namespace {

struct FontFiles {
    std::string regular;
    std::string bold;
    std::string italic;
    std::string boldItalic;
};

std::map<std::string, FontFiles>& fontRegistry() {
    static std::map<std::string, FontFiles> registry;
    return registry;
}

std::map<std::string, double>& bitmapFonts() {
    static std::map<std::string, double> fonts;
    return fonts;
}

// A face open at one size, with the glyphs of its plain and its slanted lines.
struct OpenFont {
    TTF_Font* font = nullptr;
    std::unique_ptr<GlyphCache> upright;
    std::unique_ptr<GlyphCache> slanted;
};

// By file, then size: a file's path is found as it is, without a key made of it for each text rendered.
std::map<std::string, std::map<int, OpenFont>, std::less<>>& openFonts() {
    static std::map<std::string, std::map<int, OpenFont>, std::less<>> fonts;
    return fonts;
}

OpenFont* openFont(const std::string& path, int size) {
    auto& fonts = openFonts();
    auto file = fonts.find(path);
    if (file == fonts.end()) {
        file = fonts.emplace(path, std::map<int, OpenFont>{}).first;
    }
    if (auto it = file->second.find(size); it != file->second.end()) {
        return it->second.font != nullptr ? &it->second : nullptr;
    }
    OpenFont& open = file->second[size];
    open.font = TTF_OpenFont(path.c_str(), size);
    if (open.font == nullptr) {
        spdlog::error("cannot open font {}: {}", path, TTF_GetError());
        return nullptr;
    }
    return &open;
}

bool glyphCacheUsed = true;

// The file a style is drawn from, and what SDL_ttf makes up where the family has no file for it.
struct Face {
    const std::string* path;
    int synthetic;
};

Face faceFor(const FontFiles& files, bool bold, bool italic) {
    if (bold && italic && !files.boldItalic.empty()) {
        return {&files.boldItalic, TTF_STYLE_NORMAL};
    }
    if (bold && !files.bold.empty()) {
        return {&files.bold, italic ? TTF_STYLE_ITALIC : TTF_STYLE_NORMAL};
    }
    if (italic && !files.italic.empty()) {
        return {&files.italic, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL};
    }
    return {&files.regular, (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0)};
}

// The registered family of that name, or the first one registered in its place; null when there is none.
const FontFiles* familyFor(const std::string& name) {
    const auto& registry = fontRegistry();
    auto entry = registry.find(name);
    if (entry == registry.end()) {
        if (registry.empty()) {
            return nullptr;
        }
        entry = registry.begin();
    }
    return &entry->second;
}

} // namespace

TextField::TextField(double width, double height, std::string text, std::string fontName, double fontSize,
                     std::uint32_t color, bool bold)
    : boxWidth_(width), boxHeight_(height), text_(std::move(text)), fontName_(std::move(fontName)),
      fontSize_(fontSize), color_(color), bold_(bold) {}

TextField::~TextField() = default;

void TextField::registerFont(const std::string& name, const std::string& regularPath,
                             const std::string& boldPath, const std::string& italicPath,
                             const std::string& boldItalicPath) {
    fontRegistry()[name] = FontFiles{regularPath, boldPath, italicPath, boldItalicPath};
}

bool TextField::isFontRegistered(const std::string& name) {
    return fontRegistry().contains(name);
}

void TextField::registerBitmapFont(const std::string& name, double size) {
    bitmapFonts()[name] = size;
}

double TextField::bitmapFontSize(const std::string& name) {
    auto it = bitmapFonts().find(name);
    return it != bitmapFonts().end() ? it->second : 0.0;
}

void TextField::closeFonts() {
    for (auto& [path, sizes] : openFonts()) {
        for (auto& [size, open] : sizes) {
            open.upright.reset();
            open.slanted.reset();
            if (open.font != nullptr) {
                TTF_CloseFont(open.font);
            }
        }
    }
    openFonts().clear();
}

void TextField::setGlyphCacheUsed(bool used) {
    glyphCacheUsed = used;
}

double TextField::lineWidth(const std::string& text, const std::string& fontName, double fontSize,
                            bool bold) {
    if (text.empty() || (TTF_WasInit() == 0 && TTF_Init() != 0)) {
        return 0;
    }
    const FontFiles* family = familyFor(fontName);
    if (family == nullptr) {
        return 0;
    }
    const Face face = faceFor(*family, bold, false);
    OpenFont* open = openFont(*face.path, std::max(1, static_cast<int>(std::lround(fontSize))));
    if (open == nullptr) {
        return 0;
    }
    TTF_SetFontStyle(open->font, face.synthetic);
    int width = 0;
    int height = 0;
    if (TTF_SizeUTF8(open->font, text.c_str(), &width, &height) != 0) {
        spdlog::error("cannot measure text '{}': {}", text, TTF_GetError());
        return 0;
    }
    return width;
}

void TextField::setText(const std::string& text) {
    if (text != text_) {
        text_ = text;
        invalidate();
    }
}

void TextField::setFontName(const std::string& name) {
    if (name != fontName_) {
        fontName_ = name;
        invalidate();
    }
}

void TextField::setFontSize(double size) {
    if (size != fontSize_) {
        fontSize_ = size;
        invalidate();
    }
}

void TextField::setColor(std::uint32_t color) {
    if (color != color_) {
        color_ = color;
        invalidate();
    }
}

void TextField::setBold(bool bold) {
    if (bold != bold_) {
        bold_ = bold;
        invalidate();
    }
}

void TextField::setItalic(bool italic) {
    if (italic != italic_) {
        italic_ = italic;
        invalidate();
    }
}

void TextField::setHAlign(HAlign align) {
    if (align != hAlign_) {
        hAlign_ = align;
        invalidate();
    }
}

void TextField::setVAlign(VAlign align) {
    if (align != vAlign_) {
        vAlign_ = align;
        invalidate();
    }
}

void TextField::setBoxSize(double width, double height) {
    if (width != boxWidth_ || height != boxHeight_) {
        boxWidth_ = width;
        boxHeight_ = height;
        invalidate();
    }
}

Rectangle TextField::getBounds(const DisplayObject* targetSpace) const {
    return transformedBounds({0.0, 0.0, boxWidth_, boxHeight_}, targetSpace);
}

DisplayObject* TextField::hitTest(const Point& localPoint) {
    if (!visible() || !touchable()) {
        return nullptr;
    }
    return Rectangle{0.0, 0.0, boxWidth_, boxHeight_}.contains(localPoint) ? this : nullptr;
}

namespace {

// The smallest rectangle holding every pixel of the top-left width x height of a 32-bit surface that is not
// wholly clear (all of them when none is clear or it is not 32-bit; a single pixel when all are).
SDL_Rect inkOf(const SDL_Surface* surface, int width, int height) {
    const SDL_Rect whole{0, 0, width, height};
    if (surface->format->BytesPerPixel != 4 || surface->format->Amask == 0) {
        return whole;
    }
    const std::uint32_t mask = surface->format->Amask;
    int left = width;
    int right = -1;
    int top = height;
    int bottom = -1;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch);
        int first = 0;
        while (first < width && (row[first] & mask) == 0) {
            ++first;
        }
        if (first == width) {
            continue;
        }
        int last = width - 1;
        while ((row[last] & mask) == 0) {
            --last;
        }
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    if (right < 0) {
        return SDL_Rect{0, 0, 1, 1};
    }
    return SDL_Rect{left, top, right - left + 1, bottom - top + 1};
}

} // namespace

void TextField::redraw(Renderer& renderer, double contentScale) {
    dirty_ = false;
    renderedScale_ = contentScale;
    textBounds_ = {};
    inkBounds_ = {};
    if (text_.empty()) {
        texture_.reset();
        return;
    }
    ++renderCount_;
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        texture_.reset();
        spdlog::error("cannot start SDL_ttf: {}", TTF_GetError());
        return;
    }
    const FontFiles* family = familyFor(fontName_);
    if (family == nullptr) {
        texture_.reset();
        spdlog::error("no font registered for text field '{}'", text_);
        return;
    }
    const Face face = faceFor(*family, bold_, italic_);
    const std::string* path = face.path;
    const int synthetic = face.synthetic;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize_ * contentScale)));
    OpenFont* open = openFont(*path, pixelSize);
    if (open == nullptr) {
        texture_.reset();
        return;
    }
    TTF_Font* font = open->font;
    TTF_SetFontStyle(font, synthetic);
    TTF_SetFontWrappedAlign(font, hAlign_ == HAlign::LEFT    ? TTF_WRAPPED_ALIGN_LEFT
                                  : hAlign_ == HAlign::RIGHT ? TTF_WRAPPED_ALIGN_RIGHT
                                                             : TTF_WRAPPED_ALIGN_CENTER);
    const auto wrap = static_cast<Uint32>(std::max(1.0, boxWidth_ * contentScale));
    SDL_Rect ink{};
    int surfaceW = 0;
    int surfaceH = 0;
    int lineW = 0;
    GlyphCache* glyphs = nullptr;
    if (glyphCacheUsed && (synthetic == TTF_STYLE_NORMAL || synthetic == TTF_STYLE_ITALIC)) {
        std::unique_ptr<GlyphCache>& cache = synthetic == TTF_STYLE_ITALIC ? open->slanted : open->upright;
        if (!cache) {
            cache = std::make_unique<GlyphCache>(font, synthetic);
        }
        glyphs = cache.get();
    }
    if ((glyphs == nullptr || !drawLine(renderer, *glyphs, wrap, ink, surfaceW, surfaceH, lineW)) &&
        !renderWrapped(renderer, font, wrap, ink, surfaceW, surfaceH, lineW)) {
        return;
    }
    const double w = surfaceW / contentScale;
    const double h = surfaceH / contentScale;
    const double x = hAlign_ == HAlign::LEFT    ? 0.0
                     : hAlign_ == HAlign::RIGHT ? boxWidth_ - w
                                                : (boxWidth_ - w) / 2.0;
    const double y = vAlign_ == VAlign::TOP      ? 0.0
                     : vAlign_ == VAlign::BOTTOM ? boxHeight_ - h
                                                 : (boxHeight_ - h) / 2.0;
    textBounds_ = {x, y, w, h};
    drawnBounds_ = {x + ink.x / contentScale, y + ink.y / contentScale, ink.w / contentScale,
                    ink.h / contentScale};
    // The surface is as wide as the box; a single line's own width tells where its letters are.
    inkBounds_ = textBounds_;
    if (lineW > 0) {
        const double inkW = lineW / contentScale;
        const double offset = hAlign_ == HAlign::LEFT    ? 0.0
                              : hAlign_ == HAlign::RIGHT ? w - inkW
                                                         : (w - inkW) / 2.0;
        inkBounds_ = {x + offset, y, inkW, h};
    }
}

bool TextField::drawLine(Renderer& renderer, GlyphCache& glyphs, std::uint32_t wrap, SDL_Rect& ink,
                         int& surfaceW, int& surfaceH, int& lineW) {
    GlyphCache::Line line;
    // A line wider than the box wraps: SDL_ttf lays those out.
    if (!glyphs.measure(text_, line) || static_cast<Uint32>(line.width) > wrap) {
        return false;
    }
    // SDL_ttf renders a line aligned to the centre or the right as wide as the box, the line placed in it
    // (the two halves cut down each), and one aligned left as wide as itself.
    int offset = 0;
    surfaceW = line.width;
    if (hAlign_ != HAlign::LEFT) {
        surfaceW = static_cast<int>(wrap);
        offset = hAlign_ == HAlign::RIGHT ? surfaceW - line.width : surfaceW / 2 - line.width / 2;
    }
    surfaceH = line.height;
    lineW = line.width;
    // Only the columns the glyphs draw in, within the rendering, are kept.
    const int from = std::max(line.inkLeft, -offset);
    const int to = std::max(from + 1, std::min(line.inkRight, surfaceW - offset));
    const int width = to - from;
    SDL_Surface* pixels = texture_ ? texture_->canvasSurface() : nullptr;
    if (pixels == nullptr || pixels->w < width || pixels->h < line.height) {
        // A text rendered again is one that changes (a count, a time): it gets room for the widest line its
        // box holds, so that it is not made again as it grows.
        int roomW = width;
        if (renderCount_ > 1) {
            roomW = std::max(width, std::min(static_cast<int>(wrap), MAX_CANVAS_WIDTH));
        }
        if (pixels != nullptr) {
            roomW = std::max(roomW, pixels->w);
        }
        texture_ = Texture::canvas(renderer, roomW, line.height, "text");
        pixels = texture_->canvasSurface();
    }
    glyphs.draw(text_, color_, from, to, static_cast<std::uint32_t*>(pixels->pixels), pixels->pitch / 4);
    ink = inkOf(pixels, width, line.height);
    texture_->showCanvas(ink.x, ink.y, ink.w, ink.h);
    // A line of spaces is drawn as its rendering's first pixel, as SDL_ttf's is.
    if (line.inkRight > line.inkLeft) {
        ink.x += offset + from;
    }
    return true;
}

bool TextField::renderWrapped(Renderer& renderer, TTF_Font* font, std::uint32_t wrap, SDL_Rect& ink,
                              int& surfaceW, int& surfaceH, int& lineW) {
    texture_.reset();
    const SDL_Color color{static_cast<Uint8>(color_ >> 16), static_cast<Uint8>(color_ >> 8),
                          static_cast<Uint8>(color_), 255};
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text_.c_str(), color, wrap);
    if (surface == nullptr) {
        spdlog::error("cannot render text '{}': {}", text_, TTF_GetError());
        return false;
    }
    // A wrapped line is rendered as wide as the box: the clear columns (and rows) around its letters are
    // left out of the texture, so that drawing it blends only where there is ink.
    ink = inkOf(surface, surface->w, surface->h);
    SDL_Surface* trimmed = SDL_CreateRGBSurfaceWithFormatFrom(
        static_cast<Uint8*>(surface->pixels) + ink.y * surface->pitch +
            ink.x * surface->format->BytesPerPixel,
        ink.w, ink.h, surface->format->BitsPerPixel, surface->pitch, surface->format->format);
    texture_ = Texture::fromSurface(renderer, trimmed != nullptr ? trimmed : surface, "text");
    if (trimmed != nullptr) {
        SDL_FreeSurface(trimmed);
    } else {
        ink = SDL_Rect{0, 0, surface->w, surface->h};
    }
    surfaceW = surface->w;
    surfaceH = surface->h;
    SDL_FreeSurface(surface);
    int lineH = 0;
    lineW = 0;
    if (text_.find('\n') != std::string::npos || TTF_SizeUTF8(font, text_.c_str(), &lineW, &lineH) != 0 ||
        static_cast<Uint32>(lineW) > wrap) {
        lineW = 0;
    }
    return true;
}

void TextField::render(Renderer& renderer, double parentAlpha) {
    // Rasterised at the size it is drawn, so that a scaled text stays sharp; a vanishing scale keeps the
    // last rendering.
    const double drawn = renderer.localPixelScale();
    const double scale = drawn > 0.01 ? std::round(drawn * 1000.0) / 1000.0 : renderedScale_;
    if (scale <= 0.0) {
        return;
    }
    if (dirty_ || scale != renderedScale_) {
        redraw(renderer, scale);
    }
    if (!texture_) {
        return;
    }
    Matrix offset;
    offset.tx = drawnBounds_.x;
    offset.ty = drawnBounds_.y;
    renderer.pushState(offset, BlendMode::AUTO);
    renderer.drawTexture(*texture_, drawnBounds_.width, drawnBounds_.height, 0xFFFFFF, parentAlpha * alpha());
    renderer.popState();
}

} // namespace engine
