#pragma once

#include <filesystem>

namespace engine {
class Stage;
}

namespace tour {

// Writes where each control of the frame takes a press, as lines of "touch <name> x y width height" in
// device pixels: every shown button that a press can reach (it and its containers visible and touchable),
// its touch area with its margins. A button's name is its picture's.
void writeTouchReport(const engine::Stage& stage, const std::filesystem::path& file);

} // namespace tour
