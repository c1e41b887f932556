#pragma once

#include <filesystem>
#include <memory>

namespace platform {

// Held by a launch for as long as it uses a storage directory, so that a second copy of the game on the same
// directory can tell and stay out: two copies settling runs into one ledger would each pay the day's bonus,
// and a purchase in one would overwrite the balance the other just raised. The lock is the system's (flock
// on "brackwell.lock" in the directory), so it ends with the process that holds it, however it ends.
class InstanceLock {
public:
    static constexpr const char* FILE_NAME = "brackwell.lock";

    enum class Outcome {
        Taken,         // this launch holds the directory
        HeldElsewhere, // another process holds it
        Unavailable, // no lock can be made or taken here (a missing or read-only directory): nothing to guard
    };

    explicit InstanceLock(const std::filesystem::path& directory);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    [[nodiscard]] Outcome outcome() const { return outcome_; }

private:
    int fd_ = -1;
    Outcome outcome_ = Outcome::Unavailable;
};

} // namespace platform
