/*
 * Paints the leaderboard's plate into one pixel buffer, from back to front: the body, the bands
 * and the gold rule, the compass rose, then each column's slots and medals. The order matters,
 * because each later shape is blended over what is already there. A shape is handed to the canvas
 * as a bounding box and a function giving the distance to its edge, negative inside. The figures
 * are not painted here; the caller supplies where they end, and gets back the slots' rectangles
 * and the rose's strength with the pixels.
 */
#include "game/screens/welcome/LeadboardPlate.h"

#include "game/ui/PixelPaint.h"
#include "game/ui/RoundedPlate.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

namespace {

constexpr std::uint32_t BOARD_GOLD = 0xFFCC33;
constexpr std::uint32_t BOARD_WHITE = 0xFFFFFF;
// Silver and bronze are tints of the palette's white and sky, and of its sunset and wood.
constexpr std::uint32_t BOARD_SILVER = 0xC4D4E6;
constexpr std::uint32_t BOARD_BRONZE = 0xD98C40;
constexpr std::uint32_t BOARD_DIM_SLOT = 0xA9C2E6;
constexpr std::uint32_t BOARD_SKY = 0x6EC6FF;

constexpr double BOARD_BAND_AMOUNT = 0.07;
constexpr double BOARD_RULE_AMOUNT = 0.8;

// A slot is four dashes where a four-figure score's digits would stand, in reference pixels.
constexpr int SLOT_DASHES = 4;
constexpr double SLOT_PITCH = 13;
constexpr double SLOT_DASH_WIDTH = 9;
constexpr double SLOT_DASH_HEIGHT = 3;
constexpr double MEDAL_RADIUS = 5.5;
constexpr double MEDAL_GAP = 7;
// The shine on a medal stays under the white of the figures, which an empty table never shows.
constexpr double MEDAL_SHINE = 0.3;

// Shared by a place's dashes and its medal, so that an empty podium place shows both in the same
// metal.
struct SlotLook {
    std::uint32_t rgb;
    double amount;
};
constexpr std::array<SlotLook, 3> PODIUM = {{{BOARD_GOLD, 0.9}, {BOARD_SILVER, 0.75}, {BOARD_BRONZE, 0.8}}};
constexpr SlotLook DIM_SLOT = {BOARD_DIM_SLOT, 0.5};

// The compass rose: its size against the height of the ten places, and how strongly its lit and shaded
// halves show through.
constexpr double ROSE_RADIUS = 0.42;
constexpr double ROSE_LIT = 0.16;
constexpr double ROSE_SHADED = 0.08;
// Under listed scores the rose keeps this share of its strength.
constexpr double ROSE_UNDER_SCORES = 0.5;

// The corners are a flat list of x, y pairs and must hold at least one pair. The box is widened by
// a pixel on each side to leave room for pixels the edge covers only in part.
void fillPolygon(PixelCanvas& canvas, const std::vector<double>& corners, std::uint32_t rgb, double amount) {
    double x0 = corners[0];
    double x1 = corners[0];
    double y0 = corners[1];
    double y1 = corners[1];
    for (std::size_t i = 0; i + 1 < corners.size(); i += 2) {
        x0 = std::min(x0, corners[i]);
        x1 = std::max(x1, corners[i]);
        y0 = std::min(y0, corners[i + 1]);
        y1 = std::max(y1, corners[i + 1]);
    }
    canvas.fill(
        x0 - 1, y0 - 1, x1 + 1, y1 + 1, [&](double x, double y) { return polygonDistance(x, y, corners); },
        rgb, amount);
}

// The distance to the circle, taken without its sign and less half the thickness, is negative only
// within the ring. At radius 100 and thickness 4, a point 101 from the middle gives 1 - 2 = -1,
// inside, and one at 103 gives 3 - 2 = 1, outside.
void fillRing(PixelCanvas& canvas, double cx, double cy, double radius, double thickness, std::uint32_t rgb,
              double amount) {
    const double reach = radius + thickness + 1;
    canvas.fill(
        cx - reach, cy - reach, cx + reach, cy + reach,
        [&](double x, double y) { return std::abs(circleDistance(x, y, cx, cy, radius)) - thickness / 2; },
        rgb, amount);
}

// Four points from the middle, each halved along its length into a lit and a shaded side.
void fillStar(PixelCanvas& canvas, double cx, double cy, double tip, double waist, double turn,
              double strength) {
    for (int point = 0; point < 4; ++point) {
        const double a = turn + point * std::numbers::pi / 2;
        const double tipX = cx + tip * std::cos(a);
        const double tipY = cy + tip * std::sin(a);
        for (const int side : {-1, 1}) {
            // The waist corner lies an eighth of a turn to either side of the tip, so neighbouring
            // points share it and the star closes without gaps.
            const double b = a + side * std::numbers::pi / 4;
            fillPolygon(canvas, {cx, cy, tipX, tipY, cx + waist * std::cos(b), cy + waist * std::sin(b)},
                        BOARD_SKY, (side < 0 ? ROSE_LIT : ROSE_SHADED) * strength);
        }
    }
}

void paintRose(PixelCanvas& canvas, double cx, double cy, double r, double strength) {
    fillRing(canvas, cx, cy, r, r * 0.035, BOARD_SKY, ROSE_LIT * strength);
    fillRing(canvas, cx, cy, r * 0.86, r * 0.015, BOARD_SKY, ROSE_SHADED * strength);
    // A tick for each of the sixteen winds between the two rings.
    for (int wind = 0; wind < 16; ++wind) {
        const double a = wind * std::numbers::pi / 8;
        // Even winds reach in to the inner ring and odd ones stop short of it, which makes eight
        // long ticks and eight short ones.
        const double inner = wind % 2 == 0 ? r * 0.86 : r * 0.9;
        const double halfWidth = r * 0.012;
        const double c = std::cos(a);
        const double s = std::sin(a);
        // A thin rectangle along the radius: (c, s) runs outwards and (-s, c) across it. For wind
        // 0 it spans 0.86r to r in x and 0.012r to either side of the middle in y.
        fillPolygon(canvas,
                    {cx + inner * c - halfWidth * s, cy + inner * s + halfWidth * c,
                     cx + r * c - halfWidth * s, cy + r * s + halfWidth * c, cx + r * c + halfWidth * s,
                     cy + r * s - halfWidth * c, cx + inner * c + halfWidth * s,
                     cy + inner * s - halfWidth * c},
                    BOARD_SKY, ROSE_SHADED * strength);
    }
    // The small diagonal star goes first, so that the large upright one lies over it where they
    // meet at the middle.
    fillStar(canvas, cx, cy, r * 0.6, r * 0.12, -std::numbers::pi / 4, strength);
    fillStar(canvas, cx, cy, r * 0.97, r * 0.17, -std::numbers::pi / 2, strength);
    fillRing(canvas, cx, cy, r * 0.05, r * 0.03, BOARD_SKY, ROSE_LIT * strength);
}

} // namespace

