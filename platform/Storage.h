#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace platform {

// The application's private storage directory and the file operations the game needs on it.
class Storage {
public:
    explicit Storage(std::filesystem::path directory);
    [[nodiscard]] const std::filesystem::path& directory() const { return directory_; }
    [[nodiscard]] std::filesystem::path file(const std::string& name) const { return directory_ / name; }

    // The per-user directory of the desktop (SDL's preference path), created when missing; empty on failure.
    static std::filesystem::path defaultDirectory();

private:
    std::filesystem::path directory_;
};

// The directory the running program was started from (SDL's base path); empty where the system cannot tell.
[[nodiscard]] std::filesystem::path executableDirectory();

// Reads a whole file; nullopt when it cannot be opened or read.
[[nodiscard]] std::optional<std::string> readFile(const std::filesystem::path& path);
// The game's own files are private to the player (PRIVATE_FILE_MODE) unless a player is meant to read them,
// as the debug log (READABLE_FILE_MODE); the mode is set explicitly, whatever the umask.
inline constexpr unsigned PRIVATE_FILE_MODE = 0600;
inline constexpr unsigned READABLE_FILE_MODE = 0644;
inline constexpr unsigned PRIVATE_DIRECTORY_MODE = 0700;

// Writes all of `content` to `fd` at its offset; false when the system would take no more.
[[nodiscard]] bool writeAll(int fd, std::string_view content);

// Writes a whole file so that a crash leaves either the old content or the new one: the bytes go to a
// temporary file beside it, are flushed to disk, and the temporary file is renamed over the target.
// Returns false (and leaves the target untouched) on any failure.
[[nodiscard]] bool writeFileAtomic(const std::filesystem::path& path, const std::string& content,
                                   unsigned mode = PRIVATE_FILE_MODE);
// Adds `content` at the end of the file (or replaces what it holds when `startOver`), creating it with
// `mode`. False on any failure.
[[nodiscard]] bool appendToFile(const std::filesystem::path& path, const std::string& content, bool startOver,
                                unsigned mode = PRIVATE_FILE_MODE);
// Creates the directory and any missing parents with PRIVATE_DIRECTORY_MODE; directories that already exist
// keep theirs. False, with the reason in `error`, on failure.
[[nodiscard]] bool createPrivateDirectories(const std::filesystem::path& path, std::error_code& error);

} // namespace platform
