#pragma once

#include <string>

namespace game {
class DataFiles;
}

namespace app {

// Reads every file the game cannot start without (the asset catalogue's required list) whole, as its
// extension says: a PNG decodes, an atlas XML has its TextureAtlas element, a particle description parses.
// Empty when all do; the first missing or broken file and why otherwise.
[[nodiscard]] std::string findBrokenAsset(const game::DataFiles& data);

} // namespace app
