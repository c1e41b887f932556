/*
 * Reads the stored count of hint runs once, at construction, then works from memory and rewrites
 * the file each time a run takes the hint.
 */
#include "game/SteeringHintRecord.h"

#include "platform/Storage.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace game {

namespace {

constexpr const char* RUNS_KEY = "steeringHintRuns";

} // namespace

SteeringHintRecord::SteeringHintRecord(const platform::Storage* storage) {
    if (storage == nullptr) {
        return;
    }
    file_ = storage->file(FILE_NAME);
    const std::optional<std::string> text = platform::readFile(file_);
    if (!text) {
        return;
    }
    // With exceptions off, malformed text gives a discarded value, which fails the is_object()
    // test below.
    const nlohmann::json stored = nlohmann::json::parse(*text, nullptr, false);
    if (stored.is_object() && stored.contains(RUNS_KEY) && stored[RUNS_KEY].is_number_integer()) {
        // Clamping keeps an edited file within range: 7 becomes 3, and -2 becomes 0.
        runsShown_ = std::clamp(stored[RUNS_KEY].get<int>(), 0, SHOWN_RUNS);
    } else {
        spdlog::warn("steering hint: {} is not a hint record; counted as no run shown", file_.string());
    }
}

bool SteeringHintRecord::takeRun() {
    if (runsShown_ >= SHOWN_RUNS) {
        return false;
    }
    // Counted before the write, so a failed write still uses up a showing in this launch.
    ++runsShown_;
    // An empty path means no storage was given; the count then lives only as long as this object.
    if (file_.empty()) {
        return true;
    }
    const nlohmann::json stored = {{RUNS_KEY, runsShown_}};
    if (!platform::writeFileAtomic(file_, stored.dump() + "\n")) {
        spdlog::warn("steering hint: cannot write {}", file_.string());
    }
    return true;
}

} // namespace game
