// The frames of real play: the autopilot plays seeded runs through the player's input (flights, hits, falls,
// the game over and the menu between runs) and every frame is drawn in SDL's software renderer under the
// dummy video driver, as the window would draw it, and timed with its drawing flushed. Unlike a shot held
// still, the hero tilts and the obstacles it hits turn from frame to frame. Each repetition plays the next
// 1,200 frames of the same session, after 600 frames of warm-up.
//
// Counters: the median, 90th and 99th percentiles and the slowest draw; the median draw of the frames in
// which something was drawn turned, and of those in which the hero reels from a hit, and how many they
// were; and the allocations made while drawing, by C++ (operator new) and by SDL (its malloc, calloc and
// realloc), per frame.

#include "bench/support/BenchGame.h"
#include "engine/Renderer.h"
#include "game/Game.h"
#include "game/screens/InGame.h"

// The same counters of operator new and of SDL's allocations as the run tests.
#include "tests/game/run/AllocationCounter.cpp"
#include "tests/main/SdlAllocations.cpp"

#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int WARM_FRAMES = 600;
constexpr int FRAMES = 1200;

std::unique_ptr<bench::BenchGame> played;

double percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[at];
}

void BM_PlayFrames(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    if (!played) {
        played = std::make_unique<bench::BenchGame>(width, height, 7);
        for (int i = 0; i < WARM_FRAMES; ++i) {
            played->step();
            played->session().renderNow();
            SDL_RenderPresent(played->session().renderer()->sdl());
        }
    }
    engine::Renderer& renderer = *played->session().renderer();
    std::vector<double> all;
    std::vector<double> turned;
    std::vector<double> hit;
    std::size_t allocations = 0;
    std::size_t sdlAllocated = 0;
    for (auto _ : state) {
        all.clear();
        turned.clear();
        hit.clear();
        for (int i = 0; i < FRAMES; ++i) {
            played->step();
            runtest::AllocationCounter counter;
            const auto start = std::chrono::steady_clock::now();
            played->session().renderNow();
            // SDL queues the drawing until it is flushed.
            SDL_RenderFlush(renderer.sdl());
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            allocations += counter.count();
            sdlAllocated += counter.sdlCount();
            SDL_RenderPresent(renderer.sdl());
            all.push_back(ms);
            if (renderer.turnedCount() > 0) {
                turned.push_back(ms);
            }
            const game::Game* root = played->session().game();
            if (played->autopilot().log().inRun() && root != nullptr && root->screenInGame() != nullptr &&
                played->screen().run().hitObstacle > 0) {
                hit.push_back(ms);
            }
        }
        state.SetIterationTime(percentile(all, 0.5) / 1000.0);
    }
    const double frames = static_cast<double>(all.size()) * static_cast<double>(state.iterations());
    state.counters["median_ms"] = percentile(all, 0.5);
    state.counters["p90_ms"] = percentile(all, 0.9);
    state.counters["p99_ms"] = percentile(all, 0.99);
    state.counters["max_ms"] = percentile(all, 1.0);
    state.counters["turned_median_ms"] = percentile(turned, 0.5);
    state.counters["turned_frames"] = static_cast<double>(turned.size());
    state.counters["hit_median_ms"] = percentile(hit, 0.5);
    state.counters["hit_frames"] = static_cast<double>(hit.size());
    state.counters["frames"] = static_cast<double>(all.size());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["sdl_allocs_per_frame"] = static_cast<double>(sdlAllocated) / frames;
}

BENCHMARK(BM_PlayFrames)->Args({2560, 1440})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Before SDL allocates anything.
    testmain::installSdlAllocationCounting();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    played.reset();
    return 0;
}
