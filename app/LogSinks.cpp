#include "app/LogSinks.h"

#include "platform/EchoText.h"

#include <cstdio>
#include <spdlog/pattern_formatter.h>

namespace app {

namespace {

// "scheme://user:password@host/..." loses what lies between "://" and the '@' of its authority.
std::string withoutCredentials(std::string_view line) {
    std::string out;
    std::size_t at = 0;
    for (std::size_t scheme = line.find("://"); scheme != std::string_view::npos;
         scheme = line.find("://", at)) {
        const std::size_t start = scheme + 3;
        std::size_t end = start;
        while (end < line.size() &&
               std::string_view("/?# \t\"'<>").find(line[end]) == std::string_view::npos) {
            ++end;
        }
        const std::size_t userEnd = line.substr(start, end - start).rfind('@');
        out.append(line.substr(at, start - at));
        if (userEnd != std::string_view::npos) {
            out += "***";
            at = start + userEnd;
        } else {
            at = start;
        }
    }
    out.append(line.substr(at));
    return out;
}

bool plainAscii(std::string_view line) {
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string safeLogLine(std::string_view line) {
    if (line.size() <= LOG_LINE_LIMIT && plainAscii(line) && line.find("://") == std::string_view::npos) {
        return std::string(line);
    }
    return platform::echoText(withoutCredentials(line), LOG_LINE_LIMIT);
}

GuardedSink::GuardedSink(std::shared_ptr<spdlog::sinks::sink> inner, std::string name)
    : inner_(std::move(inner)), name_(std::move(name)) {}

void GuardedSink::log(const spdlog::details::log_msg& msg) {
    std::lock_guard lock(mutex_);
    if (!inner_) {
        return;
    }
    const std::string_view payload(msg.payload.data(), msg.payload.size());
    try {
        if (payload.size() <= LOG_LINE_LIMIT && plainAscii(payload) &&
            payload.find("://") == std::string_view::npos) {
            inner_->log(msg);
        } else {
            const std::string safe = safeLogLine(payload);
            spdlog::details::log_msg copy = msg;
            copy.payload = spdlog::string_view_t(safe.data(), safe.size());
            inner_->log(copy);
        }
    } catch (const std::exception& e) {
        giveUp(e.what());
    }
}

void GuardedSink::flush() {
    std::lock_guard lock(mutex_);
    if (!inner_) {
        return;
    }
    try {
        inner_->flush();
    } catch (const std::exception& e) {
        giveUp(e.what());
    }
}

void GuardedSink::set_pattern(const std::string& pattern) {
    std::lock_guard lock(mutex_);
    if (inner_) {
        inner_->set_pattern(pattern);
    }
}

void GuardedSink::set_formatter(std::unique_ptr<spdlog::formatter> formatter) {
    std::lock_guard lock(mutex_);
    if (inner_) {
        inner_->set_formatter(std::move(formatter));
    }
}

bool GuardedSink::working() const {
    std::lock_guard lock(mutex_);
    return inner_ != nullptr;
}

void GuardedSink::giveUp(const char* what) {
    // Only this line: the sink that failed is not tried again.
    std::fprintf(stderr, "brackwell: %s cannot be written, given up: %s\n", name_.c_str(),
                 platform::echoText(what).c_str());
    std::fflush(stderr);
    inner_.reset();
}

void EarlyLines::log(const spdlog::details::log_msg& msg) {
    std::lock_guard lock(mutex_);
    if (lines_.size() < capacity_) {
        lines_.emplace_back(msg);
    } else {
        ++dropped_;
    }
}

void EarlyLines::replay(spdlog::sinks::sink& sink) {
    std::lock_guard lock(mutex_);
    for (const auto& line : lines_) {
        sink.log(line);
    }
    if (dropped_ > 0) {
        const std::string note =
            fmt::format("log: {} more lines were logged before the log file opened; not kept", dropped_);
        spdlog::details::log_msg msg("brackwell", spdlog::level::warn, note);
        sink.log(msg);
    }
}

} // namespace app
