/*
 * Draws a texture over the quad's local size, which is taken from the texture at construction and
 * later only on readjustSize.
 */
#include "engine/Image.h"

#include "engine/Renderer.h"
#include "engine/Texture.h"

namespace engine {

// A null texture gives a 0 x 0 quad, which setTexture leaves at that size.
Image::Image(Texture* texture)
    : Quad(texture != nullptr ? texture->width() : 0.0, texture != nullptr ? texture->height() : 0.0),
      texture_(texture) {
    setKind(DisplayKind::IMAGE);
}

Image::~Image() = default;

void Image::setTexture(Texture* texture) {
    if (texture != texture_) {
        texture_ = texture;
        treeChanged();
    }
}

// Unlike setTexture, does not report a tree change.
void Image::showFrameTexture(Texture* texture) {
    texture_ = texture;
}

void Image::readjustSize() {
    if (texture_ != nullptr) {
        setLocalSize(texture_->width(), texture_->height());
    }
}

void Image::render(Renderer& renderer, double parentAlpha) {
    if (texture_ != nullptr) {
        renderer.drawTexture(*texture_, localWidth(), localHeight(), color(), parentAlpha * alpha());
    }
}

} // namespace engine
