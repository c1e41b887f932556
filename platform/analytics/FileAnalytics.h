#pragma once

#include "platform/Analytics.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace platform {

class Clock;

// The desktop analytics service: one JSON line per call in "analytics.jsonl" in the given directory,
//   {"time": epoch ms, "sessionId": launch id, "kind": "start" | "event" | "end", "name": event name}
// ("name" on events only). A line that would take the file past `maxBytes` first moves it to
// "analytics.1.jsonl", replacing the one before, so the two files together stay within twice that size.
// Nothing is written until a session has been started with a valid key (20 upper-case letters and digits);
// the key itself is never written anywhere, logs included.
class FileAnalytics final : public Analytics {
public:
    static constexpr std::uintmax_t DEFAULT_MAX_BYTES = 1024 * 1024;

    FileAnalytics(std::filesystem::path directory, const Clock& clock,
                  std::uintmax_t maxBytes = DEFAULT_MAX_BYTES);

    // The launch id written with every line; it is made after the services are wired, so it comes later.
    void setSessionId(const std::string& sessionId) override { sessionId_ = sessionId; }

    void startSession(const std::string& key) override;
    void logEvent(const std::string& name) override;
    void endSession() override;

    [[nodiscard]] static bool isValidKey(const std::string& key);
    [[nodiscard]] bool started() const { return started_; }
    [[nodiscard]] std::filesystem::path file() const { return directory_ / "analytics.jsonl"; }
    [[nodiscard]] std::filesystem::path previousFile() const { return directory_ / "analytics.1.jsonl"; }

private:
    void write(const char* kind, const std::string* name);

    std::filesystem::path directory_;
    const Clock& clock_;
    std::uintmax_t maxBytes_;
    std::string sessionId_;
    bool started_ = false;
};

} // namespace platform
