#include "game/GameConstants.h"
#include "game/gameElements/Hero.h"
#include "game/screens/inGame/HeroSteering.h"
#include "tests/game/run/StandInScreen.h"

#include <gtest/gtest.h>

namespace {

using game::HeroSteering;

// The hero of a prepared run on a stand-in screen; at 960x540 the playfield is y 100..390, x 0..576.
class Steering : public ::testing::Test {
protected:
    game::Hero& hero() { return screen.hero(); }
    const engine::Rectangle& area() { return screen.run().gameArea; }
    runtest::StandInScreen screen;
};

TEST_F(Steering, HeroReportsItsFrameTextureUnscaled) {
    EXPECT_DOUBLE_EQ(hero().width(), 120);
    EXPECT_DOUBLE_EQ(hero().height(), 96);
    hero().setRotation(1.0);
    EXPECT_DOUBLE_EQ(hero().width(), 120);
    // This hero is not put on a stage, unlike the screen's own, and its width is not a number.
    game::Hero unborn(screen.assets(), screen.context());
    EXPECT_TRUE(std::isnan(unborn.width()));
}

TEST_F(Steering, TiltFollowsTheTargetHeightWithinThirtyDegrees) {
    struct Case {
        double before;   // degrees
        double targetDy; // target below the hero (+) or above (-)
        double after;
    };
    // Nearer than 150 the angle is a fifth of the distance, as 149 gives 29.8; from 150 on the old
    // angle stays, cut to 30 either way, so 12 stays 12 and 45 becomes 30.
    const Case cases[] = {
        {0, 100, 20},   {0, -100, -20},  {10, 0, 0},    {12, 150, 12},
        {-7, -150, -7}, {12, 149, 29.8}, {45, 400, 30}, {-80, -400, -30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.before << " deg, target " << c.targetDy);
        hero().setY(250);
        HeroSteering::setRotationDegrees(hero(), c.before);
        HeroSteering::tilt(hero(), 250 + c.targetDy);
        EXPECT_NEAR(HeroSteering::rotationDegrees(hero()), c.after, 1e-9);
    }
}

// The position is the hero's centre, so y stays within 148..342 and x ends at 576 - 60 = 516. The
// left bound applies to the centre as given, without the half width: 10 becomes 120 or 60.
TEST_F(Steering, BoundsClampInOrderAndLevelTheHero) {
    struct Case {
        double x, y, leftBound;
        double expectX, expectY;
        bool levelled;
    };
    // h / 2 = 48, w / 2 = 60; right = 576.
    const Case cases[] = {
        {300, 250, 120, 300, 250, false},  {300, 400, 120, 300, 342, true}, {300, 120, 120, 300, 148, true},
        {10, 250, 120, 120, 250, true},    {10, 250, 60, 60, 250, true},    {700, 250, 120, 516, 250, true},
        {-500, 1000, 120, 120, 342, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        hero().setPosition(c.x, c.y);
        HeroSteering::setRotationDegrees(hero(), 12);
        HeroSteering::bound(hero(), area(), c.leftBound);
        EXPECT_DOUBLE_EQ(hero().x(), c.expectX);
        EXPECT_DOUBLE_EQ(hero().y(), c.expectY);
        EXPECT_NEAR(HeroSteering::rotationDegrees(hero()), c.levelled ? 0 : 12, 1e-9);
    }
}

TEST_F(Steering, HitHeroDriftsToTheMiddleLeftAndSpinsByTwiceTheTicksLeft) {
    hero().setPosition(500, 100);
    HeroSteering::setRotationDegrees(hero(), 0);
    // One call covers a tenth of the way to (288, 195), half the playfield's right and bottom
    // edges: x goes from 500 to 478.8 and y from 100 to 109.5.
    HeroSteering::hitMotion(hero(), area(), 540, 30);
    EXPECT_DOUBLE_EQ(hero().y(), 100 - (100 - 195.0) * 0.1);
    EXPECT_DOUBLE_EQ(hero().x(), 500 - (500 - 288.0) * 0.1);
    EXPECT_NEAR(HeroSteering::rotationDegrees(hero()), 60, 1e-9);
    // Below the screen's middle the spin turns the other way.
    hero().setPosition(300, 400);
    HeroSteering::setRotationDegrees(hero(), 0);
    HeroSteering::hitMotion(hero(), area(), 540, 10);
    EXPECT_NEAR(HeroSteering::rotationDegrees(hero()), -20, 1e-9);
}

} // namespace
