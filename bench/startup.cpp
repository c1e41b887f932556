// Start-up of the whole game process, as a player launching it meets it.
//
// BM_StartUp: from just before the exec to the first presented frame (the splash) and to the first frame of
// the preloader. The game runs under SDL's dummy video and audio drivers on its real clock (so it presents
// every frame) and says at debug level when it presented those two frames, as CLOCK_REALTIME. "First launch"
// starts from an empty storage directory (the database is made and migrated); "later launch" reuses one.
//
// BM_StartUpAgainstBareSdl: the headless game launched to exit after its first frame, against a bare SDL
// program that opens a window, draws one PNG and presents, launched in turn in the same run: the whole
// process of each, and the game's exec to its first frame, as ratios of the bare program's whole run.

#include "bench/support/Launch.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// BRACKWELL_GAME names another build of the game to launch, for a before-and-after.
std::string executable() {
    const char* other = std::getenv("BRACKWELL_GAME");
    return other != nullptr ? other : BRACKWELL_EXECUTABLE;
}

std::filesystem::path freshDirectory() {
    char pattern[] = "/tmp/brackwell-bench-XXXXXX";
    return mkdtemp(pattern);
}

bench::Launch launchGame(const std::filesystem::path& dataDir, std::vector<std::string> args) {
    args.insert(args.end(), {"--data-dir", dataDir.string(), "--verbose"});
    return bench::launch(executable(), args);
}

void BM_StartUp(benchmark::State& state) {
    const bool later = state.range(0) != 0;
    const std::filesystem::path root = freshDirectory();
    const std::filesystem::path dataDir = root / "data";
    const std::vector<std::string> args = {"--exit-after", "500"};
    if (later) {
        launchGame(dataDir, args);
    }
    std::vector<double> first;
    std::vector<double> preloader;
    for (auto _ : state) {
        if (!later) {
            std::filesystem::remove_all(dataDir);
        }
        const bench::Launch l = launchGame(dataDir, args);
        const auto firstMs = l.msTo("first frame");
        const auto preloaderMs = l.msTo("first preloader frame");
        bench::expect(firstMs && preloaderMs, l, "the game");
        first.push_back(*firstMs);
        preloader.push_back(*preloaderMs);
        state.SetIterationTime(*firstMs / 1000.0);
    }
    state.counters["first_frame_ms"] = bench::median(first);
    state.counters["preloader_ms"] = bench::median(preloader);
    std::filesystem::remove_all(root);
}

BENCHMARK(BM_StartUp)
    ->ArgName("later_launch")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

void BM_StartUpAgainstBareSdl(benchmark::State& state) {
    const std::filesystem::path root = freshDirectory();
    const std::filesystem::path dataDir = root / "data";
    const std::vector<std::string> args = {"--headless", "--exit-after", "0"};
    // A later launch: the storage is there already.
    launchGame(dataDir, args);
    std::vector<double> bare;
    std::vector<double> whole;
    std::vector<double> first;
    for (auto _ : state) {
        // Turn about, so that both meet the same machine.
        const bench::Launch b = bench::launch(BARE_SDL_EXECUTABLE, {BARE_SDL_PICTURE});
        bench::expect(b.msTo("first frame").has_value(), b, "the bare SDL program");
        const bench::Launch g = launchGame(dataDir, args);
        const auto firstMs = g.msTo("first frame");
        bench::expect(firstMs.has_value(), g, "the game");
        bare.push_back(b.wholeMs());
        whole.push_back(g.wholeMs());
        first.push_back(*firstMs);
        state.SetIterationTime(g.wholeMs() / 1000.0);
    }
    const double bareMs = bench::median(bare);
    state.counters["bare_ms"] = bareMs;
    state.counters["whole_ms"] = bench::median(whole);
    state.counters["first_frame_ms"] = bench::median(first);
    state.counters["whole_ratio"] = bench::median(whole) / bareMs;
    state.counters["first_frame_ratio"] = bench::median(first) / bareMs;
    std::filesystem::remove_all(root);
}

BENCHMARK(BM_StartUpAgainstBareSdl)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

} // namespace

BENCHMARK_MAIN();
