#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace game {

// Painting into a picture's own 0xAARRGGBB pixels before it becomes a texture: shapes given by their signed
// distance (negative inside), their edges smoothed over one pixel, each mixed into what lies under it while
// that pixel keeps its alpha. Used where a plate carries its marks in its pixels, so that it is still one
// picture drawn once a frame.
class PixelCanvas {
public:
    PixelCanvas(std::vector<std::uint32_t>& pixels, int width);

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }

    // Mixes `rgb` by `amount` (0..1) into every pixel whose centre lies inside the shape, within the box
    // [x0, x1) x [y0, y1); pixels on the edge get their share. The distance must be a true one (no shorter
    // than the way to the shape): the painting passes over what lies farther away than that.
    void fill(double x0, double y0, double x1, double y1,
              const std::function<double(double, double)>& distance, std::uint32_t rgb, double amount);
    // Mixes `rgb` into every pixel within `radius` of (x, y), by `peak` at the middle and falling off
    // smoothly, as (1 - d^2)^2 of the distance's share d, to nothing at the reach; only within the box
    // [x0, x1) x [y0, y1).
    void glow(double x, double y, double radius, std::uint32_t rgb, double peak, double x0, double y0,
              double x1, double y1);
    // Mixes `rgb` into rows [from, to), inset from both sides.
    void tintRows(int inset, int from, int to, std::uint32_t rgb, double amount);

private:
    void mixInto(std::uint32_t& pixel, std::uint32_t rgb, double amount) const;

    std::vector<std::uint32_t>& pixels_;
    int width_;
    int height_;
};

// Signed distances, negative inside, beside RoundedPlate::boxDistance.
[[nodiscard]] double circleDistance(double x, double y, double centreX, double centreY, double radius);
// A closed polygon, its corners as x0, y0, x1, y1, ... in order.
[[nodiscard]] double polygonDistance(double x, double y, const std::vector<double>& corners);

} // namespace game
