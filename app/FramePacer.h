#pragma once

#include <chrono>

namespace app {

// Holds a windowed game to its frame rate by sleeping until each frame is due, so that the time a frame
// does not need goes back to the system (a battery-powered device's CPU can rest) instead of being spun
// away. Frames are due on a fixed schedule, so sleeps that wake a little late do not add up; a frame that
// ran later than its slot starts the schedule again from its own end, so that no burst of frames follows.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    explicit FramePacer(Clock::duration period) : period_(period) {}

    // Starts the schedule: the next frame is due one period from now.
    void restart();
    // Sleeps until the next frame is due (not at all when it is already late) and moves on to the next.
    void wait();

private:
    Clock::duration period_;
    Clock::time_point due_ = Clock::now();
};

} // namespace app
