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
    static std::map<std::string, BitmapFont> registered;
    auto it = registered.find(style);
    if (it == registered.end()) {
        const auto k = known.find(style);
        if (k == known.end()) {
            throw std::invalid_argument("no bitmap font style " + style);
        }
        engine::TextField::registerBitmapFont(k->second.face, k->second.size);
        it = registered.emplace(style, k->second).first;
    }
    return Font(it->second.face, it->second.size);
}

} // namespace game
