#pragma once

#include <filesystem>
#include <string>

namespace game {

// Where the game's shipped files (atlases, images, sounds, fonts, settings) live. Set once at start-up.
struct DataFiles {
    static inline std::filesystem::path root;
    [[nodiscard]] static std::filesystem::path file(const std::string& relative) { return root / relative; }
    // The first directory that holds the game's data: the given one, then the installed tree's
    // share/brackwell seen from the executable's directory (or a data/ beside the executable), then the
    // source tree this build came from. Empty when none does.
    [[nodiscard]] static std::filesystem::path locate(const std::filesystem::path& given,
                                                      const std::filesystem::path& executableDirectory);
};

} // namespace game
