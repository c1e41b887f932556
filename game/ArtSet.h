#pragma once

#include <string>

namespace engine {
class AssetManager;
} // namespace engine

namespace game {

class DataFiles;
class GameContext;

// The game's pictures come in sets drawn at 1, 2 and 3 times the 960x540 design (data/atlas, atlas@2x,
// atlas@3x; images, images@2x, images@3x; the same names in each). One set is chosen at start-up, the one
// closest to the scale the game draws at; a picture missing from it is taken from the 1x set (DataFiles).
struct ArtSet {
    static constexpr int LARGEST = 3;

    // The scale art is drawn at: the design's scale factor times the output pixels per device pixel.
    [[nodiscard]] static double drawScale(int deviceWidth, int deviceHeight, double outputScale);
    // The nearest set to drawScale among those present in the data (1 when no other is); a tie goes to the
    // larger, sharper set.
    [[nodiscard]] static int choose(const DataFiles& data, double drawScale);
    // Chooses the set for a launch on a device screen shown at `outputScale` and keeps it in `data`.
    static void select(DataFiles& data, int deviceWidth, int deviceHeight, double outputScale);
    // "atlas" in the set of the given scale: "atlas", "atlas@2x", "atlas@3x".
    [[nodiscard]] static std::string folder(const std::string& folder, int scale);
    // The set a launch drawn at `drawScale` is best served by, whether or not the data holds it yet (a page
    // ships the 1x set alone and fetches this one after the menu shows).
    [[nodiscard]] static int wanted(double drawScale);
    // Draws with the set of `scale` from now on: the atlases' images and every picture kept by `context`
    // are taken again from it, the textures staying the same objects, so that nothing that shows them
    // changes but for the sharpness. An atlas or picture the set lacks or cannot give stays as it was.
    static void swapIn(int scale, GameContext& context, engine::AssetManager& atlases);
};

} // namespace game
