#include "game/screens/welcome/LeadboardTable.h"

#include "engine/Image.h"
#include "engine/TextField.h"
#include "engine/Texture.h"
#include "game/GameConstants.h"
#include "game/screens/welcome/LeadboardPlate.h"
#include "game/screens/welcome/MenuArt.h"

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
// The podium's figures in the metal of their medals, a step lighter so that they read as well as the white.
constexpr std::array<std::uint32_t, 3> PODIUM_FIGURES = {0xFFCC33, 0xDDE6F2, 0xF2A65A};
// Below the reference size the figures and their rows keep their reference size: the plate has the height to
// spare, and smaller digits stop reading at a glance.
constexpr double LEGIBLE_SCALE = 1.0;
// How far the plate reaches past the last column's left edge: its widest heading and a margin.
constexpr double BACKDROP_RIGHT = 112;
constexpr double TROPHY_INSET = 14;

} // namespace

LeadboardTable::LeadboardTable(const MenuArt& art, engine::Renderer& renderer,
                               const std::optional<RunRecords::TopScores>& scores, double W, double H)
    : art_(art) {
    setTouchable(false);
    // The table stands on a plate like the other panels'; the menu's title sign makes room beside it.
    const double legible = std::max(art_.scale().interfaceScale, LEGIBLE_SCALE);
    const double lineHeight = LINE_HEIGHT * legible;
    const double top = 0.04 * H - art_.px(8);
    // The plate always holds ten places, each column's places laid out as bands and the empty ones marked,
    // so an empty table reads as a scoreboard waiting for its first runs rather than a box with nothing in
    // it.
    const double linesTop = 0.1 * H + 0.025 * H + lineHeight;
    const double bottom = linesTop + lineHeight * MOST_LINES + art_.px(10);
    const double left = 0.08 * W;
    const double width = (COLUMN_LEFT.back() - 0.08) * W + art_.px(BACKDROP_RIGHT);
    const std::array<const std::vector<RunRecord>*, COLUMNS> lists = {
        scores ? &scores->dayArray : nullptr, scores ? &scores->weekArray : nullptr,
        scores ? &scores->monthArray : nullptr, scores ? &scores->allTimeArray : nullptr};
    // Each column's figures are right-aligned on its widest one, which starts at the column's left edge, so
    // that the digits of one place value stand one under another (the face's figures are all one width).
    std::array<double, COLUMNS> figuresWidth{};
    for (int column = 0; column < COLUMNS; ++column) {
        if (lists[column] == nullptr) {
            continue;
        }
        for (int place = 0; place < std::min(static_cast<int>(lists[column]->size()), MOST_LINES); ++place) {
            figuresWidth[column] =
                std::max(figuresWidth[column],
                         engine::TextField::lineWidth(std::to_string((*lists[column])[place].scoreValue),
                                                      MenuArt::FONT, LINE_SIZE * legible, true));
        }
    }
    LeadboardPlate::Layout plate;
    plate.width = static_cast<int>(width);
    plate.height = static_cast<int>(bottom - top);
    plate.unit = art_.px(1);
    plate.markUnit = legible;
    plate.firstPlaceTop = linesTop - art_.px(3) - top;
    plate.placeHeight = lineHeight;
    plate.inset = static_cast<int>(std::lround(art_.px(10)));
    plate.ruleTop = plate.firstPlaceTop - art_.px(4);
    for (int column = 0; column < COLUMNS; ++column) {
        plate.columnLeft[column] = COLUMN_LEFT[column] * W - left;
        plate.lines[column] =
            lists[column] == nullptr ? 0 : std::min(static_cast<int>(lists[column]->size()), MOST_LINES);
        plate.figuresRight[column] = plate.columnLeft[column] + figuresWidth[column];
    }
    LeadboardPlate::Painted painted = LeadboardPlate::paint(plate);
    for (int column = 0; column < COLUMNS; ++column) {
        for (engine::Rectangle slot : painted.slots[column]) {
            slot.x += left;
            slot.y += top;
            slots_[column].push_back(slot);
        }
    }
    roseStrength_ = painted.roseStrength;
    plateTexture_ =
        engine::Texture::fromPixels(renderer, plate.width, plate.height, painted.pixels.data(), "plate");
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
    // A little narrower than the spacing, so neighbouring columns never share a pixel.
    const double boxWidth = COLUMN_WIDTH * W / art_.scale().interfaceScale - 4;
    for (int column = 0; column < COLUMNS; ++column) {
        const double left = COLUMN_LEFT[column] * W;
        auto title =
            art_.text(boxWidth, LINE_HEIGHT, COLUMN_TITLES[column], COLUMN_TITLE_SIZE, true, 0xFFCC33);
        title->setFontSize(COLUMN_TITLE_SIZE * legible);
        title->setBoxSize(title->boxWidth(), lineHeight);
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
            const auto place = lines_[column].size();
            auto line = art_.text(boxWidth, LINE_HEIGHT, std::to_string(record.scoreValue), LINE_SIZE, true,
                                  place < PODIUM_FIGURES.size() ? PODIUM_FIGURES[place] : 0xFFFFFF);
            line->setFontSize(LINE_SIZE * legible);
            line->setBoxSize(std::ceil(figuresWidth[column]) + 1, lineHeight);
            line->setHAlign(engine::HAlign::RIGHT);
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

std::vector<engine::Rectangle> LeadboardTable::slots(int column) const {
    std::vector<engine::Rectangle> onStage = slots_.at(column);
    for (engine::Rectangle& slot : onStage) {
        slot.x += x();
        slot.y += y();
    }
    return onStage;
}

double LeadboardTable::bottom() const {
    return y() + backdrop_->y() + backdrop_->height();
}

} // namespace game
