#pragma once

#include <cstdint>
#include <random>

namespace platform {

// The runtime's pseudo-random source: uniform reals in [0, 1).
class Random {
public:
    virtual ~Random() = default;
    virtual double next() = 0;
};

// A seeded generator: the same seed gives the same sequence on every machine (the distribution is computed
// by hand, since the standard library's distributions differ between implementations).
class SeededRandom final : public Random {
public:
    explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}
    double next() override { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
    void reseed(std::uint64_t seed) { engine_.seed(seed); }

private:
    std::mt19937_64 engine_;
};

} // namespace platform
