// Resident memory over a long session: the autopilot plays 100 runs of the real game at 1920x1080 (headless,
// each screen drawn once every 600 frames so that what drawing creates is counted too). Counters: the peak
// resident size of the process, the resident size as run 10 and run 100 end, and the growth between them.

#include "bench/support/BenchGame.h"
#include "engine/Renderer.h"

#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr std::size_t RUNS = 100;
// Has to stay below RUNS: if this run is never reached, settled keeps its 0 and the growth equals
// the whole final size.
constexpr std::size_t SETTLED_RUN = 10;
constexpr long DRAW_EVERY = 600;
// Bounds the loop if runs stop finishing; for 100 runs it leaves an average of 200,000 frames
// each.
constexpr long MAX_FRAMES = 20'000'000;

// The second field of statm counts resident pages, so it is scaled by the page size: 25,600 pages
// of 4,096 bytes give 100 MB. Yields 0 when the file cannot be opened or parsed.
double residentMb() {
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Linux reports ru_maxrss in kilobytes, hence the single division. It is the high-water mark of
// the whole process and never falls.
double peakMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_AutopilotSession(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        double settled = 0;
        double last = 0;
        double peak = 0;
        long frames = 0;
        {
            bench::BenchGame game(width, height, 3);
            const auto& runs = game.autopilot().log().runs();
            std::size_t seen = 0;
            for (; frames < MAX_FRAMES && runs.size() < RUNS; ++frames) {
                game.step();
                if (frames % DRAW_EVERY == 0) {
                    game.session().renderNow();
                    SDL_RenderPresent(game.session().renderer()->sdl());
                }
                // The log's size changes when a run is recorded, so memory is sampled once per
                // change rather than on every frame.
                if (runs.size() != seen) {
                    seen = runs.size();
                    peak = std::max(peak, residentMb());
                    if (seen == SETTLED_RUN) {
                        settled = residentMb();
                    }
                }
            }
            if (runs.size() < RUNS) {
                state.SkipWithError("the autopilot did not play 100 runs");
                return;
            }
            // Read while the game is still alive; after the scope closes, its memory may already
            // be released. The time below is taken later and so includes the teardown.
            last = residentMb();
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        // The kernel's mark also catches spikes between the samples taken at run ends.
        state.counters["peak_rss_mb"] = std::max(peak, peakMb());
        state.counters["rss_run10_mb"] = settled;
        state.counters["rss_run100_mb"] = last;
        state.counters["growth_mb"] = last - settled;
        state.counters["frames"] = static_cast<double>(frames);
    }
}

BENCHMARK(BM_AutopilotSession)->Args({1920, 1080})->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
