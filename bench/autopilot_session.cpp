// Headless play: the real executable plays a seeded 20-run autopilot session from a fresh storage directory
// and writes its summary. The speed is the play it simulated (the runs' ticks at 60 a second) over the
// wall time of the whole process, start-up and the runs' settlements included.

#include "bench/support/Launch.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

constexpr int RUNS = 20;
constexpr double TICKS_PER_SECOND = 60;

std::string executable() {
    const char* other = std::getenv("BRACKWELL_GAME");
    return other != nullptr ? other : BRACKWELL_EXECUTABLE;
}

void BM_AutopilotSession(benchmark::State& state) {
    char pattern[] = "/tmp/brackwell-bench-XXXXXX";
    const std::filesystem::path root = mkdtemp(pattern);
    const std::filesystem::path summary = root / "summary.json";
    std::vector<double> speed;
    std::vector<double> wall;
    double ticks = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(root / "data");
        const bench::Launch l = bench::launch(
            executable(), {"--headless", "--seed", "5", "--autopilot", "--runs", std::to_string(RUNS),
                           "--summary", summary.string(), "--data-dir", (root / "data").string()});
        std::ifstream in(summary);
        const nlohmann::json played = nlohmann::json::parse(in, nullptr, false);
        bench::expect(played.is_object() && played["runs"].size() == RUNS, l, "the autopilot session");
        ticks = 0;
        for (const auto& run : played["runs"]) {
            ticks += run["ticks"].get<double>();
        }
        wall.push_back(l.wholeMs());
        speed.push_back(ticks / TICKS_PER_SECOND / (l.wholeMs() / 1000.0));
        state.SetIterationTime(l.wholeMs() / 1000.0);
    }
    state.counters["times_real_time"] = bench::median(speed);
    state.counters["wall_ms"] = bench::median(wall);
    state.counters["ticks"] = ticks;
    std::filesystem::remove_all(root);
}

BENCHMARK(BM_AutopilotSession)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
