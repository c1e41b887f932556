#pragma once

#include "engine/Image.h"
#include "engine/Rectangle.h"
#include "game/ui/RoundedPlate.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Renderer;
class Texture;
} // namespace engine

namespace game {

// Where the game-over card's bands and marks lie, in the panel's units from the card's top-left corner.
struct GameOverCardLayout {
    double width = 0;
    double height = 0;
    // The run's figures stand on a darker band from the top to here.
    double headerBottom = 0;
    // The day slots stand on a darker band from here to the bottom, under a gold rule.
    double footerTop = 0;
    // A faint line between the two columns of figures.
    double columnsDividerX = 0;
    double columnsDividerTop = 0;
    double columnsDividerBottom = 0;
    // The credits' gold-edged ribbon.
    engine::Rectangle ribbon;
    // A soft gold glow behind the cup at the figures' band's right end; no glow while the radius is 0.
    double glowX = 0;
    double glowY = 0;
    double glowRadius = 0;
};

// The game-over card: one plate in three bands (the run's figures, the credits on their ribbon, the streak),
// painted once at the size it is shown, like every plate.
class GameOverCard : private detail::OwnedTexture, public engine::Image {
public:
    // `density`: device pixels per panel unit; `designScale`: panel units per reference pixel.
    GameOverCard(engine::Renderer& renderer, const GameOverCardLayout& layout, double density,
                 double designScale);
    ~GameOverCard() override;

    // The card's pixels, 0xAARRGGBB row by row, width x height times the density.
    [[nodiscard]] static std::vector<std::uint32_t> pixels(const GameOverCardLayout& layout, double density,
                                                           double designScale);

    // The lit tile that marks today's slot of the streak: a lighter navy, edged in gold, opaque but for its
    // smoothed corners; width and height in the panel's units.
    [[nodiscard]] static std::unique_ptr<engine::Texture>
    todayTile(engine::Renderer& renderer, double width, double height, double density, double designScale);
};

} // namespace game
