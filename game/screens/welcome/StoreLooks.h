#pragma once

#include <memory>

namespace engine {
class Image;
class Juggler;
class Sprite;
} // namespace engine

namespace game {

class MenuArt;

// How the store shows a pirate's state: a locked one darkened with a padlock beside its price, and an unlock
// answered with a short burst of sparkles (the menu plays the diamond chime with it). Which pirate is
// selected is deliberately not marked.
struct StoreLooks {
    static void setLocked(engine::Image& picture, bool locked);
    [[nodiscard]] static std::unique_ptr<engine::Image> padlock(const MenuArt& art);
    // Sparkles flying out of (x, y) and fading within a second; the burst stays, faded, until the store is
    // redrawn.
    static void celebrate(engine::Sprite& burst, const MenuArt& art, engine::Juggler& juggler, double x,
                          double y);
};

} // namespace game
