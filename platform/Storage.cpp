/*
 * Finds the program's directories through SDL and does the file work on POSIX calls. Both writers
 * go through writeAll() and report failure as false, leaving the caller to decide what to do.
 * writeFileAtomic() replaces a file by way of a temporary one, while appendToFile() writes to the
 * file itself and so gives no such guarantee. createPrivateDirectories() works from the outermost
 * missing parent inwards.
 */
#include "platform/Storage.h"

#include <SDL.h>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

Storage::Storage(std::filesystem::path directory) : directory_(std::move(directory)) {}

std::filesystem::path Storage::defaultDirectory() {
    char* pref = SDL_GetPrefPath("tollerby", "brackwell");
    if (pref == nullptr) {
        return {};
    }
    std::filesystem::path out(pref);
    // SDL allocated the string and the caller must free it; the path holds its own copy by now.
    SDL_free(pref);
    return out;
}

std::filesystem::path executableDirectory() {
    char* base = SDL_GetBasePath();
    if (base == nullptr) {
        return {};
    }
    std::filesystem::path out(base);
    SDL_free(base);
    return out;
}

std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // An empty file sets the fail bit on `buffer`, not the bad bit on `in`, so it comes back as an
    // empty string and not as nullopt.
    if (in.bad()) {
        return std::nullopt;
    }
    return buffer.str();
}

bool writeAll(int fd, std::string_view content) {
    std::size_t written = 0;
    while (written < content.size()) {
        // The system may take fewer bytes than offered: of 10 bytes with 4 taken, the next call
        // starts at byte 4 with 6 left.
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

bool writeFileAtomic(const std::filesystem::path& path, const std::string& content, unsigned mode) {
    // Beside the target, so that both are on one file system, which rename needs.
    const std::filesystem::path temp = path.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0) {
        return false;
    }
    // The mode given to open is narrowed by the umask; the one asked for is set outright.
    if (::fchmod(fd, static_cast<mode_t>(mode)) != 0 || !writeAll(fd, content)) {
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    // Flushed before the rename; otherwise a crash could leave the new name on content that had
    // not reached the disk.
    const bool synced = ::fsync(fd) == 0;
    if (::close(fd) != 0 || !synced) {
        ::unlink(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool appendToFile(const std::filesystem::path& path, const std::string& content, bool startOver,
                  unsigned mode) {
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (startOver ? O_TRUNC : O_APPEND);
    const int fd = ::open(path.c_str(), flags, static_cast<mode_t>(mode));
    if (fd < 0) {
        return false;
    }
    const bool ok = ::fchmod(fd, static_cast<mode_t>(mode)) == 0 && writeAll(fd, content);
    // Closing comes first in the expression, so the descriptor is released even when the write
    // failed.
    return ::close(fd) == 0 && ok;
}

bool createPrivateDirectories(const std::filesystem::path& path, std::error_code& error) {
    error.clear();
    if (std::filesystem::is_directory(path, error)) {
        return true;
    }
    const std::filesystem::path parent = path.parent_path();
    // For "a/b/c" with just "a" present, the recursion makes "a/b" before this call makes "a/b/c".
    // It stops at an empty parent (a relative path) or at the root, which is its own parent.
    if (!parent.empty() && parent != path && !createPrivateDirectories(parent, error)) {
        return false;
    }
    const bool created = ::mkdir(path.c_str(), static_cast<mode_t>(PRIVATE_DIRECTORY_MODE)) == 0;
    if (!created && errno != EEXIST) {
        error = std::error_code(errno, std::generic_category());
        return false;
    }
    // EEXIST says only that the name is taken. It may be a directory made meanwhile, which is
    // fine, or a plain file, which becomes not_a_directory.
    if (!std::filesystem::is_directory(path, error)) {
        if (!error) {
            error = std::make_error_code(std::errc::not_a_directory);
        }
        return false;
    }
    // mkdir's mode is narrowed by the umask too.
    if (created && ::chmod(path.c_str(), static_cast<mode_t>(PRIVATE_DIRECTORY_MODE)) != 0) {
        error = std::error_code(errno, std::generic_category());
        return false;
    }
    return true;
}

} // namespace platform
