#pragma once

#include <cstdint>

#include "engine/DisplayObject.h"

namespace engine {

// A filled rectangle of a local size and a colour 0xRRGGBB.
class Quad : public DisplayObject {
public:
    Quad(double width, double height, std::uint32_t color = 0xFFFFFF);
    ~Quad() override;

    // The unscaled local size; width() and height() give it in the parent's space.
    [[nodiscard]] double localWidth() const { return localWidth_; }
    [[nodiscard]] double localHeight() const { return localHeight_; }
    void setLocalSize(double width, double height);
    [[nodiscard]] std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t color) { color_ = color; }

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(const Point& localPoint) override;
    void render(Renderer& renderer, double parentAlpha) override;

private:
    double localWidth_;
    double localHeight_;
    std::uint32_t color_;
};

} // namespace engine
