#pragma once

#include "engine/Rectangle.h"
#include "engine/Sprite.h"
#include "game/score/RunRecords.h"
#include "game/screens/welcome/MenuArt.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Image;
class Renderer;
class TextField;
class Texture;
} // namespace engine

namespace game {

// The leaderboard's texts on their plate: the heading and the four columns (today, this week, this month, all
// time), one line per run with its score alone. Built from the records at the moment the leaderboard opens.
class LeadboardTable : public engine::Sprite {
public:
    static constexpr int COLUMNS = 4;

    // No scores at all: only the heading and the column headings.
    LeadboardTable(const MenuArt& art, engine::Renderer& renderer,
                   const std::optional<RunRecords::TopScores>& scores, double stageWidth, double stageHeight);
    ~LeadboardTable() override;

    [[nodiscard]] engine::TextField* heading() const { return heading_; }
    [[nodiscard]] engine::Sprite* columns() const { return columns_; }
    [[nodiscard]] engine::TextField* columnHeading(int column) const { return columnHeadings_.at(column); }
    [[nodiscard]] const std::vector<engine::TextField*>& lines(int column) const { return lines_.at(column); }
    // The marks painted into the plate where a column's place holds no score yet, one per empty place in
    // place order, on the stage.
    [[nodiscard]] std::vector<engine::Rectangle> slots(int column) const;
    // How strongly the plate's compass rose shows: 1 while no column holds a score, less under scores.
    [[nodiscard]] double roseStrength() const { return roseStrength_; }
    // The plate's right edge, in the menu's coordinates.
    [[nodiscard]] double right() const;
    // The plate's bottom edge, on the stage.
    [[nodiscard]] double bottom() const;

private:
    MenuArt art_;
    std::unique_ptr<engine::Texture> plateTexture_;
    engine::Image* backdrop_ = nullptr;
    engine::TextField* heading_ = nullptr;
    engine::Image* trophy_ = nullptr;
    engine::Sprite* columns_ = nullptr;
    std::array<engine::TextField*, COLUMNS> columnHeadings_{};
    std::array<std::vector<engine::TextField*>, COLUMNS> lines_;
    // In the table's own coordinates.
    std::array<std::vector<engine::Rectangle>, COLUMNS> slots_;
    double roseStrength_ = 1;
};

} // namespace game
