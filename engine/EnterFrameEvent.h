#pragma once

#include "engine/Event.h"

namespace engine {

// Sent each frame to every object on the stage that listens for ENTER_FRAME.
class EnterFrameEvent : public Event {
public:
    explicit EnterFrameEvent(double passedTime = 0.0);

    // Seconds since the previous frame.
    [[nodiscard]] double passedTime() const { return passedTime_; }
    void setPassedTime(double seconds) { passedTime_ = seconds; }

private:
    double passedTime_;
};

} // namespace engine
