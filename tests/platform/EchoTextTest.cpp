/*
 * Checks that echoText returns printable text and well-formed UTF-8 unchanged, writes control and
 * malformed bytes as \xHH, and cuts long values with a note of their full size.
 */
#include "platform/EchoText.h"

#include <gtest/gtest.h>

namespace {

TEST(EchoText, ControlAndMalformedBytesAreEscapedAndLongValuesCut) {
    const struct {
        // A std::string keeps the embedded zero byte that a char pointer would end at.
        std::string value;
        std::string expected;
    } cases[] = {
        {"plain text", "plain text"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8F\xB4", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8F\xB4"},
        {"a\nb\tc\x1b[2J\x7F", "a\\x0Ab\\x09c\\x1B[2J\\x7F"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"\xC3\x28 \xE2\x82 \xC0\xAF \xED\xA0\x80 \xC2\x9B",
         "\\xC3( \\xE2\\x82 \\xC0\\xAF \\xED\\xA0\\x80 \\xC2\\x9B"},
        {std::string(1000, 'x'), std::string(200, 'x') + "... (1000 bytes in all)"},
        {std::string(200, 'x'), std::string(200, 'x')},
    };
    // Exactly 200 bytes come back whole; 1000 keep the first 200 and gain the note.
    for (const auto& c : cases) {
        EXPECT_EQ(platform::echoText(c.value), c.expected);
    }
    // However many bytes need escaping, the echo stays near the limit.
    EXPECT_LT(platform::echoText(std::string(1 << 20, '\x01')).size(), 240u);
}

} // namespace
