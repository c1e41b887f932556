/*
 * Paints marks into a borrowed pixel buffer in place, so the vector must outlive the canvas and
 * keep its size. Callers hand fill a distance function, such as those at the end, and
 * RoundedPlate::coverage turns its result into each pixel's share; glow works out its own
 * fall-off, and tintRows changes whole rows evenly. All three change colour through mixInto, so
 * later marks lie over earlier ones.
 */
#include "game/ui/PixelPaint.h"

#include "game/ui/RoundedPlate.h"

#include <algorithm>
#include <cmath>

namespace game {

// The height is derived from the clamped width_, which is declared before it and so is ready to
// divide by. A partial last row is left out: 10 pixels at width 4 make 2 rows.
PixelCanvas::PixelCanvas(std::vector<std::uint32_t>& pixels, int width)
    : pixels_(pixels), width_(std::max(width, 1)), height_(static_cast<int>(pixels.size()) / width_) {}

void PixelCanvas::mixInto(std::uint32_t& pixel, std::uint32_t rgb, double amount) const {
    pixel = (pixel & 0xFF000000U) | RoundedPlate::mix(pixel & 0xFFFFFFU, rgb, amount);
}

void PixelCanvas::fill(double x0, double y0, double x1, double y1,
                       const std::function<double(double, double)>& distance, std::uint32_t rgb,
                       double amount) {
    const int fromX = std::max(static_cast<int>(std::floor(x0)), 0);
    const int toX = std::min(static_cast<int>(std::ceil(x1)), width_);
    const int fromY = std::max(static_cast<int>(std::floor(y0)), 0);
    const int toY = std::min(static_cast<int>(std::ceil(y1)), height_);
    for (int y = fromY; y < toY; ++y) {
        for (int x = fromX; x < toX;) {
            const double d = distance(x + 0.5, y + 0.5);
            // With d = 3.2 the step is 2, and the pixel landed on is still at least 1.2 away,
            // where coverage is 0. The limit of 1.5 keeps the step at 1 or more, so the loop
            // always advances.
            if (d >= 1.5) {
                // The distance is true: no pixel nearer than d - 0.5 can be inside, so those are passed over.
                x += static_cast<int>(d - 0.5);
                continue;
            }
            const double inside = RoundedPlate::coverage(d);
            if (inside > 0) {
                mixInto(pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                static_cast<std::size_t>(x)],
                        rgb, amount * inside);
            }
            ++x;
        }
    }
}

void PixelCanvas::glow(double x, double y, double radius, std::uint32_t rgb, double peak, double x0,
                       double y0, double x1, double y1) {
    // Also keeps the division by radius below from meeting zero.
    if (radius <= 0) {
        return;
    }
    const int fromX =
        std::max({0, static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(x - radius))});
    const int toX =
        std::min({width_, static_cast<int>(std::ceil(x1)), static_cast<int>(std::ceil(x + radius))});
    const int fromY =
        std::max({0, static_cast<int>(std::floor(y0)), static_cast<int>(std::floor(y - radius))});
    const int toY =
        std::min({height_, static_cast<int>(std::ceil(y1)), static_cast<int>(std::ceil(y + radius))});
    for (int row = fromY; row < toY; ++row) {
        for (int column = fromX; column < toX; ++column) {
            const double d = std::hypot(column + 0.5 - x, row + 0.5 - y) / radius;
            if (d >= 1) {
                continue;
            }
            // Half way out, d = 0.5 gives 0.75 * 0.75 = 0.5625 of the peak.
            const double fall = (1 - d * d) * (1 - d * d);
            mixInto(pixels_[static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) +
                            static_cast<std::size_t>(column)],
                    rgb, peak * fall);
        }
    }
}

void PixelCanvas::tintRows(int inset, int from, int to, std::uint32_t rgb, double amount) {
    // Most of a row is one colour: each colour met is mixed once and its result kept for the next pixels.
    std::uint32_t lastIn = 0;
    std::uint32_t lastOut = 0;
    // Needed because 0 is a possible pixel value: without it a first pixel of 0 would match lastIn
    // and skip its mixing.
    bool any = false;
    for (int y = std::max(from, 0); y < std::min(to, height_); ++y) {
        for (int x = inset; x < width_ - inset; ++x) {
            std::uint32_t& pixel = pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                           static_cast<std::size_t>(x)];
            if (!any || pixel != lastIn) {
                lastIn = pixel;
                mixInto(pixel, rgb, amount);
                lastOut = pixel;
                any = true;
            } else {
                pixel = lastOut;
            }
        }
    }
}

double circleDistance(double x, double y, double centreX, double centreY, double radius) {
    return std::sqrt((x - centreX) * (x - centreX) + (y - centreY) * (y - centreY)) - radius;
}

double polygonDistance(double x, double y, const std::vector<double>& corners) {
    const std::size_t n = corners.size() / 2;
    // Fewer than three corners enclose nothing. The huge distance makes fill step past the whole
    // row at once, and it still fits an int.
    if (n < 3) {
        return 1e9;
    }
    // Squared, until the end.
    double nearest = 1e18;
    bool inside = false;
    // j trails i by one and starts at the last corner, so the closing edge is measured too.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const double ax = corners[2 * i];
        const double ay = corners[2 * i + 1];
        const double ex = corners[2 * j] - ax;
        const double ey = corners[2 * j + 1] - ay;
        const double wx = x - ax;
        const double wy = y - ay;
        // The nearest point of this edge.
        const double t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0, 1.0);
        const double dx = wx - ex * t;
        const double dy = wy - ey * t;
        nearest = std::min(nearest, dx * dx + dy * dy);
        // An edge crossing the point's row to its right turns inside to outside and back.
        const double by = corners[2 * j + 1];
        // One strict and one non-strict end would count the same: a corner exactly on the row
        // belongs to one side only, so two edges meeting there are not both miscounted. The first
        // test also rules out level edges, whose ey of 0 would be divided by.
        if ((ay > y) != (by > y) && x < ax + ex * (y - ay) / ey) {
            inside = !inside;
        }
    }
    return inside ? -std::sqrt(nearest) : std::sqrt(nearest);
}

} // namespace game
