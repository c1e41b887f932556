/*
 * Runs a program as a child process and times it by the wall clock from outside. The start is
 * noted just before the spawn, the child's stderr is read through a pipe until it closes, and the
 * end is noted once the child is reaped. The times the child logged can then be set against that
 * start, because both sides use the same clock.
 */
#include "bench/support/Launch.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench {

namespace {

long long realtimeUs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

} // namespace

// A child killed by a signal has no exit code, so it counts as failed.
bool Launch::succeeded() const {
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::optional<double> Launch::msTo(const std::string& what) const {
    const std::string key = "start-up: " + what + " presented at ";
    const auto at = log.find(key);
    if (at == std::string::npos) {
        return std::nullopt;
    }
    // atoll stops at the first character that is not a digit, so the unit after the number does no
    // harm. A start of 1000000 and a logged 1250000 give 250.0 ms.
    return (std::atoll(log.c_str() + at + key.size()) - startUs) / 1000.0;
}

Launch launch(const std::string& program, const std::vector<std::string>& args) {
    std::vector<const char*> argv = {program.c_str()};
    for (const std::string& arg : args) {
        argv.push_back(arg.c_str());
    }
    argv.push_back(nullptr);
    std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        // rfind from position 0 can match only at the start of the entry. Dropping the inherited
        // drivers leaves the two set above as the sole entries of their names.
        if (entry.rfind("SDL_VIDEODRIVER=", 0) != 0 && entry.rfind("SDL_AUDIODRIVER=", 0) != 0) {
            env.push_back(entry);
        }
    }
    // The pointers are taken once env is complete, since a growing vector moves its strings and
    // would leave earlier pointers dangling.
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
    Launch result;
    pid_t pid = 0;
    result.startUs = realtimeUs();
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, const_cast<char* const*>(argv.data()),
                    envp.data()) != 0) {
        std::fprintf(stderr, "cannot launch %s\n", program.c_str());
        std::abort();
    }
    // While the parent holds the write end open, read would not report the end of the pipe and the
    // loop below would hang.
    close(out[1]);
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno != EINTR) {
            break;
        }
        if (n > 0) {
            result.log.append(buffer, static_cast<std::size_t>(n));
        }
    }
    close(out[0]);
    // The wait comes after the reading: a child blocked on a full pipe could not exit.
    waitpid(pid, &result.status, 0);
    result.endUs = realtimeUs();
    posix_spawn_file_actions_destroy(&actions);
    return result;
}

void expect(bool ok, const Launch& launch, const char* what) {
    if (!ok || !launch.succeeded()) {
        std::fprintf(stderr, "%s did not run as expected:\n%s\n", what, launch.log.c_str());
        std::abort();
    }
}

// Sorts its own copy. An even count gives the upper of the middle two: 1, 2, 3, 4 gives 3.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

} // namespace bench
