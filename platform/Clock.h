#pragma once

#include <cstdint>

namespace platform {

// The runtime's two clocks: a millisecond timer since launch, and the wall clock.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since the application started.
    [[nodiscard]] virtual double getTimer() const = 0;
    // Milliseconds since the Unix epoch.
    [[nodiscard]] virtual std::int64_t nowMs() const = 0;
};

// The system's clocks.
class SystemClock final : public Clock {
public:
    SystemClock();
    [[nodiscard]] double getTimer() const override;
    [[nodiscard]] std::int64_t nowMs() const override;

private:
    std::int64_t startNs_;
};

// A clock that moves only when told to: headless runs advance it a fixed step per frame, so the same
// script gives the same game.
class SimulatedClock final : public Clock {
public:
    explicit SimulatedClock(std::int64_t startEpochMs);
    [[nodiscard]] double getTimer() const override { return elapsedMs_; }
    [[nodiscard]] std::int64_t nowMs() const override;
    void advance(double ms) { elapsedMs_ += ms; }
    void setEpoch(std::int64_t epochMs);

private:
    std::int64_t startEpochMs_;
    double elapsedMs_ = 0.0;
};

} // namespace platform
