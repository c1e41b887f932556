#include "platform/ReservedFile.h"

#include "platform/Storage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/syscall.h>
#endif

namespace platform {

namespace {

#ifndef RENAME_EXCHANGE
#define RENAME_EXCHANGE (1 << 1)
#endif

// Swaps two names in one step; false where the system or the file system cannot.
bool exchange(const std::filesystem::path& a, const std::filesystem::path& b) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && defined(SYS_renameat2)
    return ::syscall(SYS_renameat2, AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
#else
    (void)a;
    (void)b;
    errno = EINVAL;
    return false;
#endif
}

void syncDirectory(const std::filesystem::path& file) {
    const int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

std::size_t sizeOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return 0;
    }
    return static_cast<std::size_t>(info.st_size);
}

// Writes `parts` one after another from the start of the file.
bool writeFromStart(int fd, std::initializer_list<std::string_view> parts) {
    if (::lseek(fd, 0, SEEK_SET) != 0) {
        return false;
    }
    for (const std::string_view part : parts) {
        if (!writeAll(fd, part)) {
            return false;
        }
    }
    return true;
}

} // namespace

ReservedFile::ReservedFile(std::filesystem::path file, std::size_t reserveBytes)
    : file_(std::move(file)), reserveBytes_(reserveBytes) {}

namespace {

// Makes `path` a spare of `bytes` blanks when it is missing or short; false when there is no room.
bool makeSpare(const std::filesystem::path& path, std::size_t bytes) {
    if (sizeOf(path) >= bytes) {
        return true;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, PRIVATE_FILE_MODE);
    if (fd < 0) {
        return false;
    }
    // Written out rather than only allocated: every block is the file's own from here on.
    const std::string blanks(bytes, ' ');
    const bool made =
        ::fchmod(fd, PRIVATE_FILE_MODE) == 0 && writeFromStart(fd, {blanks}) && ::fsync(fd) == 0;
    ::close(fd);
    if (!made) {
        ::unlink(path.c_str()); // a spare cut short is no reserve
    }
    return made;
}

} // namespace

bool ReservedFile::reserve() {
    // Without the file, its first write takes a spare's place as the file and leaves the other for the next.
    struct stat info {};
    const bool fileThere = ::lstat(file_.c_str(), &info) == 0;
    const bool first = makeSpare(spare(), reserveBytes_);
    return (fileThere || makeSpare(secondSpare(), reserveBytes_)) && first;
}

bool ReservedFile::writeThroughSpare(const std::string& content) {
    const std::filesystem::path path = spare();
    const std::size_t room = sizeOf(path);
    if (room < content.size() || room == 0) {
        return false;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return false;
    }
    // The content, then spaces to the spare's end: the same blocks, overwritten.
    const std::string padding(room - content.size(), ' ');
    const bool written = writeFromStart(fd, {content, padding}) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written) {
        return false;
    }
    struct stat info {};
    const bool fileThere = ::lstat(file_.c_str(), &info) == 0;
    if (fileThere && S_ISREG(info.st_mode) && exchange(path, file_)) {
        syncDirectory(file_);
        return true; // the old file is the spare now
    }
    if (std::rename(path.c_str(), file_.c_str()) != 0) {
        return false;
    }
    // The second spare becomes the next one; failing that, the old file's room, if there was one, is free
    // again for a new spare.
    if (std::rename(secondSpare().c_str(), path.c_str()) != 0) {
        makeSpare(path, reserveBytes_);
    }
    syncDirectory(file_);
    return true;
}

bool ReservedFile::writeInPlace(const std::string& content) {
    const std::size_t room = sizeOf(file_);
    if (room < content.size() || room == 0) {
        return false;
    }
    const int fd = ::open(file_.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return false;
    }
    const std::string padding(room - content.size(), ' ');
    const bool written = writeFromStart(fd, {content, padding}) && ::fsync(fd) == 0;
    return ::close(fd) == 0 && written;
}

bool ReservedFile::write(const std::string& content) {
    // Last of all, with no spare left and no room for a new file, the file's own blocks are written over:
    // only a crash in the middle of that write could cut it short.
    return writeThroughSpare(content) || writeFileAtomic(file_, content) || writeInPlace(content);
}

bool ReservedFile::remove() {
    struct stat info {};
    if (::lstat(file_.c_str(), &info) != 0) {
        return errno == ENOENT;
    }
    const std::filesystem::path keep = sizeOf(spare()) < reserveBytes_ ? spare() : secondSpare();
    if (S_ISREG(info.st_mode) && static_cast<std::size_t>(info.st_size) >= reserveBytes_ &&
        sizeOf(keep) < reserveBytes_ && std::rename(file_.c_str(), keep.c_str()) == 0) {
        syncDirectory(file_);
        return true;
    }
    return ::unlink(file_.c_str()) == 0 || errno == ENOENT;
}

std::optional<std::string> readRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                                           std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        why = errno == ELOOP ? "a link, not a file" : std::strerror(errno);
        return std::nullopt;
    }
    struct stat info {};
    std::optional<std::string> text;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = "not a regular file";
    } else if (static_cast<std::size_t>(info.st_size) > maxBytes) {
        why = std::to_string(info.st_size) + " bytes, more than " + std::to_string(maxBytes);
    } else {
        std::string content(static_cast<std::size_t>(info.st_size), '\0');
        std::size_t done = 0;
        while (done < content.size()) {
            const ssize_t n = ::read(fd, content.data() + done, content.size() - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        content.resize(done);
        text = std::move(content);
    }
    ::close(fd);
    return text;
}

} // namespace platform
