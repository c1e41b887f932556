/*
 * A small value type that carries a text style around and can be compared; it loads no font and
 * checks none of its values.
 */
#pragma once

#include <string>

namespace game {

// A font choice: face name, size and colour (0xRRGGBB).
class Font {
public:
    Font() = default;
    // The default colour 16777215 is 0xFFFFFF, white.
    Font(std::string fontName, unsigned fontSize, unsigned fontColor = 16777215)
        : fontName_(std::move(fontName)), fontSize_(fontSize), fontColor_(fontColor) {}
    [[nodiscard]] const std::string& fontName() const { return fontName_; }
    void setFontName(std::string name) { fontName_ = std::move(name); }
    [[nodiscard]] unsigned fontSize() const { return fontSize_; }
    void setFontSize(unsigned size) { fontSize_ = size; }
    [[nodiscard]] unsigned fontColor() const { return fontColor_; }
    void setFontColor(unsigned color) { fontColor_ = color; }
    // Equal only when name, size and colour all match; names compare case-sensitively.
    bool operator==(const Font&) const = default;

private:
    std::string fontName_;
    unsigned fontSize_ = 0;
    unsigned fontColor_ = 16777215;
};

} // namespace game
