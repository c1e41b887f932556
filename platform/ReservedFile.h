#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// A small file that must be writable when the disk is full: its room is taken beforehand, as spare files
// beside it of `reserveBytes` (made by reserve(), at launch). A write fills a spare in place, which needs no
// new blocks, flushes it and swaps it with the file in one rename, so that the file always holds either its
// old content or the new one, and the old file becomes the next spare. While there is no file, two spares
// are kept: the first write makes one of them the file. Content longer than the spare, or a
// write with no spare, goes through a temporary file instead, which needs room, and failing that over the
// file's own blocks. Files are PRIVATE_FILE_MODE.
class ReservedFile {
public:
    ReservedFile(std::filesystem::path file, std::size_t reserveBytes);

    [[nodiscard]] const std::filesystem::path& file() const { return file_; }
    [[nodiscard]] std::filesystem::path spare() const { return file_.string() + ".spare"; }
    [[nodiscard]] std::filesystem::path secondSpare() const { return file_.string() + ".spare2"; }

    // Makes the spare when it is missing or short; false when the disk has no room for it.
    bool reserve();
    // Replaces the file's content whole (the reader must take trailing spaces as padding); false, with the
    // file as it was, on failure.
    bool write(const std::string& content);
    // Removes the file; its room becomes the spare when there is none. False when it is still there.
    bool remove();

private:
    bool writeThroughSpare(const std::string& content);
    bool writeInPlace(const std::string& content);

    std::filesystem::path file_;
    std::size_t reserveBytes_;
};

// Reads a file that must be a regular file (no link, device or pipe) of at most `maxBytes`; nullopt, with
// the reason in `why`, otherwise. A pipe or a device cannot make the reader wait or read for ever.
[[nodiscard]] std::optional<std::string> readRegularFile(const std::filesystem::path& path,
                                                         std::size_t maxBytes, std::string& why);

} // namespace platform
