#include "game/ui/GameOverCard.h"

#include "engine/Texture.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// The bands are the card's navy darkened; the middle keeps the plate's own shade, so the credits stand
// on the lightest band of the card.
constexpr std::uint32_t CARD_BAND = 0x141B33;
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

int devicePixels(double units, double density) {
    return static_cast<int>(std::lround(units * density));
}

// Mixes `rgb` into the pixels of a column strip [x0, x1) x [y0, y1), keeping each pixel's alpha; a partly
// covered edge column gets its share.
void tintColumn(std::vector<std::uint32_t>& argb, int width, double x, double lineWidth, int y0, int y1,
                std::uint32_t rgb, double amount) {
    const int height = static_cast<int>(argb.size()) / std::max(width, 1);
    const int from = std::max(0, static_cast<int>(std::floor(x - lineWidth / 2)));
    const int to = std::min(width, static_cast<int>(std::ceil(x + lineWidth / 2)));
    for (int column = from; column < to; ++column) {
        const double share = std::clamp(std::min(column + 1.0, x + lineWidth / 2) -
                                            std::max(static_cast<double>(column), x - lineWidth / 2),
                                        0.0, 1.0);
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y) {
            std::uint32_t& pixel = argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                        static_cast<std::size_t>(column)];
            pixel = (pixel & 0xFF000000U) | RoundedPlate::mix(pixel & 0xFFFFFFU, rgb, amount * share);
        }
    }
}

// The ribbon: a pill of dark navy with a gold edge, blended over the card (whose pixels stay opaque).
void paintRibbon(std::vector<std::uint32_t>& argb, int width, const engine::Rectangle& box, double edge) {
    const int height = static_cast<int>(argb.size()) / std::max(width, 1);
    const double radius = box.height / 2;
    const int x0 = std::max(0, static_cast<int>(std::floor(box.x)));
    const int x1 = std::min(width, static_cast<int>(std::ceil(box.right())));
    const int y0 = std::max(0, static_cast<int>(std::floor(box.y)));
    const int y1 = std::min(height, static_cast<int>(std::ceil(box.bottom())));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const double d =
                RoundedPlate::boxDistance(x + 0.5 - box.x, y + 0.5 - box.y, box.width, box.height, radius);
            const double inside = RoundedPlate::coverage(d);
            if (inside <= 0) {
                continue;
            }
            const double inFill = RoundedPlate::coverage(d + edge);
            std::uint32_t& pixel = argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                        static_cast<std::size_t>(x)];
            const std::uint32_t under = pixel & 0xFFFFFFU;
            const std::uint32_t edged = RoundedPlate::mix(under, CARD_GOLD, inside);
            const std::uint32_t rgb =
                RoundedPlate::mix(edged, RoundedPlate::mix(under, CARD_RIBBON, CARD_RIBBON_AMOUNT), inFill);
            pixel = (pixel & 0xFF000000U) | rgb;
        }
    }
}

} // namespace

std::vector<std::uint32_t> GameOverCard::pixels(const GameOverCardLayout& layout, double density,
                                                double designScale) {
    const double px = density * designScale;
    const int width = std::max(1, devicePixels(layout.width, density));
    const int height = std::max(1, devicePixels(layout.height, density));
    const int headerBottom = devicePixels(layout.headerBottom, density);
    const int footerTop = devicePixels(layout.footerTop, density);
    const int ruleHeight = std::max(1, static_cast<int>(std::lround(CARD_RULE_WIDTH * px)));
    const RoundedPlate::RowFill bands = [=](int y, std::uint32_t shade) {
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

    const double dividerWidth = std::max(1.0, CARD_DIVIDER_WIDTH * px);
    tintColumn(argb, width, layout.columnsDividerX * density, dividerWidth,
               devicePixels(layout.columnsDividerTop, density),
               devicePixels(layout.columnsDividerBottom, density), CARD_CREAM, CARD_DIVIDER_AMOUNT);
    const engine::Rectangle ribbon{layout.ribbon.x * density, layout.ribbon.y * density,
                                   layout.ribbon.width * density, layout.ribbon.height * density};
    paintRibbon(argb, width, ribbon, CARD_RIBBON_EDGE * px);
    return argb;
}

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
                    const double d = RoundedPlate::boxDistance(x + 0.5, y + 0.5, w, h, radius);
                    const double inside = RoundedPlate::coverage(d);
                    const std::uint32_t rgb =
                        RoundedPlate::mix(CARD_GOLD, CARD_TILE, RoundedPlate::coverage(d + edge));
                    argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                         static_cast<std::size_t>(x)] =
                        static_cast<std::uint32_t>(std::lround(inside * 255)) << 24 | rgb;
                }
            }
            return argb;
        },
        "plate");
}

GameOverCard::GameOverCard(engine::Renderer& renderer, const GameOverCardLayout& layout, double density,
                           double designScale)
    : detail::OwnedTexture{engine::Texture::fromPixels(
          renderer, std::max(1, devicePixels(layout.width, density)),
          std::max(1, devicePixels(layout.height, density)),
          [=] { return pixels(layout, density, designScale); }, "plate")},
      engine::Image(detail::OwnedTexture::texture.get()) {
    setScale(1 / density);
}

GameOverCard::~GameOverCard() = default;

} // namespace game
