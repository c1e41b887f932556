#pragma once

#include "engine/Image.h"
#include "engine/Rectangle.h"
#include "game/ui/RoundedPlate.h"

#include <cstdint>
#include <vector>

namespace engine {
class Renderer;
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
    // A faint line between the come-back text and the day slots.
    double tileDividerX = 0;
    // The credits' gold-edged ribbon.
    engine::Rectangle ribbon;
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
};

} // namespace game
