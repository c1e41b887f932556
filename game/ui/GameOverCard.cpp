/*
 * Paints the game-over card and the tile for today's slot pixel by pixel, then hands them over as
 * textures. The layout comes in panel units and density turns those into device pixels; line
 * widths, radii and borders are in reference pixels and need designScale as well. The card starts
 * as a rounded plate whose rows are shaded into bands, and the glow, the divider and the ribbon
 * are then laid over it in that order. The finished image is scaled back by the density, so it
 * takes up the layout's size in the panel.
 */
#include "game/ui/GameOverCard.h"

#include "engine/Texture.h"
#include "game/ui/PixelPaint.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// The bands are the card's navy darkened; the middle keeps the plate's own shade, so the credits stand
// on the lightest band of the card.
constexpr std::uint32_t CARD_BAND = 0x141B33;
// The share of the band's colour mixed in: at 0.38 the plate's own shade keeps the other 62
// percent.
constexpr double CARD_BAND_AMOUNT = 0.38;
constexpr std::uint32_t CARD_GOLD = 0xFFCC33;
constexpr double CARD_RULE_AMOUNT = 0.7;
constexpr std::uint32_t CARD_CREAM = 0xFFF3D6;
constexpr double CARD_DIVIDER_AMOUNT = 0.22;
constexpr std::uint32_t CARD_RIBBON = 0x111833;
constexpr double CARD_RIBBON_AMOUNT = 0.9;
// In reference pixels.
constexpr double CARD_RULE_WIDTH = 2;
constexpr double CARD_DIVIDER_WIDTH = 1.5;
constexpr double CARD_RIBBON_EDGE = 2;
constexpr std::uint32_t CARD_TILE = 0x3A5190;
constexpr double CARD_TILE_RADIUS = 10;
constexpr double CARD_TILE_EDGE = 2;
// The cup's glow: how much gold it mixes in at its middle.
constexpr double CARD_GLOW_PEAK = 0.26;

// Rounds to the nearest whole pixel, so 100.4 units at a density of 1.5 give 151. Small sizes can
// round to 0, which is why widths and heights are raised to at least 1 by the callers.
int devicePixels(double units, double density) {
    return static_cast<int>(std::lround(units * density));
}

// The ribbon: a pill of dark navy with a gold edge over the card. The fill is mixed into the card first and
// the edge laid round it after, so that no gold is left under the fill.
void paintRibbon(PixelCanvas& canvas, const engine::Rectangle& box, double edge) {
    // Half the height as the corner radius makes both ends full half circles.
    const double radius = box.height / 2;
    const auto outer = [&](double x, double y) {
        return RoundedPlate::boxDistance(x - box.x, y - box.y, box.width, box.height, radius);
    };
    // Distances are negative inside the shape, so adding the edge's width draws the fill's
    // boundary inwards by that much.
    canvas.fill(
        box.x, box.y, box.right(), box.bottom(), [&](double x, double y) { return outer(x, y) + edge; },
        CARD_RIBBON, CARD_RIBBON_AMOUNT);
    canvas.fill(
        box.x, box.y, box.right(), box.bottom(),
        [&](double x, double y) {
            const double d = outer(x, y);
            // Keeps only the strip between the outline and the fill. With an edge of 4, a point at
            // -1 gives max(-1, -3) = -1 and is painted, while one at -5 gives max(-5, 1) = 1 and
            // is left alone.
            return std::max(d, -(d + edge));
        },
        CARD_GOLD, 1.0);
}

} // namespace

