#include "game/screens/welcome/LeadboardPlate.h"

#include <gtest/gtest.h>

namespace {

using game::LeadboardPlate;

// The table's plate at 960x540 (unit 1) and at 2340x1080 (unit 2), as the leaderboard lays it out.
LeadboardPlate::Layout layoutAt(double unit, std::array<int, LeadboardPlate::COLUMNS> lines) {
    LeadboardPlate::Layout layout;
    layout.unit = unit;
    layout.width = static_cast<int>(505 * unit);
    layout.height = static_cast<int>(349 * unit);
    layout.placeHeight = 26 * unit;
    layout.firstPlaceTop = 77 * unit;
    layout.ruleTop = 73 * unit;
    layout.inset = static_cast<int>(10 * unit);
    layout.columnLeft = {19 * unit, 144 * unit, 269 * unit, 394 * unit};
    layout.lines = lines;
    layout.markUnit = unit;
    // Figures as wide as a slot: the medals stand where an empty place's would.
    for (int column = 0; column < LeadboardPlate::COLUMNS; ++column) {
        layout.figuresRight[column] = layout.columnLeft[column] + 49 * unit;
    }
    return layout;
}

// Each column marks exactly its places without a score, and only there: against the plate of a full table,
// a plate differs in no pixel but those of its slots (with their medals, which end the slot), so nothing is
// painted under a score, in a neighbour's column, or outside the places. The compass rose is there only while
// every column is empty.
TEST(LeadboardPlate, MarksEachEmptyPlaceAndNothingElse) {
    struct Case {
        std::array<int, LeadboardPlate::COLUMNS> lines;
    };
    const Case cases[] = {{{3, 3, 3, 10}}, {{0, 0, 0, 1}}, {{10, 0, 9, 2}}, {{0, 0, 0, 0}}};
    for (const double unit : {1.0, 2.0}) {
        const LeadboardPlate::Painted full = LeadboardPlate::paint(layoutAt(unit, {10, 10, 10, 10}));
        EXPECT_LT(full.roseStrength, 1.0);
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "unit " << unit << ", lines " << c.lines[0] << " "
                                              << c.lines[1] << " " << c.lines[2] << " " << c.lines[3]);
            const LeadboardPlate::Layout layout = layoutAt(unit, c.lines);
            const LeadboardPlate::Painted painted = LeadboardPlate::paint(layout);
            ASSERT_EQ(painted.pixels.size(), full.pixels.size());
            const bool allEmpty = c.lines == std::array<int, LeadboardPlate::COLUMNS>{};
            EXPECT_EQ(painted.roseStrength == 1.0, allEmpty);

            // Where a slot may paint: its dashes, and for the first three places the medal after them.
            std::vector<engine::Rectangle> reach;
            for (int column = 0; column < LeadboardPlate::COLUMNS; ++column) {
                const auto& slots = painted.slots[column];
                ASSERT_EQ(static_cast<int>(slots.size()), LeadboardPlate::PLACES - c.lines[column]) << column;
                for (std::size_t i = 0; i < slots.size(); ++i) {
                    const engine::Rectangle& slot = slots[i];
                    const int place = c.lines[column] + static_cast<int>(i);
                    EXPECT_GE(slot.x, layout.columnLeft[column]);
                    EXPECT_GE(slot.y, layout.firstPlaceTop + place * layout.placeHeight);
                    EXPECT_LE(slot.bottom(), layout.firstPlaceTop + (place + 1) * layout.placeHeight);
                    reach.push_back(
                        {slot.x - 1, slot.y - 6 * unit, slot.width + 22 * unit, slot.height + 12 * unit});
                    if (column + 1 < LeadboardPlate::COLUMNS) {
                        EXPECT_LT(reach.back().right(), layout.columnLeft[column + 1]);
                    }
                }
            }
            // Every slot shows, and (the rose aside) nothing shows outside the slots.
            std::vector<bool> slotShows(reach.size(), false);
            for (int y = 0; y < layout.height; ++y) {
                for (int x = 0; x < layout.width; ++x) {
                    const std::size_t at = static_cast<std::size_t>(y) * layout.width + x;
                    if (painted.pixels[at] == full.pixels[at]) {
                        continue;
                    }
                    bool inSlot = false;
                    for (std::size_t s = 0; s < reach.size(); ++s) {
                        if (reach[s].contains({x + 0.5, y + 0.5})) {
                            inSlot = true;
                            slotShows[s] = true;
                        }
                    }
                    if (!allEmpty) {
                        ASSERT_TRUE(inSlot)
                            << "a pixel changed outside the empty places at " << x << "," << y;
                    }
                }
            }
            for (std::size_t s = 0; s < reach.size(); ++s) {
                EXPECT_TRUE(slotShows[s]) << "slot " << s << " is not painted";
            }
        }
    }
}

// The podium's medals stand in one line down each column, after its widest figure or its slots, whichever
// reaches further, whether their place holds a score or not.
TEST(LeadboardPlate, PodiumMedalsLineUpAfterFiguresOrSlots) {
    struct Case {
        int lines;
        double figuresWidth;
        double medalLeft; // after the column's left edge
    };
    // A slot ends 49 past the column's left edge; the medal follows 7 further.
    const Case cases[] = {{1, 80, 87}, {3, 80, 87}, {1, 30, 56}, {3, 30, 37}, {0, 0, 56}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.lines << " lines, figures " << c.figuresWidth);
        LeadboardPlate::Layout layout = layoutAt(1, {c.lines, 0, 0, 0});
        layout.figuresRight[0] = layout.columnLeft[0] + c.figuresWidth;
        const LeadboardPlate::Painted painted = LeadboardPlate::paint(layout);
        const auto blue = [&](double x, double y) {
            return static_cast<int>(
                painted.pixels[static_cast<std::size_t>(y) * layout.width + static_cast<std::size_t>(x)] &
                0xFF);
        };
        // Against the navy band a medal shows in any of its metals; the band's own shade is that of a place
        // far right of the column's figures.
        const double plain = layout.columnLeft[0] + 110;
        for (int place = 0; place < 3; ++place) {
            const double y = layout.firstPlaceTop + (place + 0.5) * layout.placeHeight;
            EXPECT_NE(blue(layout.columnLeft[0] + c.medalLeft + 5.5, y), blue(plain, y)) << "place " << place;
            // Past the slots, nowhere but there.
            for (const double elsewhere : {56.0, 87.0}) {
                if (elsewhere != c.medalLeft) {
                    EXPECT_EQ(blue(layout.columnLeft[0] + elsewhere + 5.5, y), blue(plain, y))
                        << "place " << place << ", no medal " << elsewhere << " past the left edge";
                }
            }
        }
    }
}

} // namespace
