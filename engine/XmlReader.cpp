/*
 * Parses XML text with pugixml, then measures the finished tree's nesting before handing it to the
 * caller.
 */
#include "engine/XmlReader.h"

namespace engine {

namespace {

// Walks the tree without recursion, so the walk itself cannot run out of stack.
bool withinDepth(const pugi::xml_document& doc) {
    // Top-level nodes are at depth 1, so depth 64 passes and 65 fails. Text inside an element is a
    // node too and adds a level.
    int depth = 1;
    pugi::xml_node node = doc.first_child();
    while (node) {
        if (depth > MAX_XML_DEPTH) {
            return false;
        }
        if (const pugi::xml_node child = node.first_child()) {
            node = child;
            ++depth;
            continue;
        }
        // Climbs to the nearest ancestor with a next sibling; stepping above the document node
        // gives a null node, which ends the walk.
        while (node && !node.next_sibling()) {
            node = node.parent();
            --depth;
        }
        if (node) {
            node = node.next_sibling();
        }
    }
    return true;
}

} // namespace

std::string readXml(pugi::xml_document& doc, std::string_view text) {
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        return parsed.description();
    }
    if (!withinDepth(doc)) {
        doc.reset();
        return "nested deeper than " + std::to_string(MAX_XML_DEPTH) + " levels";
    }
    return {};
}

} // namespace engine
