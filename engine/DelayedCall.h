#pragma once

#include <functional>

#include "engine/IAnimatable.h"

namespace engine {

// Calls a function once its delay has passed (again after each further delay while repeats remain).
class DelayedCall : public IAnimatable {
public:
    DelayedCall(std::function<void()> call, double delay);
    ~DelayedCall() override;

    void reset(std::function<void()> call, double delay);
    // 0 repeats forever; 1 (the default) calls once.
    void setRepeatCount(int count) { repeatCount_ = count; }

    void advanceTime(double seconds) override;
    [[nodiscard]] bool isFinished() const override { return isComplete(); }
    [[nodiscard]] bool isComplete() const;
    [[nodiscard]] double currentTime() const { return currentTime_; }
    [[nodiscard]] double totalTime() const { return totalTime_; }
    [[nodiscard]] int repeatCount() const { return repeatCount_; }

private:
    std::function<void()> call_;
    double currentTime_ = 0.0;
    double totalTime_ = 0.0;
    int repeatCount_ = 1;
    bool done_ = false;
};

} // namespace engine
