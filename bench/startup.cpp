// Start-up of the whole game process, as a player launching it meets it: from just before the exec to the
// first presented frame (the splash) and to the first frame of the preloader. The game runs under SDL's dummy
// video and audio drivers on its real clock (so it presents every frame) and says at debug level when it
// presented those two frames, as CLOCK_REALTIME. "First launch" starts from an empty storage directory (the
// database is made and migrated); "later launch" reuses one.

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

long long realtimeUs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

std::optional<long long> presentedAt(const std::string& log, const std::string& what) {
    const std::string key = "start-up: " + what + " presented at ";
    const auto at = log.find(key);
    if (at == std::string::npos) {
        return std::nullopt;
    }
    return std::atoll(log.c_str() + at + key.size());
}

struct Launch {
    double firstFrameMs = 0;
    double preloaderMs = 0;
};

// BRACKWELL_GAME names another build of the game to launch, for a before-and-after.
const char* executable() {
    const char* other = std::getenv("BRACKWELL_GAME");
    return other != nullptr ? other : BRACKWELL_EXECUTABLE;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

Launch launch(const std::filesystem::path& dataDir) {
    const std::string dir = dataDir.string();
    std::vector<const char*> argv = {executable(), "--exit-after", "500",  "--data-dir",
                                     dir.c_str(),  "--verbose",    nullptr};
    std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.rfind("SDL_VIDEODRIVER=", 0) != 0 && entry.rfind("SDL_AUDIODRIVER=", 0) != 0) {
            env.push_back(entry);
        }
    }
    std::vector<char*> envp;
    for (std::string& entry : env) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) {
        std::abort();
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    const long long start = realtimeUs();
    if (posix_spawn(&pid, executable(), &actions, nullptr, const_cast<char* const*>(argv.data()),
                    envp.data()) != 0) {
        std::abort();
    }
    close(out[1]);
    std::string log;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno != EINTR) {
            break;
        }
        if (n > 0) {
            log.append(buffer, static_cast<std::size_t>(n));
        }
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    const auto first = presentedAt(log, "first frame");
    const auto preloader = presentedAt(log, "first preloader frame");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !first || !preloader) {
        std::fprintf(stderr, "the game did not start as expected:\n%s\n", log.c_str());
        std::abort();
    }
    return {(*first - start) / 1000.0, (*preloader - start) / 1000.0};
}

void BM_StartUp(benchmark::State& state) {
    const bool later = state.range(0) != 0;
    char pattern[] = "/tmp/brackwell-bench-XXXXXX";
    const std::filesystem::path root = mkdtemp(pattern);
    const std::filesystem::path dataDir = root / "data";
    if (later) {
        launch(dataDir);
    }
    std::vector<double> first;
    std::vector<double> preloader;
    for (auto _ : state) {
        if (!later) {
            std::filesystem::remove_all(dataDir);
        }
        const Launch l = launch(dataDir);
        first.push_back(l.firstFrameMs);
        preloader.push_back(l.preloaderMs);
        state.SetIterationTime(l.firstFrameMs / 1000.0);
    }
    state.counters["first_frame_ms"] = median(first);
    state.counters["preloader_ms"] = median(preloader);
    std::filesystem::remove_all(root);
}

BENCHMARK(BM_StartUp)
    ->ArgName("later_launch")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

} // namespace

BENCHMARK_MAIN();
