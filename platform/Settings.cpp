#include "platform/Settings.h"

#include "platform/Storage.h"

#include <functional>
#include <map>
#include <nlohmann/json.hpp>

namespace platform {

namespace {

using Json = nlohmann::json;

void requireString(const Json& value, const std::string& source, const std::string& key, std::string& out) {
    if (!value.is_string()) {
        throw SettingsError(source + ": \"" + key + "\" must be a string");
    }
    out = value.get<std::string>();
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
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::exception& e) {
        // Not only syntax: a number too large for any type (1e999) is refused while parsing too.
        throw SettingsError(source + ": not valid JSON (" + e.what() + ")");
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
            throw SettingsError(source + ": unknown key \"" + key + "\"");
        }
    }
}

} // namespace platform
