#pragma once

#include <filesystem>

namespace engine {
class DisplayObject;
class Stage;
} // namespace engine

namespace tour {

// Writes what a player sees of the frame, back to front, as lines of "<kind> <name> x y width height" in
// device pixels: "control" for each shown button, "text" for each shown text (where its letters are, not
// its box), "picture" for every other shown picture of an interface, "art" for scenery (the menu's captain,
// the preloader's title), "cover" for a backdrop or veil over the whole screen (what came before lies under
// it), and "sky <layer>" for each picture of the run's sky. The play's hero, items, obstacles and particles
// are left out. A card drawn over the stage (the house ad, `overlay`, in device pixels) follows the stage's
// entries.
void writeLayoutReport(const engine::Stage& stage, const std::filesystem::path& file,
                       const engine::DisplayObject* overlay = nullptr);

} // namespace tour
