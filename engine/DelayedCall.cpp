/*
 * Counts time up to a delay and then runs the stored function, with repeatCount_ holding the calls
 * still due.
 */
#include "engine/DelayedCall.h"

#include <spdlog/spdlog.h>

namespace engine {

DelayedCall::DelayedCall(std::function<void()> call, double delay) {
    reset(std::move(call), delay);
}

DelayedCall::~DelayedCall() = default;

void DelayedCall::reset(std::function<void()> call, double delay) {
    call_ = std::move(call);
    currentTime_ = 0.0;
    totalTime_ = delay > 0.0 ? delay : 0.0;
    repeatCount_ = 1;
    done_ = false;
}

bool DelayedCall::isComplete() const {
    return done_;
}

void DelayedCall::advanceTime(double seconds) {
    if (done_) {
        return;
    }
    currentTime_ += seconds;
    // A long step catches up on missed calls: delay 1, count 3 and a step of 2.5 give two calls,
    // leaving 0.5 and count 1.
    while (!done_ && currentTime_ >= totalTime_) {
        if (repeatCount_ == 1) {
            done_ = true;
            currentTime_ = totalTime_;
        } else {
            if (repeatCount_ > 1) {
                --repeatCount_;
            }
            currentTime_ -= totalTime_;
        }
        try {
            if (call_) {
                call_();
            }
        } catch (const std::exception& error) {
            spdlog::error("delayed call failed: {}", error.what());
        }
        // A zero delay uses up no time, so a repeating call would never leave the loop.
        if (totalTime_ <= 0.0) {
            break;
        }
    }
}

} // namespace engine
