#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Texture.h"

namespace engine {

class Renderer;

// Named regions of one texture, read from the XML form
//   <TextureAtlas imagePath="x.png" [scale="2"]>
//     <SubTexture name="a" x y width height [frameX frameY frameWidth frameHeight] [rotated="true"]/>
//   </TextureAtlas>
// Rectangles are in the image's pixels; `scale` (default 1) is how many of them make one unit of size.
// Lookups by prefix answer in case-insensitive name order (so animation frames come in order).
class TextureAtlas {
public:
    // Throws std::runtime_error when the XML cannot be parsed or a region lies outside the image.
    TextureAtlas(std::unique_ptr<Texture> texture, std::string_view xml);
    // An empty pngPath takes the atlas's imagePath, relative to the XML file's folder.
    static std::unique_ptr<TextureAtlas> fromFiles(Renderer& renderer, const std::string& pngPath,
                                                   const std::string& xmlPath);
    ~TextureAtlas();

    // Empty when `xml` reads as an atlas whose every region lies inside an image of the given size; why not
    // otherwise. Lets start-up refuse a broken atlas before anything is drawn from it.
    [[nodiscard]] static std::string check(std::string_view xml, int imageWidth, int imageHeight);
    // The atlas's imagePath attribute; empty when there is none or the XML does not read.
    [[nodiscard]] static std::string imagePath(std::string_view xml);

    // Null when absent.
    [[nodiscard]] Texture* getTexture(std::string_view name) const;
    [[nodiscard]] std::vector<Texture*> getTextures(std::string_view prefix = {}) const;
    [[nodiscard]] std::vector<std::string> getNames(std::string_view prefix = {}) const;
    [[nodiscard]] Texture& texture() const { return *texture_; }
    // Takes the image of `other`, the same atlas in another art set: every region here then shows its
    // namesake there, the Texture objects staying the same, so that whatever shows them needs no change.
    // Returns false, changing nothing, when `other` lacks one of the names.
    bool adopt(TextureAtlas&& other);

    // Case-insensitive order, ties broken case-sensitively.
    static bool nameLess(std::string_view a, std::string_view b);

private:
    std::unique_ptr<Texture> texture_;
    // Sorted by nameLess.
    std::vector<std::unique_ptr<Texture>> regions_;
};

} // namespace engine
