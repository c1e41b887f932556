#include "game/ui/RoundedPlate.h"

#include "engine/Renderer.h"
#include "engine/Texture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace game {

namespace {

constexpr std::uint32_t OUTLINE = 0x1D2640;
constexpr std::uint32_t RIM = 0xFFFFFF;
// The fill runs from a lighter navy at the top to the outline's navy at the bottom, one soft shade.
constexpr std::uint32_t FILL_TOP = 0x34477A;
constexpr std::uint32_t FILL_BOTTOM = 0x222E55;

double channel(std::uint32_t rgb, int shift) {
    return static_cast<double>((rgb >> shift) & 0xFF);
}

} // namespace

double RoundedPlate::coverage(double signedDistance) {
    return std::clamp(0.5 - signedDistance, 0.0, 1.0);
}

std::uint32_t RoundedPlate::mix(std::uint32_t from, std::uint32_t to, double t) {
    std::uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        const double v = channel(from, shift) + (channel(to, shift) - channel(from, shift)) * t;
        out |= static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 255.0))) << shift;
    }
    return out;
}

double RoundedPlate::boxDistance(double x, double y, double width, double height, double radius) {
    const double qx = std::abs(x - width / 2) - (width / 2 - radius);
    const double qy = std::abs(y - height / 2) - (height / 2 - radius);
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - radius;
}

std::unique_ptr<engine::Texture> RoundedPlate::texture(engine::Renderer& renderer, int width, int height,
                                                       double radius, double border, double fillAlpha) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    return engine::Texture::fromPixels(
        renderer, width, height, [=] { return pixels(width, height, radius, border, fillAlpha); }, "plate");
}

std::vector<std::uint32_t> RoundedPlate::pixels(int width, int height, double radius, double border,
                                                double fillAlpha, const RowFill& rowFill) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    radius = std::clamp(radius, 0.0, std::min(width, height) / 2.0);
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const auto pixel = [&](int x, int y, std::uint32_t fill) {
        const double d = boxDistance(x + 0.5, y + 0.5, width, height, radius);
        const double shape = coverage(d);
        const double inRim = coverage(d + border);
        const double inFill = coverage(d + 2 * border);
        const std::uint32_t rgb = mix(mix(OUTLINE, RIM, inRim), fill, inFill);
        // The outline and the rim are solid; the fill as opaque as asked.
        const double alpha = shape * (1 - inFill * (1 - fillAlpha));
        return static_cast<std::uint32_t>(std::lround(alpha * 255)) << 24 | rgb;
    };
    // Between the corners every pixel of a row is the same (the edge there is level and the sides are more
    // than the border's width away), so only the corner columns are worked out one by one: a panel as wide
    // as the screen costs a few thousand pixels, not a million.
    const bool levelMiddle = radius >= 2 * border + 1;
    const int middleFrom = levelMiddle ? static_cast<int>(std::ceil(radius)) + 1 : width;
    const int middleTo = levelMiddle ? width - middleFrom : width;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t shade = mix(FILL_TOP, FILL_BOTTOM, height > 1 ? y / (height - 1.0) : 0.0);
        const std::uint32_t fill = rowFill ? rowFill(y, shade) : shade;
        std::uint32_t* row = argb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x) {
            if (x == middleFrom && middleFrom < middleTo) {
                std::fill(row + middleFrom, row + middleTo, pixel(width / 2, y, fill));
                x = middleTo - 1;
                continue;
            }
            row[x] = pixel(x, y, fill);
        }
    }
    return argb;
}

Plate::Plate(engine::Renderer& renderer, double width, double height, double density, double designScale,
             double fillAlpha)
    : detail::OwnedTexture{RoundedPlate::texture(renderer, static_cast<int>(std::lround(width * density)),
                                                 static_cast<int>(std::lround(height * density)),
                                                 RoundedPlate::RADIUS * designScale * density,
                                                 RoundedPlate::BORDER * designScale * density, fillAlpha)},
      engine::Image(detail::OwnedTexture::texture.get()) {
    setScale(1 / density);
}

Plate::~Plate() = default;

} // namespace game
