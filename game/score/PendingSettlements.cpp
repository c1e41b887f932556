/*
 * Holds finished runs that still wait to be settled, in memory and as one JSON file, so that they
 * outlast the process. load() has to come first: it names the file the other methods write to and
 * rebuilds the list, passing each entry through readRun(). Every later change alters the list in
 * memory and then calls write(), which stores the whole list again. The flag kept_ remembers
 * whether that succeeded, and retryWrite() uses it to try again after a failure.
 */
#include "game/score/PendingSettlements.h"

#include "platform/EchoText.h"
#include "platform/Storage.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace game {

namespace {

// A whole number of the JSON text within [low, high]; floats, strings and numbers out of range are not.
std::optional<std::int64_t> integerIn(const nlohmann::json& value, std::int64_t low, std::int64_t high) {
    // nlohmann counts unsigned numbers as integers too, so this test comes first. The upper bound
    // is compared unsigned, before the cast: 9223372036854775808 would otherwise turn negative as
    // an int64.
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(high)) {
            return std::nullopt;
        }
        return low <= static_cast<std::int64_t>(n) ? std::optional<std::int64_t>(static_cast<std::int64_t>(n))
                                                   : std::nullopt;
    }
    if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        return n >= low && n <= high ? std::optional<std::int64_t>(n) : std::nullopt;
    }
    return std::nullopt;
}

// The keys the game makes are "<endedAtMs>-<random>"; letters are taken too.
bool validKey(const std::string& key) {
    // A key of 64 characters is taken, one of 65 or an empty one is not.
    return !key.empty() && key.size() <= 64 &&
           key.find_first_not_of("0123456789-_abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ") ==
               std::string::npos;
}

// Why the run cannot be taken, or empty.
std::string readRun(const nlohmann::json& item, std::int64_t nowMs, PendingSettlements::Run& run) {
    using P = PendingSettlements;
    // The fields are filled in one by one, so after a refusal the run is partly set and the caller
    // must drop it.
    if (!item.is_object()) {
        return "not an object";
    }
    const auto field = [&](const char* name) -> const nlohmann::json* {
        const auto found = item.find(name);
        return found != item.end() ? &*found : nullptr;
    };
    const nlohmann::json* key = field("key");
    if (key == nullptr || !key->is_string() || !validKey(key->get<std::string>())) {
        return "no key of the game's own";
    }
    run.key = key->get<std::string>();
    const nlohmann::json* score = field("score");
    const auto scoreValue = score != nullptr ? integerIn(*score, 0, P::MAX_RUN_SCORE) : std::nullopt;
    if (!scoreValue) {
        return "score missing or not one a run can make";
    }
    run.score = static_cast<int>(*scoreValue);
    const nlohmann::json* diamonds = field("diamondNumber");
    const auto diamondValue =
        diamonds != nullptr ? integerIn(*diamonds, 0, P::MAX_RUN_DIAMONDS) : std::nullopt;
    if (!diamondValue) {
        return "diamondNumber missing or not one a run can collect";
    }
    run.diamondNumber = static_cast<int>(*diamondValue);
    const nlohmann::json* ended = field("endedAtMs");
    // The window is open to both sides of nowMs, its two ends included, so a run dated somewhat
    // after the present is still taken.
    const auto endedValue = ended != nullptr
                                ? integerIn(*ended, nowMs - P::MAX_DISTANCE_MS, nowMs + P::MAX_DISTANCE_MS)
                                : std::nullopt;
    if (!endedValue) {
        return "endedAtMs missing or not near the present";
    }
    run.endedAtMs = *endedValue;
    const nlohmann::json* mission = field("missionReached");
    if (mission == nullptr || !mission->is_boolean()) {
        return "missionReached missing or not true or false";
    }
    run.missionReached = mission->get<bool>();
    return {};
}

} // namespace

bool PendingSettlements::write() {
    // Without a file the runs live in memory only, which counts as kept just when there are none
    // to lose.
    if (!file_) {
        kept_ = runs_.empty();
        return kept_;
    }
    // An empty list is stored as no file at all, which load() reads as no runs.
    if (runs_.empty()) {
        kept_ = true;
        if (!file_->remove()) {
            spdlog::error("pending settlements {} cannot be removed",
                          platform::echoText(file_->file().string()));
        }
        return true;
    }
    nlohmann::json runs = nlohmann::json::array();
    for (const PendingSettlements::Run& run : runs_) {
        // nlohmann turns a list of pairs that each start with a string into an object. The names
        // must stay those readRun() looks up, or the next load refuses the run.
        runs.push_back({{"key", run.key},
                        {"score", run.score},
                        {"diamondNumber", run.diamondNumber},
                        {"endedAtMs", run.endedAtMs},
                        {"missionReached", run.missionReached}});
    }
    kept_ = file_->write(nlohmann::json{{"runs", runs}}.dump());
    if (!kept_) {
        spdlog::error("pending settlements {} cannot be written; {} runs are held until the game quits",
                      platform::echoText(file_->file().string()), runs_.size());
    }
    return kept_;
}

