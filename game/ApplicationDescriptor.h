#pragma once

#include <string>

namespace game {

// The application descriptor's XML: the game's id, name and version text.
[[nodiscard]] const std::string& applicationDescriptor();

} // namespace game
