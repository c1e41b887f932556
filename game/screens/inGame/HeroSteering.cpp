/*
 * Moves and turns the hero one tick at a time, keeping no state of its own: each rule reads the
 * hero's position and angle and writes them back. The hero holds its angle in radians, so the
 * rules convert on the way in and out.
 */
#include "game/screens/inGame/HeroSteering.h"

#include "engine/Rectangle.h"
#include "game/gameElements/Hero.h"

#include <numbers>

namespace game {

namespace {
constexpr double MAX_TILT = 30;
}

double HeroSteering::rotationDegrees(const Hero& hero) {
    return hero.rotation() * 180.0 / std::numbers::pi;
}

void HeroSteering::setRotationDegrees(Hero& hero, double degrees) {
    hero.setRotation(degrees * std::numbers::pi / 180.0);
}

void HeroSteering::followTarget(Hero& hero, double touchX, double touchY) {
    // 200 pixels away become 180, then 162, so the approach slows as it nears.
    hero.setY(hero.y() - (hero.y() - touchY) * 0.1);
    hero.setX(hero.x() - (hero.x() - touchX) * 0.1);
}

void HeroSteering::tilt(Hero& hero, double touchY) {
    // A fifth of a degree for each pixel: a target 100 below gives 20 degrees.
    const double r = (touchY - hero.y()) * 0.2;
    if (-MAX_TILT < r && r < MAX_TILT) {
        setRotationDegrees(hero, r);
    }
    // The kept angle may lie beyond the limit, as after the spin of hitMotion, so it is clamped
    // even when no new one was set.
    const double degrees = rotationDegrees(hero);
    if (degrees > MAX_TILT) {
        setRotationDegrees(hero, MAX_TILT);
    } else if (degrees < -MAX_TILT) {
        setRotationDegrees(hero, -MAX_TILT);
    }
}

void HeroSteering::bound(Hero& hero, const engine::Rectangle& gameArea, double leftBound) {
    const double w = hero.width();
    const double h = hero.height();
    const double top = gameArea.y;
    const double bottom = gameArea.y + gameArea.height;
    const double right = gameArea.x + gameArea.width;
    if (hero.y() > bottom - h / 2) {
        hero.setY(bottom - h / 2);
        hero.setRotation(0);
    }
    if (hero.y() < top + h / 2) {
        hero.setY(top + h / 2);
        hero.setRotation(0);
    }
    // Unlike the other three edges, the left takes no half size off; leftBound is used as it
    // stands.
    if (hero.x() < leftBound) {
        hero.setX(leftBound);
        hero.setRotation(0);
    }
    if (hero.x() > right - w / 2) {
        hero.setX(right - w / 2);
        hero.setRotation(0);
    }
}

void HeroSteering::hitMotion(Hero& hero, const engine::Rectangle& gameArea, double screenHeight,
                             double hitObstacle) {
    hero.setY(hero.y() - (hero.y() - (gameArea.y + gameArea.height) / 2) * 0.1);
    hero.setX(hero.x() - (hero.x() - gameArea.width / 2) * 0.1);
    // The turn shrinks with the ticks left: 5 give 10 degrees, 1 gives 2.
    const double turn = 2 * hitObstacle;
    setRotationDegrees(hero, rotationDegrees(hero) + (hero.y() > screenHeight * 0.5 ? -turn : turn));
}

} // namespace game
