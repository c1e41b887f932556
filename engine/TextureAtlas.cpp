#include "engine/TextureAtlas.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "engine/XmlReader.h"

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

namespace {

struct Region {
    std::string name;
    Rectangle region;
    std::optional<Rectangle> frame;
    bool rotated = false;
};

struct Regions {
    double scale = 1.0;
    std::vector<Region> list;
};

// Throws std::runtime_error naming what is wrong. The image's size is in its own pixels.
Regions readRegions(std::string_view xml, double imageWidth, double imageHeight) {
    pugi::xml_document doc;
    if (const std::string error = readXml(doc, xml); !error.empty()) {
        throw std::runtime_error("bad texture atlas: " + error);
    }
    const pugi::xml_node root = doc.child("TextureAtlas");
    if (!root) {
        throw std::runtime_error("bad texture atlas: no TextureAtlas element");
    }
    // An atlas of a high-resolution set gives its rectangles in its own pixels and says how many of them
    // make one unit.
    Regions regions;
    regions.scale = root.attribute("scale").as_double(1.0);
    if (!(regions.scale > 0.0 && regions.scale <= 16.0)) {
        throw std::runtime_error("bad texture atlas: scale " + std::string(root.attribute("scale").value()));
    }
    for (const pugi::xml_node sub : root.children("SubTexture")) {
        Region r;
        r.name = sub.attribute("name").as_string();
        r.region = Rectangle{sub.attribute("x").as_double(), sub.attribute("y").as_double(),
                             sub.attribute("width").as_double(), sub.attribute("height").as_double()};
        if (sub.attribute("frameWidth") && sub.attribute("frameHeight")) {
            r.frame =
                Rectangle{sub.attribute("frameX").as_double(), sub.attribute("frameY").as_double(),
                          sub.attribute("frameWidth").as_double(), sub.attribute("frameHeight").as_double()};
        }
        // The renderer takes regions as whole pixels of the image; one outside it, or a frame that is no
        // number, is a broken atlas rather than something to draw.
        const Rectangle& area = r.region;
        const bool inside = area.x >= 0.0 && area.y >= 0.0 && area.width >= 0.0 && area.height >= 0.0 &&
                            area.x + area.width <= imageWidth && area.y + area.height <= imageHeight;
        const bool finiteFrame =
            !r.frame || (std::isfinite(r.frame->x) && std::isfinite(r.frame->y) &&
                         std::isfinite(r.frame->width) && std::isfinite(r.frame->height));
        if (!inside || !finiteFrame) {
            throw std::runtime_error("bad texture atlas: SubTexture \"" + r.name +
                                     "\" lies outside its image");
        }
        r.rotated = sub.attribute("rotated").as_bool();
        regions.list.push_back(std::move(r));
    }
    return regions;
}

} // namespace

TextureAtlas::TextureAtlas(std::unique_ptr<Texture> texture, std::string_view xml)
    : texture_(std::move(texture)) {
    Regions regions = readRegions(xml, texture_->region().width, texture_->region().height);
    texture_->setScale(regions.scale);
    for (Region& r : regions.list) {
        // Region sizes in the file are as the image lies in the atlas; a rotated entry is stored turned.
        regions_.push_back(Texture::fromRegion(*texture_, r.region, r.frame, r.rotated, r.name));
    }
    std::stable_sort(regions_.begin(), regions_.end(),
                     [](const auto& a, const auto& b) { return nameLess(a->name(), b->name()); });
}

std::string TextureAtlas::check(std::string_view xml, int imageWidth, int imageHeight) {
    try {
        (void)readRegions(xml, imageWidth, imageHeight);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return {};
}

std::string TextureAtlas::imagePath(std::string_view xml) {
    pugi::xml_document doc;
    if (!readXml(doc, xml).empty()) {
        return {};
    }
    return doc.child("TextureAtlas").attribute("imagePath").as_string();
}

std::unique_ptr<TextureAtlas> TextureAtlas::fromFiles(Renderer& renderer, const std::string& pngPath,
                                                      const std::string& xmlPath) {
    // The file's own text goes to the reader: printing a parsed document back out would cost as much as
    // its nesting is deep, for every line.
    std::ifstream in(xmlPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        throw std::runtime_error("cannot read texture atlas " + xmlPath);
    }
    const std::string xml = text.str();
    std::string image = pngPath;
    if (image.empty()) {
        image = (std::filesystem::path(xmlPath).parent_path() / imagePath(xml)).string();
    }
    return std::make_unique<TextureAtlas>(Texture::fromFile(renderer, image), xml);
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

bool TextureAtlas::adopt(TextureAtlas&& other) {
    std::vector<const Texture*> namesakes;
    namesakes.reserve(regions_.size());
    for (const auto& region : regions_) {
        const Texture* namesake = other.getTexture(region->name());
        if (namesake == nullptr) {
            return false;
        }
        namesakes.push_back(namesake);
    }
    for (std::size_t i = 0; i < regions_.size(); ++i) {
        regions_[i]->rebind(*namesakes[i]);
    }
    texture_ = std::move(other.texture_);
    other.regions_.clear();
    return true;
}

} // namespace engine
