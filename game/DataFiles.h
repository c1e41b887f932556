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

    // The art set this launch draws with (1, 2 or 3 times the 960x540 design, see ArtSet) and the window's
    // output pixels per device pixel at launch.
    void useArtSet(int scale, double outputScale);
    [[nodiscard]] int artScale() const { return artScale_; }
    [[nodiscard]] double outputScale() const { return outputScale_; }
    // A 1x file ("images/BgWelcome.png") in the art set in use ("images@2x/BgWelcome.png"), or the 1x file
    // when that set lacks it; `foundScale` is the scale of the set it came from.
    [[nodiscard]] std::filesystem::path artFile(const std::string& relative, int& foundScale) const;
    // The first directory that holds the game's data: the given one, then the installed tree's
    // share/brackwell seen from the executable's directory (or a data/ beside the executable), then the
    // source tree this build came from. Empty when none does.
    [[nodiscard]] static std::filesystem::path locate(const std::filesystem::path& given,
                                                      const std::filesystem::path& executableDirectory);

private:
    std::filesystem::path root_;
    int artScale_ = 1;
    double outputScale_ = 1.0;
};

} // namespace game
