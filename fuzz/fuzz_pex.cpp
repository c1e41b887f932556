// The .pex reader, and a particle system run from what it read: a bad description is refused with
// std::runtime_error; one that parses must give a system that emits and advances without fault.
#include "engine/ParticleSystem.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::ParticleSystem::Config config;
    try {
        config =
            engine::ParticleSystem::parseConfig(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const std::runtime_error&) {
        return 0;
    }
    engine::ParticleSystem system(config, nullptr);
    system.start(engine::ParticleSystem::INFINITE);
    for (int frame = 0; frame < 8; ++frame) {
        system.advanceTime(1.0 / 60.0);
    }
    system.start(std::numeric_limits<double>::quiet_NaN());
    system.advanceTime(0.5);
    system.stop(true);
    return 0;
}
