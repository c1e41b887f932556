/*
 * Draws a solid rectangle from its local origin, with one local size serving its bounds, its hit
 * test and its drawing.
 */
#include "engine/Quad.h"

#include "engine/Renderer.h"

namespace engine {

Quad::Quad(double width, double height, std::uint32_t color)
    : localWidth_(width), localHeight_(height), color_(color) {
    setKind(DisplayKind::QUAD);
}

Quad::~Quad() = default;

void Quad::setLocalSize(double width, double height) {
    localWidth_ = width;
    localHeight_ = height;
}

Rectangle Quad::getBounds(const DisplayObject* targetSpace) const {
    return transformedBounds({0.0, 0.0, localWidth_, localHeight_}, targetSpace);
}

DisplayObject* Quad::hitTest(const Point& localPoint) {
    if (!visible() || !touchable()) {
        return nullptr;
    }
    return Rectangle{0.0, 0.0, localWidth_, localHeight_}.contains(localPoint) ? this : nullptr;
}

// Multiplies the alpha handed down by its own, so a half inside a half draws at 0.25.
void Quad::render(Renderer& renderer, double parentAlpha) {
    renderer.drawQuad(localWidth_, localHeight_, color_, parentAlpha * alpha());
}

} // namespace engine
