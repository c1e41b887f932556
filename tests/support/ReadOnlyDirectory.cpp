/*
 * Takes write permission away from a directory and gives it back on destruction. Whether the mode
 * was enough is found out by trying to create a file, and the immutable attribute is set only if
 * that still works.
 */
#include "tests/support/ReadOnlyDirectory.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace support {

ReadOnlyDirectory::ReadOnlyDirectory(std::filesystem::path dir) : dir_(std::move(dir)) {
    ::chmod(dir_.c_str(), 0555);
    if (writable()) {
        setImmutable(true);
    }
}

ReadOnlyDirectory::~ReadOnlyDirectory() {
    // The attribute goes first, since the mode of an immutable directory cannot be changed.
    setImmutable(false);
    ::chmod(dir_.c_str(), 0755);
}

bool ReadOnlyDirectory::writable() const {
    const std::filesystem::path probe = dir_ / "probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT, 0644);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

void ReadOnlyDirectory::setImmutable(bool on) {
    const int fd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        return;
    }
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
        // Changes this one bit and writes the others back as read.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    ::close(fd);
}

} // namespace support
