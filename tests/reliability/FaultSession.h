#pragma once

#include "tests/support/GameHarness.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>
#include <string>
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

} // namespace reliability
