#pragma once

#include "game/customObjects/Font.h"

#include <string>

namespace game {

// The three bitmap-font styles: "Regular", "ScoreLabel" and "ScoreValue". No visible text uses them, so
// only their face names and native sizes are registered with the text renderer.
struct Fonts {
    // A new Font with the style's face name and native size, in white. Registers the face on first use.
    static Font getFont(const std::string& style);
};

} // namespace game
