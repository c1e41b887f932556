#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <spdlog/details/log_msg_buffer.h>
#include <spdlog/sinks/sink.h>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// A log line as it may be shown and stored: credentials in URLs ("user:password@") replaced by "***", control
// bytes and bytes that are not UTF-8 escaped, and cut at LOG_LINE_LIMIT bytes with the full length said. A
// path or URL from the command line or a file can then neither flood the log nor write to the terminal.
inline constexpr std::size_t LOG_LINE_LIMIT = 2000;
[[nodiscard]] std::string safeLogLine(std::string_view line);

// In front of a real sink: every line reaches it made safe, and the first failure to write (a full disk)
// gives the sink up with one line on stderr, so a log that cannot be written never ends the game.
class GuardedSink final : public spdlog::sinks::sink {
public:
    GuardedSink(std::shared_ptr<spdlog::sinks::sink> inner, std::string name);

    void log(const spdlog::details::log_msg& msg) override;
    void flush() override;
    void set_pattern(const std::string& pattern) override;
    void set_formatter(std::unique_ptr<spdlog::formatter> formatter) override;

    // False once a write failed.
    [[nodiscard]] bool working() const;

private:
    void giveUp(const char* what);

    mutable std::mutex mutex_;
    std::shared_ptr<spdlog::sinks::sink> inner_;
    std::string name_;
};

// Keeps the first `capacity` lines logged before the log file opens (the start-up's first errors are the
// ones a bug report needs) and counts the rest.
class EarlyLines final : public spdlog::sinks::sink {
public:
    explicit EarlyLines(std::size_t capacity) : capacity_(capacity) {}

    void log(const spdlog::details::log_msg& msg) override;
    void flush() override {}
    void set_pattern(const std::string& /*pattern*/) override {}
    void set_formatter(std::unique_ptr<spdlog::formatter> /*formatter*/) override {}

    // Sends the lines kept, then one saying how many were not, to `sink`.
    void replay(spdlog::sinks::sink& sink);

private:
    std::mutex mutex_;
    std::size_t capacity_;
    std::vector<spdlog::details::log_msg_buffer> lines_;
    std::size_t dropped_ = 0;
};

} // namespace app
