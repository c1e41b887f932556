#include "game/screens/welcome/LeadboardTable.h"

#include "engine/Image.h"
#include "engine/TextField.h"
#include "engine/Texture.h"
#include "game/GameConstants.h"
#include "game/screens/welcome/MenuArt.h"
#include "game/ui/RoundedPlate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace game {

namespace {

constexpr std::array<const char*, LeadboardTable::COLUMNS> COLUMN_TITLES = {"DAYLY", "WEEKLY", "MONTHLY",
                                                                            "ALL TIME"};
constexpr std::array<double, LeadboardTable::COLUMNS> COLUMN_LEFT = {0.10, 0.23, 0.36, 0.49};
constexpr double COLUMN_WIDTH = 0.13;
constexpr double HEADING_SIZE = 28;
constexpr double COLUMN_TITLE_SIZE = 16;
constexpr double LINE_SIZE = 18;
constexpr double LINE_HEIGHT = 26;
constexpr int MOST_LINES = 10;
// How far the plate reaches past the last column's left edge: its widest heading and a margin.
constexpr double BACKDROP_RIGHT = 112;
constexpr double BAND_ALPHA = 0.07;
constexpr double HEADINGS_RULE_ALPHA = 0.8;
constexpr double TROPHY_INSET = 14;

// Mixes a colour into rows [from, to) of 0xAARRGGBB pixels, inset from both sides, keeping each pixel's
// alpha.
void tintRows(std::vector<std::uint32_t>& pixels, int width, int inset, int from, int to, std::uint32_t rgb,
              double amount) {
    const int rows = static_cast<int>(pixels.size()) / std::max(width, 1);
    for (int y = std::max(from, 0); y < std::min(to, rows); ++y) {
        for (int x = inset; x < width - inset; ++x) {
            std::uint32_t& pixel = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                          static_cast<std::size_t>(x)];
            std::uint32_t mixed = pixel & 0xFF000000U;
            for (const int shift : {16, 8, 0}) {
                const double a = static_cast<double>((pixel >> shift) & 0xFFU);
                const double b = static_cast<double>((rgb >> shift) & 0xFFU);
                mixed |= static_cast<std::uint32_t>(std::lround(a + (b - a) * amount)) << shift;
            }
            pixel = mixed;
        }
    }
}

} // namespace

LeadboardTable::LeadboardTable(const MenuArt& art, engine::Renderer& renderer,
                               const std::optional<RunRecords::TopScores>& scores, double W, double H)
    : art_(art) {
    setTouchable(false);
    // The table stands on a plate like the other panels'; the menu's title sign makes room beside it.
    const double lineHeight = LINE_HEIGHT * art_.scale().interfaceScale;
    const double top = 0.04 * H - art_.px(8);
    // The plate always holds ten lines, each column's places laid out as bands, so an empty table reads as
    // a scoreboard waiting for its first runs rather than a box with nothing in it.
    const double linesTop = 0.1 * H + 0.025 * H + lineHeight;
    const double bottom = linesTop + lineHeight * MOST_LINES + art_.px(10);
    const double left = 0.08 * W;
    const double width = (COLUMN_LEFT.back() - 0.08) * W + art_.px(BACKDROP_RIGHT);
    // Every other line on a faint lighter band, and a gold rule under the column headings, painted into the
    // plate's own pixels: the plate is blended once a frame, with nothing more over it.
    const int plateWidth = static_cast<int>(width);
    const int plateHeight = static_cast<int>(bottom - top);
    // Wholly opaque: over the harbour's masts and balloons even the plates' faint see-through would show.
    std::vector<std::uint32_t> pixels = RoundedPlate::pixels(
        plateWidth, plateHeight, art_.px(RoundedPlate::RADIUS), art_.px(RoundedPlate::BORDER), 1.0);
    const int inset = static_cast<int>(std::lround(art_.px(10)));
    const double bandTop = linesTop - art_.px(3) - top;
    for (int line = 0; line < MOST_LINES; line += 2) {
        const double from = std::round(bandTop + line * lineHeight);
        tintRows(pixels, plateWidth, inset, static_cast<int>(from),
                 static_cast<int>(std::round(from + lineHeight)), 0xFFFFFF, BAND_ALPHA);
    }
    const int ruleTop = static_cast<int>(std::round(bandTop - art_.px(4)));
    tintRows(pixels, plateWidth, inset, ruleTop,
             ruleTop + static_cast<int>(std::max(1.0, std::round(art_.px(2)))), 0xFFCC33,
             HEADINGS_RULE_ALPHA);
    plateTexture_ = engine::Texture::fromPixels(renderer, plateWidth, plateHeight, pixels.data(), "plate");
    auto backdrop = std::make_unique<engine::Image>(plateTexture_.get());
    backdrop->setPosition(left, top);
    backdrop_ = addChild(std::move(backdrop));

    heading_ = addChild(art_.text(420, 40, "HIGHSCORES - TOP 10", HEADING_SIZE, true));
    heading_->setPosition(0.1 * W, 0.04 * H);
    // The gold cup in the plate's top-right corner, above the last column's heading.
    auto trophy = art_.image("leadboardTrophy");
    trophy->setPosition(std::round(left + width - art_.px(TROPHY_INSET) - trophy->width()),
                        std::round(top + art_.px(TROPHY_INSET / 2)));
    trophy->setTouchable(false);
    trophy_ = addChild(std::move(trophy));

    columns_ = addChild(std::make_unique<engine::Sprite>());
    columns_->setY(0.1 * H);
    const std::array<const std::vector<RunRecord>*, COLUMNS> lists = {
        scores ? &scores->dayArray : nullptr, scores ? &scores->weekArray : nullptr,
        scores ? &scores->monthArray : nullptr, scores ? &scores->allTimeArray : nullptr};
    // A little narrower than the spacing, so neighbouring columns never share a pixel.
    const double boxWidth = COLUMN_WIDTH * W / art_.scale().interfaceScale - 4;
    for (int column = 0; column < COLUMNS; ++column) {
        const double left = COLUMN_LEFT[column] * W;
        auto title =
            art_.text(boxWidth, LINE_HEIGHT, COLUMN_TITLES[column], COLUMN_TITLE_SIZE, true, 0xFFCC33);
        title->setPosition(left, 0.025 * H);
        columnHeadings_[column] = columns_->addChild(std::move(title));
        if (lists[column] == nullptr) {
            continue;
        }
        double y = 0.025 * H + lineHeight;
        for (const RunRecord& record : *lists[column]) {
            if (static_cast<int>(lines_[column].size()) == MOST_LINES) {
                break;
            }
            auto line = art_.text(boxWidth, LINE_HEIGHT, std::to_string(record.scoreValue), LINE_SIZE, true);
            line->setPosition(left, y);
            lines_[column].push_back(columns_->addChild(std::move(line)));
            y += lineHeight;
        }
    }
}

LeadboardTable::~LeadboardTable() = default;

double LeadboardTable::right() const {
    return x() + backdrop_->x() + backdrop_->width();
}

double LeadboardTable::bottom() const {
    return y() + backdrop_->y() + backdrop_->height();
}

} // namespace game
