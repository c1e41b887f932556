#include "platform/Settings.h"

#include "platform/EchoText.h"
#include "platform/Storage.h"

#include <algorithm>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

namespace platform {

namespace {

using Json = nlohmann::json;

constexpr std::size_t MAX_DEPTH = 64;

void requireString(const Json& value, const std::string& source, const std::string& key, std::string& out) {
    if (!value.is_string()) {
        throw SettingsError(source + ": \"" + key + "\" must be a string");
    }
    out = value.get<std::string>();
}

// A first pass over the text that only follows its shape: how deep it nests, which key's value is being
// read, and where a fault lies. The parser's own message quotes the text around the fault (a secret key
// among it), so a fault is told by place and key alone.
class ShapeCheck final : public nlohmann::json_sax<Json> {
public:
    std::size_t faultAt = 0;
    bool tooDeep = false;
    std::string faultKey; // innermost key whose value was being read; empty at the top or inside a key

    bool null() override { return valueRead(); }
    bool boolean(bool) override { return valueRead(); }
    bool number_integer(number_integer_t) override { return valueRead(); }
    bool number_unsigned(number_unsigned_t) override { return valueRead(); }
    bool number_float(number_float_t, const string_t&) override { return valueRead(); }
    bool string(string_t&) override { return valueRead(); }
    bool binary(binary_t&) override { return valueRead(); }
    bool start_object(std::size_t) override { return enter(true); }
    bool end_object() override { return leave(); }
    bool start_array(std::size_t) override { return enter(false); }
    bool end_array() override { return leave(); }
    bool key(string_t& name) override {
        keys_.back() = name;
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        faultAt = position;
        faultKey = innermostKey();
        return false;
    }

private:
    bool enter(bool object) {
        if (keys_.size() >= MAX_DEPTH) {
            tooDeep = true;
            faultKey = innermostKey();
            return false;
        }
        keys_.emplace_back();
        objects_.push_back(object);
        return true;
    }
    bool leave() {
        keys_.pop_back();
        objects_.pop_back();
        return valueRead();
    }
    // A key is named only while its value is being read.
    bool valueRead() {
        if (!keys_.empty() && objects_.back()) {
            keys_.back().clear();
        }
        return true;
    }
    [[nodiscard]] std::string innermostKey() const {
        for (std::size_t i = keys_.size(); i-- > 0;) {
            if (objects_[i] && !keys_[i].empty()) {
                return keys_[i];
            }
        }
        return {};
    }
    std::vector<std::string> keys_;
    std::vector<bool> objects_;
};

// "line L, column C", both counted from 1, of the last byte the parser read before it stopped (`read` bytes
// in all).
std::string placeOf(const std::string& text, std::size_t read) {
    const std::size_t offset = std::min(read, text.size());
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i + 1 < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return "line " + std::to_string(line) + ", column " +
           std::to_string(std::max<std::size_t>(offset - lineStart, 1));
}

} // namespace

void Settings::mergeFile(const std::filesystem::path& path) {
    const auto text = readFile(path);
    if (!text) {
        throw SettingsError(path.string() + ": cannot be read");
    }
    mergeJson(*text, path.string());
}

void Settings::mergeJson(const std::string& text, const std::string& source) {
    // Not only syntax: a number too large for any type (1e999) is a fault of the text too.
    ShapeCheck shape;
    if (!Json::sax_parse(text, &shape)) {
        const std::string inKey =
            shape.faultKey.empty() ? "" : " (in \"" + platform::echoText(shape.faultKey) + "\")";
        if (shape.tooDeep) {
            throw SettingsError(source + ": nested deeper than " + std::to_string(MAX_DEPTH) + " levels" +
                                inKey);
        }
        throw SettingsError(source + ": not valid JSON at " + placeOf(text, shape.faultAt) + inKey);
    }
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::exception&) {
        throw SettingsError(source + ": not valid JSON");
    }
    if (!root.is_object()) {
        throw SettingsError(source + ": must hold a JSON object");
    }
    const std::map<std::string, std::string*> texts = {
        {"URL_WORK", &URL_WORK},
        {"URL_TEST", &URL_TEST},
        {"URL_REPORT_WORK", &URL_REPORT_WORK},
        {"URL_REPORT_TEST", &URL_REPORT_TEST},
        {"analyticsKey", &analyticsKey},
        {"adUnitId", &adUnitId},
        {"gamePageUrl", &gamePageUrl},
        {"developerPageUrl", &developerPageUrl},
        {"makerPageUrl", &makerPageUrl},
    };
    for (const auto& [key, value] : root.items()) {
        if (auto it = texts.find(key); it != texts.end()) {
            requireString(value, source, key, *it->second);
        } else if (key == "adsSupported") {
            if (!value.is_boolean()) {
                throw SettingsError(source + ": \"adsSupported\" must be true or false");
            }
            adsSupported = value.get<bool>();
        } else if (key == "httpTimeoutMs") {
            if (!value.is_number_integer() || value.get<long long>() <= 0 ||
                value.get<long long>() > 3600000) {
                throw SettingsError(
                    source + ": \"httpTimeoutMs\" must be a whole number of milliseconds, 1 to 3600000");
            }
            httpTimeoutMs = static_cast<long>(value.get<long long>());
        } else {
            throw SettingsError(source + ": unknown key \"" + platform::echoText(key) + "\"");
        }
    }
}

} // namespace platform
