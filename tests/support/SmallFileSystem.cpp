/*
 * Gives tests a disk of known size by mounting a tmpfs over a directory. The constructor tries the
 * mount and keeps the outcome, and the destructor undoes only a mount that worked. In between, a
 * single filler file is resized to set how much room is left, measured through statvfs.
 */
#include "tests/support/SmallFileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace support {

SmallFileSystem::SmallFileSystem(std::filesystem::path at, std::size_t bytes)
    : at_(std::move(at)), filler_(at_ / "filler") {
    // An error here needs no handling: without the directory the mount fails too and supplies the
    // reason.
    std::error_code ignored;
    std::filesystem::create_directories(at_, ignored);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    mounted_ = ::mount("tmpfs", at_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    if (!mounted_) {
        reason_ = std::strerror(errno);
    }
}

SmallFileSystem::~SmallFileSystem() {
    // Without a mount of its own there is nothing to detach. MNT_DETACH takes the mount out of the
    // tree even while files on it are still open.
    if (mounted_) {
        ::umount2(at_.c_str(), MNT_DETACH);
    }
}

std::size_t SmallFileSystem::freeBytes() const {
    struct statvfs info {};
    return ::statvfs(at_.c_str(), &info) == 0 ? static_cast<std::size_t>(info.f_bavail) * info.f_frsize : 0;
}

void SmallFileSystem::leaveFree(std::size_t bytes) {
    const int fd = ::open(filler_.c_str(), O_WRONLY | O_CREAT, 0600);
    if (fd < 0) {
        return;
    }
    // The target is the filler's size plus the free space, less what must stay. With 8192 in the
    // filler, 4096 free and 4096 wanted, it is 8192; when more is wanted than both together, it is
    // 0.
    struct stat info {};
    ::fstat(fd, &info);
    std::size_t size = static_cast<std::size_t>(info.st_size);
    // Shrink first, so that the space to hand back is there, then grow block by block until only `bytes`
    // stay.
    const std::size_t target = size + freeBytes() > bytes ? size + freeBytes() - bytes : 0;
    if (::ftruncate(fd, 0) == 0) {
        size = 0;
    }
    const std::string block(4096, 'f');
    while (size < target) {
        const std::size_t n = std::min(block.size(), target - size);
        const ssize_t written = ::pwrite(fd, block.data(), n, static_cast<off_t>(size));
        // A full disk ends the loop here, which is the normal end when no space is to stay. A
        // short write only advances `size` by what was taken.
        if (written <= 0) {
            break;
        }
        size += static_cast<std::size_t>(written);
    }
    ::close(fd);
}

void SmallFileSystem::freeAll() {
    std::error_code ignored;
    std::filesystem::remove(filler_, ignored);
}

} // namespace support
