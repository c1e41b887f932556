// The test programs' main. Every test runs under SDL's dummy video and sound drivers whoever starts it
// (ctest with or without a preset, or the test binary on its own), so that no test opens a real window or
// sound device. A driver already chosen in the environment is kept. SDL's allocations are counted from the
// start (see SdlAllocations.h).
#include "tests/main/SdlAllocations.h"

#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testmain::installSdlAllocationCounting();
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
