#include "game/score/PendingSettlements.h"

#include "platform/Storage.h"

#include <nlohmann/json.hpp>
#include <random>
#include <spdlog/spdlog.h>

namespace game {

namespace {

bool readRun(const nlohmann::json& item, PendingSettlements::Run& run);

} // namespace

void PendingSettlements::write() const {
    if (file_.empty()) {
        return;
    }
    std::error_code error;
    if (runs_.empty()) {
        std::filesystem::remove(file_, error);
        if (error) {
            spdlog::error("pending settlements {} cannot be removed: {}", file_.string(), error.message());
        }
        return;
    }
    nlohmann::json runs = nlohmann::json::array();
    for (const PendingSettlements::Run& run : runs_) {
        runs.push_back({{"key", run.key},
                        {"score", run.score},
                        {"diamondNumber", run.diamondNumber},
                        {"endedAtMs", run.endedAtMs},
                        {"missionReached", run.missionReached}});
    }
    if (!platform::writeFileAtomic(file_, nlohmann::json{{"runs", runs}}.dump())) {
        spdlog::error("pending settlements {} cannot be written; {} runs are held until the game quits",
                      file_.string(), runs_.size());
    }
}

namespace {

bool readRun(const nlohmann::json& item, PendingSettlements::Run& run) {
    try {
        run.key = item.at("key").get<std::string>();
        run.score = item.at("score").get<int>();
        run.diamondNumber = item.at("diamondNumber").get<int>();
        run.endedAtMs = item.at("endedAtMs").get<std::int64_t>();
        run.missionReached = item.at("missionReached").get<bool>();
    } catch (const nlohmann::json::exception&) {
        return false;
    }
    return !run.key.empty() && run.key.size() <= 64 && run.score >= 0 && run.diamondNumber >= 0;
}

} // namespace

void PendingSettlements::load(const std::filesystem::path& file) {
    file_ = file;
    runs_.clear();
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        return;
    }
    const auto text = platform::readFile(file);
    const nlohmann::json doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    const auto runs = doc.is_object() ? doc.find("runs") : doc.end();
    if (!doc.is_object() || runs == doc.end() || !runs->is_array()) {
        // Kept aside, never overwritten: a player's runs may still be read out of it.
        const std::filesystem::path aside = file.string() + ".damaged";
        std::filesystem::rename(file, aside, error);
        spdlog::error("pending settlements {} cannot be read, moved aside to {}", file.string(),
                      aside.string());
        if (error) {
            file_.clear();
        }
        return;
    }
    for (std::size_t i = 0; i < runs->size(); ++i) {
        Run run;
        if (readRun((*runs)[i], run)) {
            runs_.push_back(run);
        } else {
            spdlog::error("pending settlements {}: run {} cannot be read, dropped", file.string(), i);
        }
    }
    if (!runs_.empty()) {
        spdlog::info("{} runs wait to be settled", runs_.size());
    }
}

void PendingSettlements::add(Run run) {
    runs_.push_back(std::move(run));
    write();
}

void PendingSettlements::removeFirst() {
    if (!runs_.empty()) {
        runs_.erase(runs_.begin());
        write();
    }
}

std::string PendingSettlements::newKey(std::int64_t endedAtMs) {
    return std::to_string(endedAtMs) + "-" + std::to_string(random_());
}

} // namespace game
