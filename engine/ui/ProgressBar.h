#pragma once

#include <memory>

#include "engine/DisplayObject.h"
#include "engine/ui/Theme.h"

namespace engine {

class Texture;

// A horizontal bar filled in proportion to value between minimum and maximum; values outside show an
// empty or a full bar. Takes its look from the theme current when it is made.
class ProgressBar : public DisplayObject {
public:
    ProgressBar(double width = 150.0, double height = 20.0, double minimum = 0.0, double maximum = 100.0);
    ~ProgressBar() override;

    [[nodiscard]] double minimum() const { return minimum_; }
    void setMinimum(double minimum) { minimum_ = minimum; }
    [[nodiscard]] double maximum() const { return maximum_; }
    void setMaximum(double maximum) { maximum_ = maximum; }
    [[nodiscard]] double value() const { return value_; }
    void setValue(double value) { value_ = value; }
    // The filled share in [0, 1].
    [[nodiscard]] double ratio() const;
    [[nodiscard]] double barWidth() const { return barWidth_; }
    [[nodiscard]] double barHeight() const { return barHeight_; }
    void setSize(double width, double height);
    [[nodiscard]] const Theme::ProgressBarLook& look() const { return look_; }

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(const Point& localPoint) override;
    void render(Renderer& renderer, double parentAlpha) override;

private:
    void drawRoundedBar(Renderer& renderer, double x, double y, double width, double height, double radius,
                        std::uint32_t color, double alpha);

    double barWidth_;
    double barHeight_;
    double minimum_;
    double maximum_;
    double value_ = 0.0;
    Theme::ProgressBarLook look_;
};

} // namespace engine
