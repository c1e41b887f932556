/*
 * Vets a PNG held in memory without decoding a pixel: signature, image header with its checksum,
 * size and format limits, then a walk along the chunks to the end chunk. Reading from disk only
 * loads the whole file and hands it to the same parse. The first check that fails ends the work,
 * leaving its reason in `error` and returning nothing; on success `error` stays as it was.
 */
#include "engine/PngHeader.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

namespace {

constexpr unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// A picture the game can draw: no side past what a GPU texture commonly takes, and no more pixels than a
// 128 MB decode. A few hundred bytes of header could otherwise ask for gigabytes at load.
constexpr std::uint32_t MAX_DIMENSION = 8192;
// Tighter than the side limit alone: 8192 x 8192 passes the side check but is refused here, while
// 8192 x 4096 is just allowed.
constexpr std::uint64_t MAX_PIXELS = std::uint64_t{8192} * 4096;

std::uint32_t bigEndian(const std::string& bytes, std::size_t at) {
    const auto byte = [&](std::size_t i) {
        // Through unsigned char first: where char is signed, 0x89 would otherwise widen to
        // 0xFFFFFF89 and spoil the bytes above it.
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]));
    };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

// The reflected CRC-32 that PNG uses, taken a byte at a time through a table built on the first
// call; the caller must keep `at + size` within `bytes`.
std::uint32_t crc32(const std::string& bytes, std::size_t at, std::size_t size) {
    static const std::array<std::uint32_t, 256> TABLE = [] {
        std::array<std::uint32_t, 256> table{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
            }
            table[n] = c;
        }
        return table;
    }();
    std::uint32_t c = 0xFFFFFFFFU;
    for (std::size_t i = at; i < at + size; ++i) {
        c = TABLE[(c ^ static_cast<unsigned char>(bytes[i])) & 0xFFU] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFU;
}

// The bit depths each colour type allows.
bool validDepth(int colourType, int depth) {
    switch (colourType) {
    case 0: // grey
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: // palette
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2: // RGB
    case 4: // grey and alpha
    case 6: // RGBA
        return depth == 8 || depth == 16;
    default:
        return false;
    }
}

} // namespace

std::optional<PngHeader> PngHeader::parse(const std::string& bytes, std::string& error) {
    if (bytes.size() < sizeof SIGNATURE || std::memcmp(bytes.data(), SIGNATURE, sizeof SIGNATURE) != 0) {
        error = "not a PNG file";
        return std::nullopt;
    }
    // Signature, then IHDR: length 13, type, 13 bytes, CRC.
    constexpr std::size_t IHDR_AT = sizeof SIGNATURE;
    // The size is tested first, so that the header reads below, up to the CRC's last byte at
    // offset 32, stay inside the string.
    if (bytes.size() < IHDR_AT + 25 || bigEndian(bytes, IHDR_AT) != 13 ||
        bytes.compare(IHDR_AT + 4, 4, "IHDR") != 0) {
        error = "no image header";
        return std::nullopt;
    }
    // The checksum covers type and data, 4 + 13 = 17 bytes, but not the length before them.
    if (crc32(bytes, IHDR_AT + 4, 17) != bigEndian(bytes, IHDR_AT + 21)) {
        error = "image header damaged (CRC)";
        return std::nullopt;
    }
    const std::uint32_t width = bigEndian(bytes, IHDR_AT + 8);
    const std::uint32_t height = bigEndian(bytes, IHDR_AT + 12);
    PngHeader header;
    header.bitDepth = static_cast<unsigned char>(bytes[IHDR_AT + 16]);
    header.colourType = static_cast<unsigned char>(bytes[IHDR_AT + 17]);
    const int compression = static_cast<unsigned char>(bytes[IHDR_AT + 18]);
    const int filter = static_cast<unsigned char>(bytes[IHDR_AT + 19]);
    const int interlace = static_cast<unsigned char>(bytes[IHDR_AT + 20]);
    // Checked while still unsigned: a width of 0x80000000 is refused as too large instead of
    // turning negative in the int field.
    if (width == 0 || height == 0 || width > MAX_DIMENSION || height > MAX_DIMENSION ||
        std::uint64_t{width} * height > MAX_PIXELS) {
        error = "bad image size " + std::to_string(width) + "x" + std::to_string(height);
        return std::nullopt;
    }
    if (!validDepth(header.colourType, header.bitDepth) || compression != 0 || filter != 0 || interlace > 1) {
        error = "bad image format";
        return std::nullopt;
    }
    header.width = static_cast<int>(width);
    header.height = static_cast<int>(height);

    // The chunks must follow one another to the end chunk, with at least one of pixel data.
    bool pixels = false;
    for (std::size_t at = IHDR_AT + 25;;) {
        // A chunk needs 12 bytes for length, type and CRC. `at` never passes the end, so the
        // subtraction cannot wrap.
        if (bytes.size() - at < 12) {
            error = "cut short";
            return std::nullopt;
        }
        const std::uint32_t length = bigEndian(bytes, at);
        // Compared by subtraction, since adding 12 to a length near 0xFFFFFFFF could wrap where
        // size_t has 32 bits.
        if (length > bytes.size() - at - 12) {
            error = "cut short";
            return std::nullopt;
        }
        const std::string_view type(bytes.data() + at + 4, 4);
        if (type == "IDAT") {
            pixels = true;
        } else if (type == "IEND") {
            if (!pixels) {
                error = "no pixel data";
                return std::nullopt;
            }
            return header;
        }
        at += 12 + static_cast<std::size_t>(length);
    }
}

std::optional<PngHeader> PngHeader::read(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    // On failure file_size returns the largest value of its type, so `ec` is tested before the
    // result sizes the string.
    if (ec || !in) {
        error = "cannot read the file";
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        error = "cannot read the file";
        return std::nullopt;
    }
    return parse(bytes, error);
}

} // namespace engine
