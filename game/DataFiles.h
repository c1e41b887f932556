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

    // The art set this launch draws with (1, 2 or 3 times the 960x540 design, see ArtSet), the window's
    // output pixels per device pixel at launch, and the scale the interfaces are laid out at (0: unknown).
    void useArtSet(int scale, double outputScale, double interfaceScale = 0.0);
    [[nodiscard]] int artScale() const { return artScale_; }
    [[nodiscard]] double outputScale() const { return outputScale_; }
    // The window pixels per 1x unit that interfaces are drawn at, which the pictures are made at when they
    // load so that they are copied rather than stretched by every frame; 0 when unknown (the files' own
    // pixels are then kept).
    [[nodiscard]] double interfaceDrawScale() const { return interfaceDrawScale_; }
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
    double interfaceDrawScale_ = 0.0;
};

} // namespace game
