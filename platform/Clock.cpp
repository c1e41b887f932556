/*
 * Implements a real clock, whose timer runs on the steady clock so that setting the system time
 * cannot move it, and a simulated one that derives its wall time from a start plus the elapsed
 * time.
 */
#include "platform/Clock.h"

#include <chrono>
#include <cmath>

namespace platform {

namespace {
std::int64_t steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

SystemClock::SystemClock() : startNs_(steadyNs()) {}

double SystemClock::getTimer() const {
    return static_cast<double>(steadyNs() - startNs_) / 1.0e6;
}

std::int64_t SystemClock::nowMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

SimulatedClock::SimulatedClock(std::int64_t startEpochMs) : startEpochMs_(startEpochMs) {}

std::int64_t SimulatedClock::nowMs() const {
    return startEpochMs_ + static_cast<std::int64_t>(std::floor(elapsedMs_));
}

void SimulatedClock::setEpoch(std::int64_t epochMs) {
    // Takes off the time already elapsed, so nowMs() gives epochMs at once and the timer is
    // undisturbed: 10000 set at 250.7 ms stores 9750.
    startEpochMs_ = epochMs - static_cast<std::int64_t>(std::floor(elapsedMs_));
}

} // namespace platform
