/*
 * Opens the lock file and tries to lock it without waiting, keeping the descriptor open only if
 * the lock was taken, since closing it releases the lock.
 */
#include "platform/InstanceLock.h"

#include "platform/Storage.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

InstanceLock::InstanceLock(const std::filesystem::path& directory) {
    const std::filesystem::path file = directory / FILE_NAME;
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, PRIVATE_FILE_MODE);
    if (fd_ >= 0) {
        ::fchmod(fd_, PRIVATE_FILE_MODE);
    } else {
        // A directory that cannot be written still has the lock an earlier launch made.
        fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    }
    if (fd_ < 0) {
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        outcome_ = Outcome::Taken;
        return;
    }
    // Read before close(), which may change errno. Other errors leave the outcome Unavailable.
    if (errno == EWOULDBLOCK) {
        outcome_ = Outcome::HeldElsewhere;
    }
    ::close(fd_);
    // Keeps the destructor from closing the same descriptor number again.
    fd_ = -1;
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

} // namespace platform
