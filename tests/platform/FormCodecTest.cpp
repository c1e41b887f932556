/*
 * Checks form encoding and decoding against each other: encoded fields must decode to the same
 * list, and loosely written bodies must still give predictable fields.
 */
#include "platform/HttpClient.h"
#include "platform/http/FormDecoding.h"

#include <gtest/gtest.h>

namespace {

TEST(FormCodec, ValuesCannotBreakOutOfTheirField) {
    const platform::FormFields fields = {{"idApp", "A&idApp=EVIL"},
                                         {"event", "x=y z"},
                                         {"sessionId", "%41+"},
                                         {"versionNumber", "caf\xC3\xA9"},
                                         {"empty", ""}};
    // A literal %41+ goes out as %2541%2B, so decoding gives back those four characters and not an
    // A and a space.
    const std::string body = platform::encodeForm(fields);
    EXPECT_EQ(body, "idApp=A%26idApp%3DEVIL&event=x%3Dy+z&sessionId=%2541%2B&versionNumber=caf%C3%A9&empty=");
    EXPECT_EQ(platform::decodeForm(body), fields);
}

// Empty pieces between ampersands are skipped, only the first = splits a pair, and an invalid
// escape stays as text.
TEST(FormCodec, DecodesLooseBodies) {
    const struct {
        const char* body;
        platform::FormFields fields;
    } cases[] = {
        {"", {}},
        {"a", {{"a", ""}}},
        {"a=1&&b=2&", {{"a", "1"}, {"b", "2"}}},
        {"a=%4", {{"a", "%4"}}},
        {"a=%zz%41", {{"a", "%zzA"}}},
        {"a=b=c", {{"a", "b=c"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::decodeForm(c.body), c.fields) << c.body;
    }
}

} // namespace
