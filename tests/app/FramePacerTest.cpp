#include "app/FramePacer.h"

#include <gtest/gtest.h>
#include <thread>
#include <time.h>

namespace {

using namespace std::chrono_literals;
using app::FramePacer;

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double msSince(FramePacer::Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(FramePacer::Clock::now() - start).count();
}

// Twenty idle frames at 60 a second take their third of a second asleep, not spinning.
TEST(FramePacer, WaitsForEachFrameAsleep) {
    FramePacer pacer(std::chrono::microseconds(16667));
    const auto start = FramePacer::Clock::now();
    const double cpuStart = threadCpuMs();
    pacer.restart();
    for (int i = 0; i < 20; ++i) {
        pacer.wait();
    }
    const double wall = msSince(start);
    const double cpu = threadCpuMs() - cpuStart;
    EXPECT_GE(wall, 20 * 16.667 - 1.0);
    EXPECT_LT(cpu, wall * 0.1) << "the wait spent " << cpu << " ms of CPU in " << wall << " ms";
}

// A frame that overran its slot goes straight on, and the next one gets a whole period, not a catch-up.
TEST(FramePacer, ALateFrameStartsTheScheduleAgain) {
    FramePacer pacer(20ms);
    pacer.restart();
    std::this_thread::sleep_for(70ms);
    auto start = FramePacer::Clock::now();
    pacer.wait();
    EXPECT_LT(msSince(start), 5.0);
    start = FramePacer::Clock::now();
    pacer.wait();
    EXPECT_GE(msSince(start), 19.0);
}

} // namespace
