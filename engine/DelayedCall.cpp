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
}

bool DelayedCall::isComplete() const {
    return repeatCount_ == 1 && currentTime_ >= totalTime_;
}

void DelayedCall::advanceTime(double seconds) {
    if (isComplete()) {
        return;
    }
    currentTime_ += seconds;
    while (currentTime_ >= totalTime_) {
        if (repeatCount_ != 1) {
            if (repeatCount_ > 1) {
                --repeatCount_;
            }
            currentTime_ -= totalTime_;
        } else {
            currentTime_ = totalTime_;
        }
        try {
            if (call_) {
                call_();
            }
        } catch (const std::exception& error) {
            spdlog::error("delayed call failed: {}", error.what());
        }
        if (isComplete() || totalTime_ <= 0.0) {
            break;
        }
    }
}

} // namespace engine
