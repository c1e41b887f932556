#pragma once

#include <filesystem>

namespace engine {
class DisplayObject;
class Stage;
} // namespace engine

namespace tour {

// Writes where each control of the frame takes a press, as lines of "touch <name> x y width height" in
// device pixels: every shown button that a press can reach (it and its containers visible and touchable),
// its touch area with its margins. A button's name is its picture's. A card drawn over the stage (the house
// ad, `overlay`, in device pixels) takes every press while it is up: then only its controls are listed.
void writeTouchReport(const engine::Stage& stage, const std::filesystem::path& file,
                      const engine::DisplayObject* overlay = nullptr);

} // namespace tour
