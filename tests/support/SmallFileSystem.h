#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace support {

// A small tmpfs mounted over a directory (the tests run as root), which a filler file can fill to any level:
// a real full disk for the game's files. Unmounted, with everything on it, at the end.
class SmallFileSystem {
public:
    SmallFileSystem(std::filesystem::path at, std::size_t bytes);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    // False, with the reason, where nothing can be mounted (not root, no tmpfs).
    [[nodiscard]] bool mounted() const { return mounted_; }
    [[nodiscard]] const std::string& reason() const { return reason_; }

    // Grows or shrinks the filler so that about `bytes` stay free (0: not one block).
    void leaveFree(std::size_t bytes);
    // Removes the filler: the space comes back.
    void freeAll();
    [[nodiscard]] std::size_t freeBytes() const;

private:
    std::filesystem::path at_;
    std::filesystem::path filler_;
    bool mounted_ = false;
    std::string reason_;
};

} // namespace support
