#pragma once

#include "engine/Image.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Renderer;
class Texture;
} // namespace engine

namespace game {

// The panels' plate: a rounded navy rectangle, opaque so that nothing behind competes with its text, with
// the art's navy outline outside and a thin white rim inside it, its edges smoothed. It is always drawn into
// a texture of the size it is shown at, in device pixels, so its corners never stair-step; its solid middle
// is then copied to the screen rather than blended, and whatever lies under it need not be drawn there.
struct RoundedPlate {
    // In reference pixels (the 960x540 design).
    static constexpr double RADIUS = 14;
    static constexpr double BORDER = 2;
    // The fill's opacity. Solid: a fill that let a trace of the sky through would be blended pixel by pixel,
    // which at 2560x1440 costs a game-over card several milliseconds a frame.
    static constexpr double FILL_ALPHA = 1.0;

    // A plate of the given size in pixels; radius and border in pixels too. The border is the white rim; the
    // navy outline outside it is as wide again.
    [[nodiscard]] static std::unique_ptr<engine::Texture> texture(engine::Renderer& renderer, int width,
                                                                  int height, double radius = RADIUS,
                                                                  double border = BORDER,
                                                                  double fillAlpha = FILL_ALPHA);
    // What fills row y inside the rim, given the plate's own shade there: a card's bands change it.
    using RowFill = std::function<std::uint32_t(int y, std::uint32_t shade)>;
    // The same plate's pixels, 0xAARRGGBB row by row.
    [[nodiscard]] static std::vector<std::uint32_t> pixels(int width, int height, double radius = RADIUS,
                                                           double border = BORDER,
                                                           double fillAlpha = FILL_ALPHA,
                                                           const RowFill& rowFill = {});

    // The shapes the plates are drawn with, for pictures painted over them. Signed distance from a point to
    // the edge of a rounded box at the origin (negative inside).
    [[nodiscard]] static double boxDistance(double x, double y, double width, double height, double radius);
    // How much of a pixel lies inside an edge at that distance from its centre.
    [[nodiscard]] static double coverage(double signedDistance);
    // A colour a fraction t of the way from one 0xRRGGBB to another.
    [[nodiscard]] static std::uint32_t mix(std::uint32_t from, std::uint32_t to, double t);
};

namespace detail {
struct OwnedTexture {
    std::unique_ptr<engine::Texture> texture;
};
} // namespace detail

// A plate as a display object that owns its texture. `width` and `height` are in its parent's units;
// `density` is how many device pixels one of those units covers (the parent's scale on screen), and
// `designScale` how many of those units one reference pixel is, which sizes the radius and the border. The
// texture is drawn at width x height times the density, and the image shows it back at the parent's size,
// pixel for pixel.
class Plate : private detail::OwnedTexture, public engine::Image {
public:
    Plate(engine::Renderer& renderer, double width, double height, double density, double designScale,
          double fillAlpha = RoundedPlate::FILL_ALPHA);
    ~Plate() override;
};

} // namespace game
