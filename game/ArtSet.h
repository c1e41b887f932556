#pragma once

#include <filesystem>
#include <string>

namespace game {

// The game's pictures come in sets drawn at 1, 2 and 3 times the 960x540 design (data/atlas, atlas@2x,
// atlas@3x; images, images@2x, images@3x; the same names in each). One set is chosen at start-up, the one
// closest to the scale the game draws at; a picture missing from it is taken from the 1x set.
struct ArtSet {
    static constexpr int LARGEST = 3;

    // The set in use (1, 2 or 3), and the window's output pixels per device pixel at launch.
    static inline int scale = 1;
    static inline double outputScale = 1.0;

    // The scale art is drawn at: the design's scale factor times the output pixels per device pixel.
    [[nodiscard]] static double drawScale(int deviceWidth, int deviceHeight, double outputScale);
    // The nearest set to drawScale among those present under the data root (1 when no other is); a tie
    // goes to the larger, sharper set.
    [[nodiscard]] static int choose(double drawScale);
    // Chooses and keeps the set for a launch.
    static void select(int deviceWidth, int deviceHeight, double outputScale);

    // A 1x file ("images/BgWelcome.png") in the set in use ("images@2x/BgWelcome.png"), or the 1x file when
    // the chosen set lacks it; `foundScale` is the scale of the set it came from.
    [[nodiscard]] static std::filesystem::path file(const std::string& relative, int& foundScale);
    [[nodiscard]] static std::filesystem::path file(const std::string& relative);
    // "atlas" in the set of the given scale: "atlas", "atlas@2x", "atlas@3x".
    [[nodiscard]] static std::string folder(const std::string& folder, int scale);
};

} // namespace game
