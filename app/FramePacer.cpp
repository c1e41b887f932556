/*
 * Advances due_ from its old value after a sleep, but from the current time after a late frame.
 */
#include "app/FramePacer.h"

#include <thread>

namespace app {

void FramePacer::restart() {
    due_ = Clock::now() + period_;
}

void FramePacer::wait() {
    const Clock::time_point now = Clock::now();
    if (now < due_) {
        std::this_thread::sleep_until(due_);
        due_ += period_;
    } else {
        due_ = now + period_;
    }
}

} // namespace app