std::vector<std::uint32_t> GameOverCard::pixels(const GameOverCardLayout& layout, double density,
                                                double designScale) {
    // Device pixels per reference pixel: a density of 1.5 and a design scale of 2 make 3.
    const double px = density * designScale;
    const int width = std::max(1, devicePixels(layout.width, density));
    const int height = std::max(1, devicePixels(layout.height, density));
    const int headerBottom = devicePixels(layout.headerBottom, density);
    const int footerTop = devicePixels(layout.footerTop, density);
    // At least one row, so the gold rule does not vanish at small scales.
    const int ruleHeight = std::max(1, static_cast<int>(std::lround(CARD_RULE_WIDTH * px)));
    const RoundedPlate::RowFill bands = [=](int y, std::uint32_t shade) {
        // Tested before the band, since the rule's rows also lie below footerTop. With
        // headerBottom 100, footerTop 300 and a rule of 3, rows 0 to 99 are darkened, 100 to 299
        // keep their shade, 300 to 302 are gold and the rest are darkened.
        if (y >= footerTop && y < footerTop + ruleHeight) {
            return RoundedPlate::mix(shade, CARD_GOLD, CARD_RULE_AMOUNT);
        }
        if (y < headerBottom || y >= footerTop) {
            return RoundedPlate::mix(shade, CARD_BAND, CARD_BAND_AMOUNT);
        }
        return shade;
    };
    std::vector<std::uint32_t> argb = RoundedPlate::pixels(
        width, height, RoundedPlate::RADIUS * px, RoundedPlate::BORDER * px, RoundedPlate::FILL_ALPHA, bands);

    // The canvas draws into argb itself, so what is painted from here on is in the returned
    // pixels.
    PixelCanvas canvas(argb, width);
    if (layout.glowRadius > 0) {
        // Rounded up so that the glow stays off a partly covered border pixel: a border of 2.4
        // keeps it 3 pixels in.
        const double border = std::ceil(RoundedPlate::BORDER * px);
        // Kept to the figures' band, inside the card's border.
        canvas.glow(layout.glowX * density, layout.glowY * density, layout.glowRadius * density, CARD_GOLD,
                    CARD_GLOW_PEAK, border, border, width - border, headerBottom);
    }
    const double dividerWidth = std::max(1.0, CARD_DIVIDER_WIDTH * px);
    // The layout gives the line's middle, so half the width is taken off: a middle of 200 and a
    // width of 3 span 198.5 to 201.5.
    const double dividerX = layout.columnsDividerX * density - dividerWidth / 2;
    const double dividerTop = devicePixels(layout.columnsDividerTop, density);
    const double dividerBottom = devicePixels(layout.columnsDividerBottom, density);
    canvas.fill(
        dividerX, dividerTop, dividerX + dividerWidth, dividerBottom,
        [&](double x, double y) {
            return RoundedPlate::boxDistance(x - dividerX, y - dividerTop, dividerWidth,
                                             dividerBottom - dividerTop, 0);
        },
        CARD_CREAM, CARD_DIVIDER_AMOUNT);
    // Unlike the bands, the ribbon keeps its fractional position and size instead of being rounded
    // to whole pixels.
    const engine::Rectangle ribbon{layout.ribbon.x * density, layout.ribbon.y * density,
                                   layout.ribbon.width * density, layout.ribbon.height * density};
    paintRibbon(canvas, ribbon, CARD_RIBBON_EDGE * px);
    return argb;
}

// The texture is in device pixels, so whoever shows it has to scale it by 1 / density, as the card
// does for itself.
std::unique_ptr<engine::Texture> GameOverCard::todayTile(engine::Renderer& renderer, double width,
                                                         double height, double density, double designScale) {
    const int w = std::max(1, devicePixels(width, density));
    const int h = std::max(1, devicePixels(height, density));
    const double radius = CARD_TILE_RADIUS * designScale * density;
    const double edge = CARD_TILE_EDGE * designScale * density;
    return engine::Texture::fromPixels(
        renderer, w, h,
        [=] {
            std::vector<std::uint32_t> argb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    // Measured from the pixel's centre, hence the half added to each coordinate.
                    const double d = RoundedPlate::boxDistance(x + 0.5, y + 0.5, w, h, radius);
                    const double inside = RoundedPlate::coverage(d);
                    // The same distance shifted by the edge decides between gold and navy. With an
                    // edge of 4, a point at -2 becomes 2 and stays gold, while one at -10 becomes
                    // -6 and takes the tile's colour.
                    const std::uint32_t rgb =
                        RoundedPlate::mix(CARD_GOLD, CARD_TILE, RoundedPlate::coverage(d + edge));
                    // Coverage goes into the top byte as alpha and leaves the colour unchanged:
                    // 0.5 gives 127.5, rounded to 128.
                    argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                         static_cast<std::size_t>(x)] =
                        static_cast<std::uint32_t>(std::lround(inside * 255)) << 24 | rgb;
                }
            }
            return argb;
        },
        "plate");
}

// The owning base comes first, so the texture exists before the image takes its pointer and
// outlives the image part on destruction. The size passed here must be worked out just as pixels()
// does it, or the buffer would not match the texture.
GameOverCard::GameOverCard(engine::Renderer& renderer, const GameOverCardLayout& layout, double density,
                           double designScale)
    : detail::OwnedTexture{engine::Texture::fromPixels(
          renderer, std::max(1, devicePixels(layout.width, density)),
          std::max(1, devicePixels(layout.height, density)),
          [=] { return pixels(layout, density, designScale); }, "plate")},
      engine::Image(detail::OwnedTexture::texture.get()) {
    // Undoes the density: a layout 400 wide at density 2 is painted 800 pixels wide and shown at
    // 400 units.
    setScale(1 / density);
}

GameOverCard::~GameOverCard() = default;

} // namespace game
