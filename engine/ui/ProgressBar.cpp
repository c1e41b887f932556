/*
 * Draws a bar as three rounded shapes laid over each other: border, track, then fill. The range
 * and value are stored as given, and ratio() limits the result each time it is asked. Size changes
 * show in the next render, as nothing drawn is cached.
 */
#include "engine/ui/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/Renderer.h"

namespace engine {

ProgressBar::ProgressBar(double width, double height, double minimum, double maximum)
    : barWidth_(width), barHeight_(height), minimum_(minimum), maximum_(maximum), value_(minimum),
      look_(Theme::progressBar()) {}

ProgressBar::~ProgressBar() = default;

double ProgressBar::ratio() const {
    // An empty or reversed range cannot be divided by, so the bar is full once the value reaches
    // the maximum and empty below it.
    if (maximum_ <= minimum_) {
        return value_ >= maximum_ ? 1.0 : 0.0;
    }
    return std::clamp((value_ - minimum_) / (maximum_ - minimum_), 0.0, 1.0);
}

void ProgressBar::setSize(double width, double height) {
    barWidth_ = width;
    barHeight_ = height;
}

Rectangle ProgressBar::getBounds(const DisplayObject* targetSpace) const {
    return transformedBounds({0.0, 0.0, barWidth_, barHeight_}, targetSpace);
}

// Tests the whole rectangle, so the corners cut away by rounding still take a touch.
DisplayObject* ProgressBar::hitTest(const Point& localPoint) {
    if (!visible() || !touchable()) {
        return nullptr;
    }
    return Rectangle{0.0, 0.0, barWidth_, barHeight_}.contains(localPoint) ? this : nullptr;
}

void ProgressBar::drawRoundedBar(Renderer& renderer, double x, double y, double width, double height,
                                 double radius, std::uint32_t color, double alpha) {
    if (width <= 0.0 || height <= 0.0) {
        return;
    }
    // A radius above half the shorter side would make opposite corners run into each other.
    radius = std::min({radius, width / 2.0, height / 2.0});
    const int rows = static_cast<int>(std::ceil(radius));
    // The rounded ends are drawn one pixel row at a time, inset along the corner's circle.
    auto strip = [&](double top, double h, double inset) {
        Matrix m;
        m.tx = x + inset;
        m.ty = top;
        renderer.pushState(m, BlendMode::AUTO);
        renderer.drawQuad(width - 2.0 * inset, h, color, alpha);
        renderer.popState();
    };
    for (int i = 0; i < rows; ++i) {
        // Measured from the middle of the row: with radius 4, row 0 has dy 3.5 and an inset of
        // about 2.06, row 3 has dy 0.5 and about 0.03.
        const double dy = radius - (i + 0.5);
        const double inset = radius - std::sqrt(std::max(0.0, radius * radius - dy * dy));
        strip(y + i, 1.0, inset);
        strip(y + height - i - 1.0, 1.0, inset);
    }
    strip(y + rows, height - 2.0 * rows, 0.0);
}

void ProgressBar::render(Renderer& renderer, double parentAlpha) {
    const double alpha = parentAlpha * this->alpha();
    const double border = look_.borderWidth;
    drawRoundedBar(renderer, 0.0, 0.0, barWidth_, barHeight_, look_.cornerRadius, look_.borderColor, alpha);
    const double innerW = barWidth_ - 2.0 * border;
    const double innerH = barHeight_ - 2.0 * border;
    const double innerRadius = std::max(0.0, look_.cornerRadius - border);
    drawRoundedBar(renderer, border, border, innerW, innerH, innerRadius, look_.trackColor, alpha);
    // At the default size and look, a ratio of 0.25 fills 36.5 of the inner 146 units. A ratio of
    // 0 gives zero width, which drawRoundedBar skips.
    drawRoundedBar(renderer, border, border, innerW * ratio(), innerH, innerRadius, look_.fillColor, alpha);
}

} // namespace engine
