#include "engine/TextureAtlas.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/XmlReader.h"

namespace engine {

namespace {

// ASCII's own folding, whatever the locale: names are looked up while the game runs, where a call into the
// C library for every letter costs more than the rest of the search.
int folded(char c) {
    const int u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? u - 'A' + 'a' : u;
}

} // namespace

bool TextureAtlas::nameLess(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int ca = folded(a[i]);
        const int cb = folded(b[i]);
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

struct FreeSurface {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, FreeSurface>;

// The atlas's scale attribute, 1 when it has none or the XML does not read.
double atlasScale(std::string_view xml) {
    pugi::xml_document doc;
    if (!readXml(doc, xml).empty()) {
        return 1.0;
    }
    return doc.child("TextureAtlas").attribute("scale").as_double(1.0);
}

struct Resized {
    Surface sheet;
    std::string xml;
};

// The atlas's image at `drawScale` pixels per unit and the description of it. Each region is resized on
// its own into whole pixels where its scaled place begins (the regions' padding keeps them apart), so that
// no filtering reaches into a neighbour; its frame keeps its size in units exactly, so that layout and
// collision boxes stay as they were.
Resized resizeAtlas(const std::string& png, std::string_view xml, double drawScale) {
    const Surface loaded(IMG_Load(png.c_str()));
    if (!loaded) {
        throw std::runtime_error("cannot load image " + png + ": " + IMG_GetError());
    }
    const Surface source(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!source) {
        throw std::runtime_error("cannot convert image " + png + ": " + SDL_GetError());
    }
    const Regions regions = readRegions(xml, source->w, source->h);
    const double f = drawScale / regions.scale;
    const int sheetW = std::max(1, static_cast<int>(std::ceil(source->w * f)));
    const int sheetH = std::max(1, static_cast<int>(std::ceil(source->h * f)));
    Resized out{Surface(SDL_CreateRGBSurfaceWithFormat(0, sheetW, sheetH, 32, SDL_PIXELFORMAT_ARGB8888)), {}};
    if (!out.sheet) {
        throw std::runtime_error("cannot resize image " + png + ": " + SDL_GetError());
    }
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("TextureAtlas");
    root.append_attribute("scale").set_value(drawScale);
    for (const Region& r : regions.list) {
        const int x = std::min(sheetW - 1, static_cast<int>(std::floor(r.region.x * f)));
        const int y = std::min(sheetH - 1, static_cast<int>(std::floor(r.region.y * f)));
        const int w = std::min(sheetW - x, std::max(1, static_cast<int>(std::lround(r.region.width * f))));
        const int h = std::min(sheetH - y, std::max(1, static_cast<int>(std::lround(r.region.height * f))));
        SDL_Rect from{static_cast<int>(r.region.x), static_cast<int>(r.region.y),
                      static_cast<int>(r.region.width), static_cast<int>(r.region.height)};
        SDL_Rect to{x, y, w, h};
        if (from.w > 0 && from.h > 0 &&
            SDL_SoftStretchLinear(source.get(), &from, out.sheet.get(), &to) != 0) {
            throw std::runtime_error("cannot resize image " + png + ": " + SDL_GetError());
        }
        const Rectangle frame =
            r.frame ? Rectangle{r.frame->x * f, r.frame->y * f, r.frame->width * f, r.frame->height * f}
                    : Rectangle{0.0, 0.0, (r.rotated ? r.region.height : r.region.width) * f,
                                (r.rotated ? r.region.width : r.region.height) * f};
        pugi::xml_node sub = root.append_child("SubTexture");
        sub.append_attribute("name").set_value(r.name.c_str());
        sub.append_attribute("x").set_value(x);
        sub.append_attribute("y").set_value(y);
        sub.append_attribute("width").set_value(from.w > 0 ? w : 0);
        sub.append_attribute("height").set_value(from.h > 0 ? h : 0);
        sub.append_attribute("frameX").set_value(frame.x);
        sub.append_attribute("frameY").set_value(frame.y);
        sub.append_attribute("frameWidth").set_value(frame.width);
        sub.append_attribute("frameHeight").set_value(frame.height);
        if (r.rotated) {
            sub.append_attribute("rotated").set_value(true);
        }
    }
    std::ostringstream text;
    doc.save(text);
    out.xml = text.str();
    return out;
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
                                                      const std::string& xmlPath, double drawScale) {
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
    if (drawScale > 0.0 && std::abs(drawScale / atlasScale(xml) - 1.0) > 0.001) {
        Resized resized = resizeAtlas(image, xml, drawScale);
        SDL_Surface* first = resized.sheet.release();
        // The first sheet is the one just made; after a device reset the file is resized again.
        auto texture = Texture::fromMade(
            renderer,
            [first, image, xml, drawScale]() mutable {
                SDL_Surface* made =
                    first != nullptr ? first : resizeAtlas(image, xml, drawScale).sheet.release();
                first = nullptr;
                return made;
            },
            image);
        return std::make_unique<TextureAtlas>(std::move(texture), resized.xml);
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
