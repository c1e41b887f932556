#include "game/score/PendingSettlements.h"

#include "platform/Services.h"
#include "platform/Storage.h"

#include <nlohmann/json.hpp>
#include <random>
#include <spdlog/spdlog.h>

namespace game {

namespace {

struct Held {
    std::filesystem::path file;
    std::vector<PendingSettlements::Run> runs;
};

Held& held() {
    static Held h;
    return h;
}

void write() {
    Held& h = held();
    if (h.file.empty()) {
        return;
    }
    std::error_code error;
    if (h.runs.empty()) {
        std::filesystem::remove(h.file, error);
        if (error) {
            spdlog::error("pending settlements {} cannot be removed: {}", h.file.string(), error.message());
        }
        return;
    }
    nlohmann::json runs = nlohmann::json::array();
    for (const PendingSettlements::Run& run : h.runs) {
        runs.push_back({{"key", run.key},
                        {"score", run.score},
                        {"diamondNumber", run.diamondNumber},
                        {"endedAtMs", run.endedAtMs},
                        {"missionReached", run.missionReached}});
    }
    if (!platform::writeFileAtomic(h.file, nlohmann::json{{"runs", runs}}.dump())) {
        spdlog::error("pending settlements {} cannot be written; {} runs are held until the game quits",
                      h.file.string(), h.runs.size());
    }
}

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

void PendingSettlements::load() {
    load(platform::services().storage->file(FILE_NAME));
}

void PendingSettlements::load(const std::filesystem::path& file) {
    Held& h = held();
    h.file = file;
    h.runs.clear();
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
            h.file.clear();
        }
        return;
    }
    for (std::size_t i = 0; i < runs->size(); ++i) {
        Run run;
        if (readRun((*runs)[i], run)) {
            h.runs.push_back(run);
        } else {
            spdlog::error("pending settlements {}: run {} cannot be read, dropped", file.string(), i);
        }
    }
    if (!h.runs.empty()) {
        spdlog::info("{} runs wait to be settled", h.runs.size());
    }
}

const std::vector<PendingSettlements::Run>& PendingSettlements::runs() {
    return held().runs;
}

void PendingSettlements::add(Run run) {
    held().runs.push_back(std::move(run));
    write();
}

void PendingSettlements::removeFirst() {
    Held& h = held();
    if (!h.runs.empty()) {
        h.runs.erase(h.runs.begin());
        write();
    }
}

std::string PendingSettlements::newKey(std::int64_t endedAtMs) {
    static std::mt19937_64 random{std::random_device{}()};
    return std::to_string(endedAtMs) + "-" + std::to_string(random());
}

} // namespace game
