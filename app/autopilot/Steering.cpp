#include "app/autopilot/Steering.h"

#include "game/gameElements/ItemKinds.h"

#include <algorithm>
#include <cmath>

namespace app::autopilot {

namespace {

// Room kept between the hero's box and an obstacle's row.
constexpr double CLEARANCE = 10;
// An item counts as reachable this far outside the free rows: the hero collects within about 70 pixels.
constexpr double COLLECT_REACH = 55;
// The finger leads the hero: the hero closes a tenth of the gap a frame, so a finger three times as far
// makes it close nearly a third, without overshooting.
constexpr double LEAD = 3;
constexpr double HOME_SHARE = 0.25;

} // namespace

Steering::Steering(std::uint64_t seed) : random_(seed) {}

void Steering::reset() {
    watched_ = {};
}

double Steering::lapseChance(double seconds) {
    return std::min(0.5, seconds / 700.0);
}

double Steering::worth(const ScreenView::Thing& item) {
    const game::ItemKindRow* row = item.row;
    // A later promotion's item is not told apart from food.
    if (row == nullptr || (row->promotion && item.kind != static_cast<int>(row->kind))) {
        return 1;
    }
    return row->chaseWorth();
}

bool Steering::notices(const ScreenView::Thing& obstacle, double seconds) {
    const double x = obstacle.bounds.x;
    Watched* free = nullptr;
    for (Watched& w : watched_) {
        if (w.object == obstacle.object) {
            // Pooled obstacles come back: one that jumped to the right is a new crossing.
            if (x > w.x + 1) {
                w.noticed = std::uniform_real_distribution<double>(0, 1)(random_) >= lapseChance(seconds);
            }
            w.x = x;
            w.seenThisFrame = true;
            return w.noticed;
        }
        if (w.object == nullptr && free == nullptr) {
            free = &w;
        }
    }
    if (free == nullptr) {
        return true;
    }
    *free = {obstacle.object, x,
             std::uniform_real_distribution<double>(0, 1)(random_) >= lapseChance(seconds), true};
    return free->noticed;
}

engine::Point Steering::target(const ScreenView::Sight& view, double seconds) {
    const engine::Rectangle& hero = view.hero;
    const double cx = hero.x + hero.width / 2;
    const double cy = hero.y + hero.height / 2;
    const double hh = hero.height / 2;
    const double top = TOP_MARGIN + hh;
    const double bottom = view.height - BOTTOM_MARGIN - hh;

    for (Watched& w : watched_) {
        w.seenThisFrame = false;
    }
    std::size_t blockedCount = 0;
    for (const ScreenView::Thing& obstacle : view.obstacles) {
        if (!notices(obstacle, seconds) || blockedCount == blocked_.size()) {
            continue;
        }
        blocked_[blockedCount++] = {obstacle.bounds.y - hh - CLEARANCE,
                                    obstacle.bounds.bottom() + hh + CLEARANCE};
    }
    for (Watched& w : watched_) {
        if (!w.seenThisFrame) {
            w = {};
        }
    }
    std::sort(blocked_.begin(), blocked_.begin() + static_cast<std::ptrdiff_t>(blockedCount),
              [](const Band& a, const Band& b) { return a.low < b.low; });

    // The free rows between the blocked ones.
    std::size_t freeCount = 0;
    double from = top;
    for (std::size_t i = 0; i < blockedCount; ++i) {
        if (blocked_[i].low > from) {
            free_[freeCount++] = {from, std::min(blocked_[i].low, bottom)};
        }
        from = std::max(from, blocked_[i].high);
        if (from >= bottom) {
            break;
        }
    }
    if (from < bottom) {
        free_[freeCount++] = {from, bottom};
    }

    double targetY = cy;
    if (freeCount > 0) {
        // The free rows nearest the hero: the way to any other crosses an obstacle's row.
        const Band* band = &free_[0];
        double nearest = 1e18;
        for (std::size_t i = 0; i < freeCount; ++i) {
            const double d = cy < free_[i].low    ? free_[i].low - cy
                             : cy > free_[i].high ? cy - free_[i].high
                                                  : 0;
            if (d < nearest) {
                nearest = d;
                band = &free_[i];
            }
        }
        targetY = std::clamp(cy, band->low, band->high);
        double best = 0;
        for (const ScreenView::Thing& item : view.items) {
            const double ix = item.centreX();
            const double iy = item.centreY();
            if (ix < hero.x || ix > cx + view.width * 0.8 || iy < band->low - COLLECT_REACH ||
                iy > band->high + COLLECT_REACH) {
                continue;
            }
            const double y = std::clamp(iy, band->low, band->high);
            const double value = worth(item) / (1 + (ix - cx) / 250 + std::abs(y - cy) / 150);
            if (value > best) {
                best = value;
                targetY = y;
            }
        }
    }
    const double homeX = std::max(hero.width * 1.1, view.width * HOME_SHARE);
    return {homeX, std::clamp(cy + (targetY - cy) * LEAD, TOP_MARGIN, view.height - 1)};
}

} // namespace app::autopilot