void PendingSettlements::load(const std::filesystem::path& file, std::int64_t nowMs) {
    file_.emplace(file, RESERVE_BYTES);
    runs_.clear();
    kept_ = true;
    const std::string name = platform::echoText(file.string());
    std::error_code error;
    // The link itself is looked at, not its target, so a dangling link counts as present and goes
    // through the checks below.
    if (std::filesystem::symlink_status(file, error).type() != std::filesystem::file_type::not_found) {
        std::string why;
        const auto text = platform::readRegularFile(file, MAX_FILE_BYTES, why);
        // With exceptions off, broken text gives a discarded value, which is no object and so
        // takes the same path as an unreadable file.
        const nlohmann::json doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        const auto runs = doc.is_object() ? doc.find("runs") : doc.end();
        if (!doc.is_object() || runs == doc.end() || !runs->is_array()) {
            // Kept aside, never overwritten: a player's runs may still be read out of it.
            const std::filesystem::path aside = file.string() + ".damaged";
            std::filesystem::rename(file, aside, error);
            spdlog::error("pending settlements {} cannot be read ({}), moved aside to {}", name,
                          text ? "not the game's JSON" : why, platform::echoText(aside.string()));
            // The unreadable file is still in place, so it is let go: from here on write() holds
            // new runs in memory and returns false while there are any.
            if (error) {
                file_.reset(); // never written over
                return;
            }
        } else {
            bool refused = runs->size() > MAX_RUNS;
            // One bad entry does not cost the others: of five runs with index 2 refused, the other
            // four are taken in their order.
            for (std::size_t i = 0; i < runs->size() && i < MAX_RUNS; ++i) {
                Run run;
                const std::string why = readRun((*runs)[i], nowMs, run);
                if (why.empty()) {
                    runs_.push_back(run);
                } else {
                    spdlog::error("pending settlements {}: run {} refused ({})", name, i, why);
                    refused = true;
                }
            }
            if (runs->size() > MAX_RUNS) {
                spdlog::error("pending settlements {}: runs {} to {} refused (more than {})", name, MAX_RUNS,
                              runs->size() - 1, MAX_RUNS);
            }
            if (refused) {
                // The file as it was stays readable aside; the runs taken are written anew.
                const std::filesystem::path aside = file.string() + ".refused";
                std::filesystem::rename(file, aside, error);
                spdlog::error("pending settlements {}: kept aside as {}", name,
                              platform::echoText(aside.string()));
                // The renamed file no longer stands under its own name, so runs taken from it
                // count as not kept until the write() at the end. With none taken there is nothing
                // to write.
                kept_ = runs_.empty();
            }
            if (!runs_.empty()) {
                spdlog::info("{} runs wait to be settled", runs_.size());
            }
        }
    }
    if (!file_->reserve()) {
        spdlog::warn("pending settlements {}: no room can be kept for them on disk", name);
    }
    if (!kept_) {
        write();
    }
}

// The run joins the list even when the write fails; kept_ then stays false for retryWrite().
void PendingSettlements::add(Run run) {
    runs_.push_back(std::move(run));
    write();
}

void PendingSettlements::removeFirst(std::size_t count) {
    if (count == 0 || runs_.empty()) {
        return;
    }
    // The count is capped at the list's size: 5 asked of 3 runs erases 3, and write() then removes
    // the file.
    runs_.erase(runs_.begin(), runs_.begin() + static_cast<std::ptrdiff_t>(std::min(count, runs_.size())));
    write();
}

bool PendingSettlements::retryWrite() {
    if (file_) {
        file_->reserve();
    }
    // Nothing is rewritten while the last write holds, so repeated calls are cheap and the message
    // below appears only after a failure has been made good.
    if (kept_) {
        return true;
    }
    const bool keptNow = write();
    if (keptNow) {
        spdlog::info("pending settlements: the {} runs held are kept on disk now", runs_.size());
    }
    return keptNow;
}

std::string PendingSettlements::newKey(std::int64_t endedAtMs) {
    // The random part tells apart two runs that ended in the same millisecond.
    return std::to_string(endedAtMs) + "-" + std::to_string(random_());
}

} // namespace game
