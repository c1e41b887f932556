#pragma once

#include <filesystem>
#include <string>

namespace game {

// Where the game's shipped files (atlases, images, sounds, fonts, settings) live: found once at start-up.
class DataFiles {
public:
    DataFiles() = default;
    explicit DataFiles(std::filesystem::path root) : root_(std::move(root)) {}

    [[nodiscard]] const std::filesystem::path& root() const { return root_; }
    [[nodiscard]] std::filesystem::path file(const std::string& relative) const { return root_ / relative; }
    // The first directory that holds the game's data: the given one, then the installed tree's
    // share/brackwell seen from the executable's directory (or a data/ beside the executable), then the
    // source tree this build came from. Empty when none does.
    [[nodiscard]] static std::filesystem::path locate(const std::filesystem::path& given,
                                                      const std::filesystem::path& executableDirectory);

private:
    std::filesystem::path root_;
};

} // namespace game
