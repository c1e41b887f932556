// The settings reader: any text gives merged settings or a SettingsError, nothing else.
#include "platform/Settings.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::Settings settings;
    try {
        settings.mergeJson(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
    } catch (const platform::SettingsError&) {
    }
    return 0;
}
