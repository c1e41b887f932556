#include "game/guid/GUID.h"

#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/Services.h"

#include <fmt/format.h>
#include <limits>
#include <openssl/sha.h>

namespace game {

namespace {

// The length of the UTF-8 sequence that `lead` opens; 0 for a byte that opens none.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        return 2;
    }
    if ((lead & 0xF0) == 0xE0) {
        return 3;
    }
    return (lead & 0xF8) == 0xF0 ? 4 : 0;
}

// The runtime's characters are UTF-16 units: each one is digested as its low byte. Bytes that are not valid
// UTF-8 stand for themselves.
std::string lowBytesOfUnits(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = sequenceLength(lead);
        bool valid = length != 0 && i + length <= text.size();
        std::uint32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        if (code > 0xFFFF) {
            const std::uint32_t offset = code - 0x10000;
            out += static_cast<char>((0xD800 + (offset >> 10)) & 0xFF);
            out += static_cast<char>((0xDC00 + (offset & 0x3FF)) & 0xFF);
        } else {
            out += static_cast<char>(code & 0xFF);
        }
        i += length;
    }
    return out;
}

// The shortest text that reads back as the same number (fmt, as not every standard library has
// floating-point to_chars).
template <typename Number> std::string decimal(Number value) {
    return fmt::format("{}", value);
}

} // namespace

std::string GUID::create(const platform::Services& services, std::uint64_t& counter) {
    std::string source;
    source += decimal(services.clock != nullptr ? services.clock->nowMs() : 0);
    source += services.application != nullptr ? services.application->deviceDescription() : std::string();
    const double r = services.random != nullptr ? services.random->next() : 0.0;
    source += decimal(r * std::numeric_limits<double>::max());
    source += decimal(counter);
    ++counter;
    return fromSource(source);
}

std::string GUID::fromSource(const std::string& source) {
    const std::string bytes = lowBytesOfUnits(source);
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    static const char* hex = "0123456789ABCDEF";
    std::string id;
    id.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            id += '-';
        }
        id += hex[digest[i] >> 4];
        id += hex[digest[i] & 0x0F];
    }
    return id;
}

} // namespace game
