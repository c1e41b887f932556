// The older store's reader: any text is read or refused, and never throws.
#include "game/score/LegacyScoreStore.h"

#include <cstddef>
#include <cstdint>
#include <spdlog/spdlog.h>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        spdlog::set_level(spdlog::level::off);
        return true;
    }();
    (void)quiet;
    (void)game::LegacyScoreStore::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
    return 0;
}
