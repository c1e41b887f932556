#pragma once

#include "engine/Rectangle.h"

#include <array>
#include <cstdint>
#include <vector>

namespace game {

// The leaderboard's plate, painted once into its own pixels so that the table stays one picture drawn once
// a frame: every other place on a faint band, a gold rule under the column headings, and in each place that
// has no score yet a slot of four dim dashes, as a scoreboard shows before its first game. The first three
// places of every column end in a medal of gold, silver and bronze, after their score or their slot. A
// compass rose lies under the middle places, fainter once a column lists a score so that every figure reads
// clearly over it. Everything is in device pixels, from the plate's top-left corner.
struct LeadboardPlate {
    static constexpr int COLUMNS = 4;
    static constexpr int PLACES = 10;

    struct Layout {
        int width = 0;
        int height = 0;
        // Device pixels per reference pixel (the 960x540 design), and the same for the slots and medals,
        // which keep the size of the figures they stand for.
        double unit = 1;
        double markUnit = 1;
        // The first place's band and the height of one place.
        double firstPlaceTop = 0;
        double placeHeight = 0;
        // Where the band and the rule stop short of the plate's sides, and where the rule lies.
        int inset = 0;
        double ruleTop = 0;
        std::array<double, COLUMNS> columnLeft{};
        // How many places of each column hold a score, and where that column's figures end.
        std::array<int, COLUMNS> lines{};
        std::array<double, COLUMNS> figuresRight{};
    };

    struct Painted {
        std::vector<std::uint32_t> pixels;
        // The slots of each column's empty places, in place order.
        std::array<std::vector<engine::Rectangle>, COLUMNS> slots;
        // How strongly the rose shows, 1 while every column is empty.
        double roseStrength = 1;
    };

    [[nodiscard]] static Painted paint(const Layout& layout);
};

} // namespace game
