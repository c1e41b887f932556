/*
 * Turns session and event calls into JSON lines appended to a file of bounded size. A valid key
 * given to startSession() sets `started_`, which lets logEvent() and endSession() through to
 * write(). There the line is built first, because its length decides whether the file is rotated
 * before the append. Failures on disk are logged and do not reach the caller.
 */
#include "platform/analytics/FileAnalytics.h"

#include "platform/Clock.h"
#include "platform/Storage.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace platform {

FileAnalytics::FileAnalytics(std::filesystem::path directory, const Clock& clock, std::uintmax_t maxBytes)
    : directory_(std::move(directory)), clock_(clock), maxBytes_(maxBytes) {}

bool FileAnalytics::isValidKey(const std::string& key) {
    if (key.size() != 20) {
        return false;
    }
    for (const char c : key) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
            return false;
        }
    }
    return true;
}

void FileAnalytics::startSession(const std::string& key) {
    if (!isValidKey(key)) {
        // Only the length: the key is a secret of the build, and a wrong one is still close to the right one.
        spdlog::warn("analytics: the key ({} characters) is not 20 upper-case letters and digits; "
                     "no session is started",
                     key.size());
        return;
    }
    started_ = true;
    write("start", nullptr);
}

void FileAnalytics::logEvent(const std::string& name) {
    if (started_) {
        write("event", &name);
    }
}

void FileAnalytics::endSession() {
    if (started_) {
        write("end", nullptr);
    }
}

void FileAnalytics::write(const char* kind, const std::string* name) {
    nlohmann::ordered_json line;
    line["time"] = clock_.nowMs();
    line["sessionId"] = sessionId_;
    line["kind"] = kind;
    if (name != nullptr) {
        line["name"] = *name;
    }
    // No indent keeps the record on one line, and a line break inside a name is escaped. Bytes
    // that are not valid UTF-8 are replaced, where the default handler would throw.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    std::error_code error;
    const auto size = std::filesystem::file_size(file(), error);
    bool startOver = false;
    // With a limit of 100 and 90 bytes in the file, a 10-byte line still fits and an 11-byte one
    // rotates. A missing file sets `error` and is simply created by the append; an empty one takes
    // its line whatever the length.
    if (!error && size > 0 && size + text.size() > maxBytes_) {
        std::filesystem::rename(file(), previousFile(), error);
        if (error) {
            // Starting the file over loses the older lines but keeps the bound.
            spdlog::warn("analytics: cannot rotate {}: {}", file().string(), error.message());
            startOver = true;
        }
    }
    if (!appendToFile(file(), text, startOver)) {
        spdlog::warn("analytics: cannot write {}", file().string());
    }
}

} // namespace platform
