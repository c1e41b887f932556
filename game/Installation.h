#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace game {

class GameContext;

// The installation id: made once, on the first launch that asks for it, and kept in the file
// "BrackwellTLBInstMob" of the storage directory, whose whole content is the id.
class Installation {
public:
    static constexpr const char* FILE_NAME = "BrackwellTLBInstMob";

    // The id, or nullopt when the file could not be written or read (logged; the next call tries again).
    // An existing file's content is the id as it stands, whatever its form.
    [[nodiscard]] static std::optional<std::string> id(GameContext& context);
    // The whole content of the file; throws when it cannot be read.
    [[nodiscard]] static std::string readInstallationFile(const std::filesystem::path& file);
    // Replaces the file's content with a new id; throws when it cannot be written.
    static void writeInstallationFile(GameContext& context, const std::filesystem::path& file);
};

} // namespace game
