#pragma once

namespace engine {
struct Rectangle;
}

namespace game {

class Hero;

// The per-tick steering rules of the hero, in the order the run applies them. Angles are degrees.
class HeroSteering {
public:
    // Closes a tenth of the distance to the target, height first.
    static void followTarget(Hero& hero, double touchX, double touchY);
    // Noses towards the target's height; keeps the last angle while the target is 150 pixels or more away.
    static void tilt(Hero& hero, double touchY);
    // Keeps the hero inside the playfield; every clamp levels it.
    static void bound(Hero& hero, const engine::Rectangle& gameArea, double leftBound);
    // The drift and spin of a hit hero, with the hit ticks left before this tick's count-down.
    static void hitMotion(Hero& hero, const engine::Rectangle& gameArea, double screenHeight,
                          double hitObstacle);

    [[nodiscard]] static double rotationDegrees(const Hero& hero);
    static void setRotationDegrees(Hero& hero, double degrees);
};

} // namespace game
