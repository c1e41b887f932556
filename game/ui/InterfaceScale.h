#pragma once

namespace game {

// The scale of the interfaces (menu and its modes, consumables and game-over panels, HUD, pause button):
// the factor that fits the 960x540 design inside the screen. The game's SCALE_X and SCALE_Y cover the
// screen instead, which on a screen of another aspect than 16:9 pushes a layout off one edge; the two agree
// on 16:9 screens, and the play (hero, obstacles) keeps SCALE_X so that it plays the same.
struct InterfaceScale {
    [[nodiscard]] static double of(double screenWidth, double screenHeight);
};

} // namespace game
