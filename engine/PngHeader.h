#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// What a PNG file says about itself without decoding its pixels: the image header (size, bit depth, colour
// type), checked against the format's rules, and a chunk chain that reaches the end chunk within the file.
// A file cut short, or one that is not a PNG at all, fails here; pixels that do not inflate are found only
// when the picture is decoded.
struct PngHeader {
    int width = 0;
    int height = 0;
    int bitDepth = 0;
    int colourType = 0;

    // The header, or nothing with `error` saying what is wrong.
    static std::optional<PngHeader> read(const std::filesystem::path& file, std::string& error);
    static std::optional<PngHeader> parse(const std::string& bytes, std::string& error);
};

} // namespace engine
