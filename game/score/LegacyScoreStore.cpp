#include "game/score/LegacyScoreStore.h"

#include "game/score/ScoreLocalDB.h"
#include "platform/Calendar.h"
#include "platform/Storage.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <spdlog/spdlog.h>
#include <string_view>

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

// The ranges the game itself writes: a record outside them was not written by the game and would break the
// ledger (a total near the int limit, a negative score, month 13).
struct FieldRange {
    const char* name;
    int RunRecord::*field;
    int lowest;
    int highest;
};
constexpr int MOST = std::numeric_limits<int>::max();
constexpr FieldRange FIELDS[] = {
    {"dayOfWeek", &RunRecord::dayOfWeek, 0, 6},
    {"dayOfMonth", &RunRecord::dayOfMonth, 1, 31},
    {"month", &RunRecord::month, 0, 11},
    {"year", &RunRecord::year, 1970, 9999},
    {"weekNumber", &RunRecord::weekNumber, 1, 53},
    {"scoreValue", &RunRecord::scoreValue, 0, MOST},
    {"totalScore", &RunRecord::totalScore, 0, MOST},
    {"diamondNumber", &RunRecord::diamondNumber, 0, MOST},
    // Purchases come out of credit, so it may be below zero; the balance credit + totalScore may not.
    {"credit", &RunRecord::credit, std::numeric_limits<int>::min(), MOST},
};

// Why the record cannot be taken, or nullopt when it can.
std::optional<std::string> readRecord(const nlohmann::json& record, RunRecord& r) {
    if (!record.is_object()) {
        return std::string("not an object");
    }
    const auto day = record.find("annoMeseGiorno");
    if (day == record.end() || !day->is_string()) {
        return std::string("annoMeseGiorno is not a text");
    }
    const auto midnight = ScoreLocalDB::annoMeseGiornoFromText(day->get<std::string>());
    if (!midnight) {
        return std::string("annoMeseGiorno is not a date");
    }
    r.annoMeseGiorno = *midnight;
    for (const FieldRange& range : FIELDS) {
        const auto value = intField(record, range.name);
        if (!value) {
            return std::string(range.name) + " is not a number";
        }
        if (*value < range.lowest || *value > range.highest) {
            return std::string(range.name) + " out of range";
        }
        r.*range.field = *value;
    }
    const std::int64_t balance = std::int64_t{r.credit} + r.totalScore;
    if (balance < 0 || balance > MOST) {
        return std::string("credit + totalScore out of range");
    }
    const platform::LocalTime check =
        platform::toLocalTime(platform::fromLocalTime(r.year, r.month, r.dayOfMonth, 12));
    if (check.year != r.year || check.month != r.month || check.day != r.dayOfMonth) {
        return std::string("dayOfMonth is not a day of its month");
    }
    return std::nullopt;
}

// How deep the store's text nests, counted without parsing it, so that a hostile file is refused before any
// recursive walk of it.
std::size_t nestingDepth(const std::string& text) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

// The store's text with every value that no double holds (1e400, a 400-digit integer, and the NaN and
// Infinity that older writers put in) made null, outside strings: the parser would refuse the whole store
// for it, while a null is refused with its own record alone.
std::string withUnreadableNumbersAsNull(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    bool inString = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (inString) {
            out += c;
            if (c == '\\' && i + 1 < text.size()) {
                out += text[i + 1];
                i += 2;
                continue;
            }
            inString = c != '"';
            ++i;
            continue;
        }
        if (c == '"') {
            inString = true;
            out += c;
            ++i;
            continue;
        }
        const bool sign = c == '-' && i + 1 < text.size();
        const char first = sign ? text[i + 1] : c;
        if (std::isdigit(static_cast<unsigned char>(first)) != 0) {
            std::size_t end = i + (sign ? 1 : 0);
            while (end < text.size() &&
                   std::string_view("0123456789.eE+-").find(text[end]) != std::string_view::npos) {
                ++end;
            }
            const std::string token = text.substr(i, end - i);
            out += std::isfinite(std::strtod(token.c_str(), nullptr)) ? token : "null";
            i = end;
            continue;
        }
        if (std::isalpha(static_cast<unsigned char>(first)) != 0) {
            std::size_t end = i + (sign ? 1 : 0);
            while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end])) != 0) {
                ++end;
            }
            const std::string word = text.substr(i + (sign ? 1 : 0), end - i - (sign ? 1 : 0));
            out += word == "NaN" || word == "Infinity" ? std::string("null") : text.substr(i, end - i);
            i = end;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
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
    if (nestingDepth(text) > MAX_DEPTH) {
        spdlog::error("older store {}: nested deeper than {} levels, left as it is", source, MAX_DEPTH);
        return out;
    }
    const nlohmann::json store = nlohmann::json::parse(withUnreadableNumbersAsNull(text), nullptr, false);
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
        RunRecord record;
        if (const auto fault = readRecord((*score)[i], record)) {
            ++out.skipped;
            spdlog::error("older store {}: score record {} cannot be read: {}", source, i, *fault);
        } else {
            out.records.push_back(record);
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
