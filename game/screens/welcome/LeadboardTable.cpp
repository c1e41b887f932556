#include "game/screens/welcome/LeadboardTable.h"

#include "engine/Quad.h"
#include "engine/TextField.h"
#include "game/GameConstants.h"
#include "game/screens/welcome/MenuArt.h"

#include <string>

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
// How far the backing reaches past the last column's left edge: its widest heading and a margin.
constexpr double BACKDROP_RIGHT = 104;

} // namespace

LeadboardTable::LeadboardTable(const MenuArt& art, const std::optional<RunRecords::TopScores>& scores,
                               double W, double H)
    : art_(art) {
    setTouchable(false);
    // The menu's title stays up beside the table; a dark backing keeps the figures readable over it and
    // over the sunset.
    const double lineHeight = LINE_HEIGHT * art_.scale().SCALE_Y;
    const double top = 0.04 * H - art_.px(8);
    const double bottom = 0.1 * H + 0.025 * H + lineHeight * (MOST_LINES + 1) + art_.px(12);
    auto backdrop = std::make_unique<engine::Quad>((COLUMN_LEFT.back() - 0.08) * W + art_.px(BACKDROP_RIGHT),
                                                   bottom - top, 0x1D2640);
    backdrop->setPosition(0.08 * W, top);
    backdrop->setAlpha(0.72);
    backdrop_ = addChild(std::move(backdrop));

    heading_ = addChild(art_.text(420, 40, "HIGHSCORES - TOP 10", HEADING_SIZE, true));
    heading_->setPosition(0.1 * W, 0.04 * H);

    columns_ = addChild(std::make_unique<engine::Sprite>());
    columns_->setY(0.1 * H);
    const std::array<const std::vector<RunRecord>*, COLUMNS> lists = {
        scores ? &scores->dayArray : nullptr, scores ? &scores->weekArray : nullptr,
        scores ? &scores->monthArray : nullptr, scores ? &scores->allTimeArray : nullptr};
    // A little narrower than the spacing, so neighbouring columns never share a pixel.
    const double boxWidth = COLUMN_WIDTH * W / art_.scale().SCALE_X - 4;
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

} // namespace game
