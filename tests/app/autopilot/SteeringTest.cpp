#include "app/autopilot/Steering.h"
#include "game/gameElements/ItemKinds.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using app::autopilot::ScreenView;
using app::autopilot::Steering;

constexpr double W = 960;
constexpr double H = 540;
constexpr double HERO_W = 120;
constexpr double HERO_H = 96;
// The flight as the game runs it: items drift left at the flight speed, obstacles 300 pixels a second
// faster, and the hero closes a tenth of the gap to the finger each frame inside its flying area.
constexpr double ITEM_STEP = 11;
constexpr double OBSTACLE_STEP = 16;

struct Flight {
    double heroX = 240;
    double heroY = 245;
    std::vector<ScreenView::Thing> items;
    std::vector<ScreenView::Thing> obstacles;
    int collected = 0;
    std::vector<int> collectedKinds;
    int hits = 0;

    ScreenView::Sight sight() const {
        return {W, H, {heroX - HERO_W / 2, heroY - HERO_H / 2, HERO_W, HERO_H}, items, obstacles};
    }

    // One frame: steer, move, and count what the game would count.
    void frame(Steering& steering) {
        const engine::Point finger = steering.target(sight(), 0.0);
        heroY += (finger.y - heroY) * 0.1;
        heroX += (finger.x - heroX) * 0.1;
        heroY = std::clamp(heroY, 100 + HERO_H / 2, H - 150 - HERO_H / 2);
        for (auto& item : items) {
            item.bounds.x -= ITEM_STEP;
        }
        std::erase_if(items, [this](const ScreenView::Thing& item) {
            const double dx = item.centreX() - heroX;
            const double dy = item.centreY() - heroY;
            if (dx * dx + dy * dy < 5000) {
                ++collected;
                collectedKinds.push_back(item.kind);
                return true;
            }
            return item.bounds.right() < 0;
        });
        for (auto& obstacle : obstacles) {
            obstacle.bounds.x -= OBSTACLE_STEP;
        }
        std::erase_if(obstacles, [this](const ScreenView::Thing& o) {
            const bool across = heroX + HERO_W / 2 > o.bounds.x;
            const bool level = !(heroY + HERO_H / 2 < o.bounds.y || heroY - HERO_H / 2 > o.bounds.bottom());
            if (across && level) {
                ++hits;
                return true;
            }
            return o.bounds.right() < 0;
        });
    }
};

ScreenView::Thing thing(double x, double y, double w, double h, int kind, int id) {
    // Distinct fake identities: the steering tells crossings apart by them and never looks inside.
    static std::array<char, 64> ids{};
    return {{x, y, w, h},
            kind,
            reinterpret_cast<const engine::DisplayObject*>(&ids[static_cast<std::size_t>(id)]),
            game::ItemKinds::find(kind)};
}

// The item kind of the table's first power-up, whatever its place in the table.
int powerUpKind() {
    for (const game::ItemKindRow& row : game::ItemKinds::ITEMS) {
        if (row.timed != nullptr) {
            return static_cast<int>(row.kind);
        }
    }
    ADD_FAILURE() << "the table lists no power-up";
    return 0;
}

struct DodgeCase {
    const char* name;
    double obstacleY;
    double obstacleHeight;
    double heroY;
};

class SteeringDodges : public ::testing::TestWithParam<DodgeCase> {};

TEST_P(SteeringDodges, AnObstacleComingInIsFlownAround) {
    const DodgeCase& c = GetParam();
    Steering steering(7);
    Flight flight;
    flight.heroY = c.heroY;
    flight.obstacles.push_back(thing(W, c.obstacleY, 150, c.obstacleHeight, 1, 0));
    // Food in the obstacle's row does not tempt it.
    for (int i = 0; i < 8; ++i) {
        flight.items.push_back(thing(W + i * 60, c.obstacleY + c.obstacleHeight / 2 - 20, 40, 40, 1, 10 + i));
    }
    for (int i = 0; i < 120; ++i) {
        flight.frame(steering);
    }
    EXPECT_EQ(flight.hits, 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, SteeringDodges,
                         ::testing::Values(DodgeCase{"top", 100, 115, 160},
                                           DodgeCase{"bottom", 270, 120, 330},
                                           DodgeCase{"middle", 200, 80, 245},
                                           DodgeCase{"topFromBelow", 100, 120, 330}),
                         [](const auto& info) { return info.param.name; });

TEST(Steering, AnObstacleBehindTheHeroStillKeepsItOutOfItsRow) {
    Steering steering(7);
    Flight flight;
    flight.heroY = 330;
    // Passed already, still on screen: the game counts a hit for any obstacle left of the hero's front.
    flight.obstacles.push_back(thing(40, 100, 150, 115, 2, 0));
    flight.items.push_back(thing(W - 200, 150, 40, 40, powerUpKind(), 1));
    for (int i = 0; i < 40; ++i) {
        flight.frame(steering);
        flight.obstacles.front().bounds.x = 40;
    }
    EXPECT_EQ(flight.hits, 0);
    EXPECT_GT(flight.heroY - HERO_H / 2, 215.0);
}

TEST(Steering, ChasesFoodAndPrefersPowerUpsAndDiamonds) {
    Steering steering(7);
    Flight flight;
    flight.heroY = 245;
    // A line of food low down, and a power-up as far ahead near the top.
    for (int i = 0; i < 10; ++i) {
        flight.items.push_back(thing(600 + i * 45, 320, 40, 40, 1 + i % 5, i));
    }
    flight.items.push_back(thing(600, 130, 40, 40, powerUpKind(), 20));
    for (int i = 0; i < 100; ++i) {
        flight.frame(steering);
    }
    ASSERT_FALSE(flight.collectedKinds.empty());
    EXPECT_EQ(flight.collectedKinds.front(), powerUpKind());
    EXPECT_GE(flight.collected, 6);
}

TEST(Steering, MissesMoreObstaclesTheLongerItFlies) {
    EXPECT_EQ(Steering::lapseChance(0), 0.0);
    EXPECT_LT(Steering::lapseChance(30), Steering::lapseChance(300));
    EXPECT_LE(Steering::lapseChance(1e6), 0.5);
}

} // namespace
