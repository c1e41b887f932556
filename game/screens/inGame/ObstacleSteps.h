#pragma once

#include "game/objectPools/PoolObstacle.h"

#include <cstddef>
#include <vector>

namespace game {

class Obstacle;
class RunScreen;
struct RunState;
class GameContext;

// The obstacle steps of a run: spawning one after every stretch of flight, moving the ones in play and
// testing them against the hero.
class ObstacleSteps {
public:
    // Builds the obstacle pool, whose first obstacles join the screen's play at once.
    explicit ObstacleSteps(RunScreen& screen);

    void initObstacle();
    // Null when the pool is dry.
    Obstacle* createObstacle(int type = 1, double distance = 0);
    void animateObstacles();
    void disposeObstacleTemporarily(std::size_t index, Obstacle* obstacle);
    // Every obstacle in play back to the pool.
    void disposeAll();

    // The integer hit test of an obstacle against the hero's box around (heroX, heroY).
    [[nodiscard]] static bool hits(int heroX, int heroY, double heroWidth, double heroHeight,
                                   double obstacleX, double obstacleY, double obstacleHeight);

    [[nodiscard]] const std::vector<Obstacle*>& obstaclesToAnimate() const { return obstaclesToAnimate_; }
    // Every obstacle the pool has made, in the order it made them: their order on the screen.
    [[nodiscard]] const std::vector<Obstacle*>& made() const { return made_; }
    [[nodiscard]] PoolObstacle& obstaclesPool() { return obstaclesPool_; }

private:
    void hit(Obstacle& obstacle);

    RunScreen& screen_;
    RunState& run_;
    GameContext& context_;
    std::vector<Obstacle*> obstaclesToAnimate_;
    std::vector<Obstacle*> made_;
    PoolObstacle obstaclesPool_;
};

} // namespace game
