// The input-script reader: any text gives commands or a ScriptError, nothing else.
#include "app/Script.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        (void)app::parseScript(std::string(reinterpret_cast<const char*>(data), size), "fuzz.script");
    } catch (const app::ScriptError&) {
    }
    return 0;
}
