#include "game/score/LegacyScoreStore.h"

#include "game/score/ScoreLocalDB.h"
#include "platform/Storage.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <spdlog/spdlog.h>

namespace game {

namespace {

// A stored number as an int field takes it: truncated towards zero; nullopt when it is no number or too big.
std::optional<int> intField(const nlohmann::json& record, const char* name) {
    const auto it = record.find(name);
    if (it == record.end() || !it->is_number()) {
        return std::nullopt;
    }
    const double value = std::trunc(it->get<double>());
    if (!(value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

std::optional<RunRecord> readRecord(const nlohmann::json& record) {
    if (!record.is_object()) {
        return std::nullopt;
    }
    RunRecord r;
    const auto day = record.find("annoMeseGiorno");
    if (day == record.end() || !day->is_string()) {
        return std::nullopt;
    }
    const auto midnight = ScoreLocalDB::annoMeseGiornoFromText(day->get<std::string>());
    if (!midnight) {
        return std::nullopt;
    }
    r.annoMeseGiorno = *midnight;
    const std::pair<const char*, int*> fields[] = {
        {"dayOfWeek", &r.dayOfWeek},   {"dayOfMonth", &r.dayOfMonth},
        {"month", &r.month},           {"year", &r.year},
        {"weekNumber", &r.weekNumber}, {"scoreValue", &r.scoreValue},
        {"totalScore", &r.totalScore}, {"diamondNumber", &r.diamondNumber},
        {"credit", &r.credit},
    };
    for (const auto& [name, target] : fields) {
        const auto value = intField(record, name);
        if (!value) {
            return std::nullopt;
        }
        *target = *value;
    }
    return r;
}

} // namespace

LegacyScoreStore::LegacyScoreStore(std::filesystem::path file) : file_(std::move(file)) {}

LegacyScoreStore::Contents LegacyScoreStore::read() const {
    std::error_code error;
    if (!std::filesystem::exists(file_, error)) {
        return {};
    }
    const auto text = platform::readFile(file_);
    if (!text) {
        spdlog::error("older store {}: cannot be read", file_.string());
        return {State::Unreadable, {}, 0};
    }
    return parse(*text, file_.string());
}

LegacyScoreStore::Contents LegacyScoreStore::parse(const std::string& text, const std::string& source) {
    Contents out;
    out.state = State::Unreadable;
    const nlohmann::json store = nlohmann::json::parse(text, nullptr, false);
    if (!store.is_object()) {
        spdlog::error("older store {}: not a JSON object, left as it is", source);
        return out;
    }
    const auto score = store.find("score");
    if (score == store.end()) {
        out.state = State::NoScore;
        return out;
    }
    if (!score->is_array()) {
        spdlog::error("older store {}: \"score\" is not an array, left as it is", source);
        return out;
    }
    out.state = State::HasScore;
    for (std::size_t i = 0; i < score->size(); ++i) {
        if (auto record = readRecord((*score)[i])) {
            out.records.push_back(*record);
        } else {
            ++out.skipped;
            spdlog::error("older store {}: score record {} cannot be read: {}", source, i,
                          (*score)[i].dump());
        }
    }
    return out;
}

bool LegacyScoreStore::clear() const {
    if (!platform::writeFileAtomic(file_, "{}")) {
        spdlog::error("older store {}: cannot be cleared", file_.string());
        return false;
    }
    return true;
}

} // namespace game
