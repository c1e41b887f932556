/*
 * Copies text piece by piece into a printable form, keeping whole valid UTF-8 characters and
 * escaping other bytes one at a time until the limit is reached.
 */
#include "platform/EchoText.h"

#include <algorithm>
#include <fmt/format.h>

namespace platform {

namespace {

// Length of the well-formed UTF-8 sequence of a printable character starting at `at`, or 0.
std::size_t printableSequence(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) {
        return static_cast<unsigned char>(text[i]);
    };
    const unsigned char lead = byte(at);
    if (lead >= 0x20 && lead < 0x7F) {
        return 1;
    }
    std::size_t length = 0;
    char32_t code = 0;
    // 0xC0 and 0xC1 could only begin overlong forms of ASCII, and leads above 0xF4 would pass
    // U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // The sequence is cut off by the end of the text.
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            return 0;
        }
        // Each following byte adds six bits: C3 A9 gives 3, then 0xE9.
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    const bool c1Control = code >= 0x80 && code <= 0x9F;
    if (overlong || surrogate || c1Control || code > 0x10FFFF) {
        return 0;
    }
    return length;
}

} // namespace

std::string echoText(std::string_view value, std::size_t limit) {
    std::string out;
    out.reserve(std::min(value.size(), limit) + 32);
    std::size_t at = 0;
    // The limit counts output bytes and is tested before each piece, so an escape or a four-byte
    // character may end up to 3 bytes past it.
    while (at < value.size() && out.size() < limit) {
        const std::size_t length = printableSequence(value, at);
        if (length == 0) {
            out += fmt::format("\\x{:02X}", static_cast<unsigned char>(value[at]));
            // Steps over one byte only, so valid text right after a bad lead byte is kept.
            ++at;
        } else {
            out.append(value.substr(at, length));
            at += length;
        }
    }
    if (at < value.size()) {
        out += fmt::format("... ({} bytes in all)", value.size());
    }
    return out;
}

} // namespace platform
