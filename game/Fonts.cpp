#include "game/Fonts.h"

#include "engine/TextField.h"

#include <map>
#include <stdexcept>

namespace game {

namespace {
struct BitmapFont {
    std::string face;
    unsigned size;
};
} // namespace

Font Fonts::getFont(const std::string& style) {
    static const std::map<std::string, BitmapFont> known = {
        {"Regular", {"Brackwell Regular", 28}},
        {"ScoreLabel", {"Brackwell ScoreLabel", 22}},
        {"ScoreValue", {"Brackwell ScoreValue", 34}},
    };
    const auto it = known.find(style);
    if (it == known.end()) {
        throw std::invalid_argument("no bitmap font style " + style);
    }
    // Registering again is harmless: the text fields keep one size per face.
    engine::TextField::registerBitmapFont(it->second.face, it->second.size);
    return Font(it->second.face, it->second.size);
}

} // namespace game
