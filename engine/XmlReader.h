#pragma once

#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace engine {

// Deeper than any file the game reads needs; a hostile file nested far deeper is refused before anything
// walks it.
inline constexpr int MAX_XML_DEPTH = 64;

// Parses `text` into `doc`. Returns an empty string when it parsed and no node lies deeper than
// MAX_XML_DEPTH, and why not otherwise.
[[nodiscard]] std::string readXml(pugi::xml_document& doc, std::string_view text);

} // namespace engine