LeadboardPlate::Painted LeadboardPlate::paint(const Layout& layout) {
    Painted painted;
    const double u = layout.unit;
    // Wholly opaque: over the harbour's masts and balloons even the plates' faint see-through would show.
    painted.pixels = RoundedPlate::pixels(layout.width, layout.height, u * RoundedPlate::RADIUS,
                                          u * RoundedPlate::BORDER, 1.0);
    PixelCanvas canvas(painted.pixels, layout.width);
    for (int place = 0; place < PLACES; place += 2) {
        // Rounding the top before adding the height gives every band the same number of rows. With
        // a first top of 100.4 and a height of 26.6, the first band runs from 100 to 127 and the
        // next from 154 to 181.
        const double from = std::round(layout.firstPlaceTop + place * layout.placeHeight);
        canvas.tintRows(layout.inset, static_cast<int>(from),
                        static_cast<int>(std::round(from + layout.placeHeight)), BOARD_WHITE,
                        BOARD_BAND_AMOUNT);
    }
    // The rule is two reference pixels thick, but at least one device pixel, so that it does not
    // vanish at small scales.
    const int ruleTop = static_cast<int>(std::round(layout.ruleTop));
    canvas.tintRows(layout.inset, ruleTop, ruleTop + static_cast<int>(std::max(1.0, std::round(u * 2))),
                    BOARD_GOLD, BOARD_RULE_AMOUNT);

    const bool anyScore = std::any_of(layout.lines.begin(), layout.lines.end(), [](int n) { return n > 0; });
    painted.roseStrength = anyScore ? ROSE_UNDER_SCORES : 1.0;
    // Centred on the ten places. At 26 pixels a place the radius is 260 * 0.42 = 109.2, so the
    // rose stays within their height.
    paintRose(canvas, layout.width / 2.0, layout.firstPlaceTop + layout.placeHeight * PLACES / 2,
              layout.placeHeight * PLACES * ROSE_RADIUS, painted.roseStrength);

    const double m = layout.markUnit;
    const double dashWidth = m * SLOT_DASH_WIDTH;
    const double dashHeight = std::max(2.0, std::round(m * SLOT_DASH_HEIGHT));
    // Three pitches and one dash, 3 * 13 + 9 = 48 at a mark unit of 1. The pitches are rounded as
    // the last dash's offset is below, so the slot ends exactly where that dash does.
    const double slotWidth = std::round((SLOT_DASHES - 1) * m * SLOT_PITCH) + dashWidth;
    const int podium = static_cast<int>(PODIUM.size());
    for (int column = 0; column < COLUMNS; ++column) {
        // Keeps a count outside the range from claiming more places than the plate has, or fewer
        // than none.
        const int lines = std::clamp(layout.lines[column], 0, PLACES);
        const double left = std::round(layout.columnLeft[column] + m);
        // The podium's medals stand in one line down the column, after its figures and its slots.
        double medalLeft = 0;
        if (lines > 0) {
            medalLeft = layout.figuresRight[column];
        }
        // Only a column with an empty podium place has to clear a slot there. With left at 21, a
        // slot width of 48, figures ending at 52 and a mark unit of 1, two scores put the medals
        // at 69 + 7 = 76, and three put them at 52 + 7 = 59.
        if (lines < podium) {
            medalLeft = std::max(medalLeft, left + slotWidth);
        }
        medalLeft += m * MEDAL_GAP;
        for (int place = 0; place < PLACES; ++place) {
            const SlotLook look = place < podium ? PODIUM[place] : DIM_SLOT;
            const double middle = layout.firstPlaceTop + (place + 0.5) * layout.placeHeight;
            if (place >= lines) {
                // A whole-pixel top and a whole-pixel height keep the dashes' upper and lower
                // edges on pixel rows.
                const double top = std::round(middle - dashHeight / 2);
                for (int dash = 0; dash < SLOT_DASHES; ++dash) {
                    const double x = left + std::round(dash * m * SLOT_PITCH);
                    canvas.fill(
                        x - 1, top - 1, x + dashWidth + 1, top + dashHeight + 1,
                        [&](double px, double py) {
                            return RoundedPlate::boxDistance(px - x, py - top, dashWidth, dashHeight,
                                                             dashHeight / 2);
                        },
                        look.rgb, look.amount);
                }
                // One rectangle covers all four dashes. The first entry belongs to the first empty
                // place, not to the first place of the column.
                painted.slots[column].push_back({left, top, slotWidth, dashHeight});
            }
            if (place < podium) {
                const double r = m * MEDAL_RADIUS;
                const double cx = medalLeft + r;
                // Built from the dashes' rounded top, so that medal and dashes share one middle
                // line. With the place's middle at 113.4 and dashes 3 high, the top is 112 and the
                // medal's middle 113.5.
                const double cy = std::round(middle - dashHeight / 2) + dashHeight / 2;
                canvas.fill(
                    cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1,
                    [&](double px, double py) { return circleDistance(px, py, cx, cy, r); }, look.rgb,
                    look.amount);
                // The shine is a smaller disc shifted up and to the left. Its farthest point is
                // about 0.35r + 0.45r = 0.8r from the medal's middle, so it stays within the
                // medal.
                canvas.fill(
                    cx - r, cy - r, cx + r, cy + r,
                    [&](double px, double py) {
                        return circleDistance(px, py, cx - r * 0.25, cy - r * 0.25, r * 0.45);
                    },
                    BOARD_WHITE, MEDAL_SHINE);
            }
        }
    }
    return painted;
}

} // namespace game
