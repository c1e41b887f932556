#pragma once

#include "tests/support/GameHarness.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace reliability {

// Everything the game logs while it lives, at every level.
class LogCapture {
public:
    LogCapture() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(4096)) {
        level_ = spdlog::default_logger()->level();
        spdlog::default_logger()->sinks().push_back(sink_);
        spdlog::default_logger()->set_level(spdlog::level::debug);
    }
    ~LogCapture() {
        auto& sinks = spdlog::default_logger()->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
        spdlog::default_logger()->set_level(level_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] std::string text() const {
        std::string all;
        for (const auto& line : sink_->last_formatted()) {
            all += line;
        }
        return all;
    }
    [[nodiscard]] bool contains(const std::string& part) const {
        return text().find(part) != std::string::npos;
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
    spdlog::level::level_enum level_ = spdlog::level::info;
};

// Runs `count` frames of the game and answers the longest one in wall-clock ms.
inline double longestFrameMs(support::GameHarness& harness, int count) {
    double longest = 0;
    for (int i = 0; i < count && !harness.session().quitRequested(); ++i) {
        const auto start = std::chrono::steady_clock::now();
        harness.session().frame();
        longest = std::max(
            longest,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return longest;
}

// From the main menu, plays one run to its game-over panel as a player who never steers; false when the
// panel never shows (the frames still run, so the game had its chance to fail).
inline bool playOneRun(support::GameHarness& harness) {
    if (!harness.press("welcome_playButton")) {
        return false;
    }
    harness.frames(30);
    if (!harness.press("startButton")) {
        return false;
    }
    return harness.runUntil([&] { return harness.isShown("gameOver_playAgainButton"); }, 3000);
}

// Starts the real game binary headless with `args`, its output going to `output`; answers its process id. A
// `fileSizeLimit` stands for a full disk: no file of the game grows past it.
inline pid_t spawnGame(const std::vector<std::string>& args,
                       const std::filesystem::path& output = "/dev/null", rlim_t fileSizeLimit = 0) {
    const std::string binary = std::string(BRACKWELL_BINARY_DIR) + "/app/brackwell";
    const pid_t pid = fork();
    if (pid == 0) {
        if (fileSizeLimit > 0) {
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of killing the game
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::freopen(output.c_str(), "w", stdout);
        std::freopen(output.c_str(), "a", stderr);
        std::vector<char*> argv{const_cast<char*>(binary.c_str()), const_cast<char*>("--headless")};
        for (const std::string& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

// Launches the real game's autopilot on `dir` and kills it without warning after `delay`.
inline void playAndKill(const std::filesystem::path& dir, const std::filesystem::path& settings, int seed,
                        std::chrono::microseconds delay) {
    const pid_t pid = spawnGame({"--autopilot", "--runs", "100000", "--seed", std::to_string(seed),
                                 "--data-dir", dir.string(), "--settings", settings.string()});
    ASSERT_GE(pid, 0);
    std::this_thread::sleep_for(delay);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the game ended by itself before the kill (status " << status << ")";
}

} // namespace reliability
