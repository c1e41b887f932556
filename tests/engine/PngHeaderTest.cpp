#include "engine/PngHeader.h"

#include "RenderFixture.h"

#include <SDL_image.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PngHeaderTest : public RenderFixture {};

// The header gives the size the decoder finds, without decoding.
TEST_F(PngHeaderTest, ReadsTheSizeTheDecoderFinds) {
    const auto file = fixture("tiny.png");
    std::string error;
    const auto header = engine::PngHeader::read(file, error);
    ASSERT_TRUE(header) << error;
    SDL_Surface* decoded = IMG_Load(file.c_str());
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(header->width, decoded->w);
    EXPECT_EQ(header->height, decoded->h);
    SDL_FreeSurface(decoded);

    EXPECT_FALSE(engine::PngHeader::read(file.parent_path() / "nothing-here.png", error));
    EXPECT_EQ(error, "cannot read the file");
}

// A file that is not a PNG, or one cut short or damaged anywhere the chunks can tell, is refused with the
// reason; the start-up check then names it as a broken asset.
TEST_F(PngHeaderTest, RefusesWhatIsNotAWholePng) {
    const std::string whole = bytesOf(fixture("tiny.png"));
    ASSERT_GT(whole.size(), 60U);
    struct Case {
        const char* what;
        std::string bytes;
        const char* error;
    };
    std::string damagedHeader = whole;
    damagedHeader[18] ^= 0x01; // a bit of the width
    std::string endless = whole;
    endless.replace(33, 4, "\x7F\xFF\xFF\xFF", 4); // the first chunk after the header claims 2 GB
    const Case cases[] = {
        {"empty", "", "not a PNG file"},
        {"text", "garbage, and not what the name says\n", "not a PNG file"},
        {"signature only", whole.substr(0, 8), "no image header"},
        {"cut in the header", whole.substr(0, 20), "no image header"},
        {"damaged header", damagedHeader, "image header damaged (CRC)"},
        {"cut in the pixels", whole.substr(0, whole.size() / 2 + 20), "cut short"},
        {"no end chunk", whole.substr(0, whole.size() - 12), "cut short"},
        {"a chunk longer than the file", endless, "cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(engine::PngHeader::parse(c.bytes, error));
        EXPECT_EQ(error, c.error);
    }
}

} // namespace
