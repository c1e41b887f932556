#pragma once

#include "app/autopilot/ScreenView.h"
#include "engine/Point.h"

#include <array>
#include <cstdint>
#include <random>

namespace app::autopilot {

// Where the autopilot's finger goes during flight. It keeps the hero out of the rows the obstacles on screen
// sweep (an obstacle stays dangerous until it has left the screen, also once it is behind the hero), and
// within the free rows flies at the item worth most for the way there: power-ups and diamonds before food.
//
// Like a player it misses an obstacle now and then, more often the longer the run lasts; that is what ends
// its runs.
class Steering {
public:
    // The band of the screen the hero flies in: it never rises above TOP_MARGIN nor sinks below the screen's
    // height less BOTTOM_MARGIN, and it stays in the left RIGHT_SHARE of the width.
    static constexpr double TOP_MARGIN = 100;
    static constexpr double BOTTOM_MARGIN = 150;
    static constexpr double RIGHT_SHARE = 0.6;

    explicit Steering(std::uint64_t seed);

    // A new run: full attention again.
    void reset();
    // The finger's place for this frame; `seconds` is the time flown in this run.
    [[nodiscard]] engine::Point target(const ScreenView::Sight& view, double seconds);

    // The chance of missing an obstacle that comes in after `seconds` of flight.
    [[nodiscard]] static double lapseChance(double seconds);
    // How much an item is worth chasing, by its row of the table.
    [[nodiscard]] static double worth(const ScreenView::Thing& item);

private:
    struct Watched {
        const engine::DisplayObject* object = nullptr;
        double x = 0;
        bool noticed = true;
        bool seenThisFrame = false;
    };
    struct Band {
        double low = 0;
        double high = 0;
    };
    static constexpr std::size_t MAX_WATCHED = 16;

    bool notices(const ScreenView::Thing& obstacle, double seconds);

    std::mt19937_64 random_;
    std::array<Watched, MAX_WATCHED> watched_{};
    std::array<Band, MAX_WATCHED> blocked_{};
    std::array<Band, MAX_WATCHED + 1> free_{};
};

} // namespace app::autopilot
