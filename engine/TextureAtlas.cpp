#include "engine/TextureAtlas.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include <pugixml.hpp>

namespace engine {

bool TextureAtlas::nameLess(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) {
            return ca < cb;
        }
    }
    if (a.size() != b.size()) {
        return a.size() < b.size();
    }
    return a < b;
}

TextureAtlas::TextureAtlas(std::unique_ptr<Texture> texture, std::string_view xml)
    : texture_(std::move(texture)) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        throw std::runtime_error(std::string("bad texture atlas: ") + parsed.description());
    }
    const pugi::xml_node root = doc.child("TextureAtlas");
    if (!root) {
        throw std::runtime_error("bad texture atlas: no TextureAtlas element");
    }
    // An atlas of a high-resolution set gives its rectangles in its own pixels and says how many of them
    // make one unit.
    const double scale = root.attribute("scale").as_double(1.0);
    if (!(scale > 0.0 && scale <= 16.0)) {
        throw std::runtime_error("bad texture atlas: scale " + std::string(root.attribute("scale").value()));
    }
    texture_->setScale(scale);
    const double imageW = texture_->region().width;
    const double imageH = texture_->region().height;
    for (const pugi::xml_node sub : root.children("SubTexture")) {
        const Rectangle region{sub.attribute("x").as_double(), sub.attribute("y").as_double(),
                               sub.attribute("width").as_double(), sub.attribute("height").as_double()};
        std::optional<Rectangle> frame;
        if (sub.attribute("frameWidth") && sub.attribute("frameHeight")) {
            frame =
                Rectangle{sub.attribute("frameX").as_double(), sub.attribute("frameY").as_double(),
                          sub.attribute("frameWidth").as_double(), sub.attribute("frameHeight").as_double()};
        }
        // The renderer takes regions as whole pixels of the image; one outside it, or a frame that is no
        // number, is a broken atlas rather than something to draw.
        const bool inside = region.x >= 0.0 && region.y >= 0.0 && region.width >= 0.0 &&
                            region.height >= 0.0 && region.x + region.width <= imageW &&
                            region.y + region.height <= imageH;
        const bool finiteFrame = !frame || (std::isfinite(frame->x) && std::isfinite(frame->y) &&
                                            std::isfinite(frame->width) && std::isfinite(frame->height));
        if (!inside || !finiteFrame) {
            throw std::runtime_error(std::string("bad texture atlas: SubTexture \"") +
                                     sub.attribute("name").as_string() + "\" lies outside its image");
        }
        const bool rotated = sub.attribute("rotated").as_bool();
        // Region sizes in the file are as the image lies in the atlas; a rotated entry is stored turned.
        regions_.push_back(
            Texture::fromRegion(*texture_, region, frame, rotated, sub.attribute("name").as_string()));
    }
    std::stable_sort(regions_.begin(), regions_.end(),
                     [](const auto& a, const auto& b) { return nameLess(a->name(), b->name()); });
}

std::unique_ptr<TextureAtlas> TextureAtlas::fromFiles(Renderer& renderer, const std::string& pngPath,
                                                      const std::string& xmlPath) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(xmlPath.c_str());
    if (!parsed) {
        throw std::runtime_error("cannot read texture atlas " + xmlPath + ": " + parsed.description());
    }
    std::string imagePath = pngPath;
    if (imagePath.empty()) {
        const std::filesystem::path folder = std::filesystem::path(xmlPath).parent_path();
        imagePath = (folder / doc.child("TextureAtlas").attribute("imagePath").as_string()).string();
    }
    std::ostringstream xml;
    doc.save(xml);
    return std::make_unique<TextureAtlas>(Texture::fromFile(renderer, imagePath), xml.str());
}

TextureAtlas::~TextureAtlas() {
    regions_.clear();
    texture_.reset();
}

Texture* TextureAtlas::getTexture(std::string_view name) const {
    auto it =
        std::lower_bound(regions_.begin(), regions_.end(), name,
                         [](const auto& region, std::string_view n) { return nameLess(region->name(), n); });
    if (it != regions_.end() && (*it)->name() == name) {
        return it->get();
    }
    return nullptr;
}

std::vector<Texture*> TextureAtlas::getTextures(std::string_view prefix) const {
    std::vector<Texture*> result;
    for (const auto& region : regions_) {
        if (region->name().starts_with(prefix)) {
            result.push_back(region.get());
        }
    }
    return result;
}

std::vector<std::string> TextureAtlas::getNames(std::string_view prefix) const {
    std::vector<std::string> result;
    for (const Texture* texture : getTextures(prefix)) {
        result.push_back(texture->name());
    }
    return result;
}

} // namespace engine
