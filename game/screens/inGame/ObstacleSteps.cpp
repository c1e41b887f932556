/*
 * Spawns obstacles from a pool, slides them towards the hero and settles what a hit costs.
 * initObstacle measures the flown pixels and calls createObstacle, which puts a pooled obstacle on
 * the list that animateObstacles then walks. An obstacle first waits at the right edge while its
 * distance runs out, then moves left until it has left the screen or the run is OVER, and goes
 * back to the pool. Speed, lives and the game state are shared through RunState, so a hit slows
 * everything else that reads the speed too.
 */
#include "game/screens/inGame/ObstacleSteps.h"

#include "game/GameContext.h"
#include "game/Sounds.h"
#include "game/gameElements/Obstacle.h"
#include "game/screens/inGame/RunScreen.h"
#include "game/screens/inGame/RunState.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

namespace {

constexpr int OBSTACLES_MIN = 4;
constexpr int OBSTACLES_MAX = 10;
// Written to the run on each hit, so a second hit restarts the count instead of adding to it.
constexpr double HIT_TICKS = 30;

// Rounding up maps 0.3 to ceil(1.2) = 2; the floor of 1 catches a draw of exactly 0, which would
// otherwise give type 0.
int obstacleType(const GameContext& context) {
    return std::max(1, static_cast<int>(std::ceil(context.random() * 4)));
}

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

} // namespace

// The pool must stay the last member: its constructor already runs the creating function below,
// which uses the references and appends to made_.
ObstacleSteps::ObstacleSteps(RunScreen& screen)
    : screen_(screen), run_(screen.run()), context_(screen.context()),
      obstaclesPool_(
          [this] {
              auto obstacle = std::make_unique<Obstacle>(screen_.assets(), screen_.context().screen.scale,
                                                         obstacleType(context_),
                                                         static_cast<int>(context_.random() * 1000 + 1000));
              // Two widths past the right edge, so a waiting obstacle is out of sight.
              obstacle->setX(run_.W + 2 * obstacle->width());
              made_.push_back(screen_.addToPlay(std::move(obstacle)));
              return made_.back();
          },
          [this](Obstacle* obstacle) { obstacle->setX(run_.W + 2 * obstacle->width()); }, OBSTACLES_MIN,
          OBSTACLES_MAX) {
    obstaclesToAnimate_.reserve(OBSTACLES_MAX);
    made_.reserve(OBSTACLES_MAX);
}

// Called per flying tick. The gap is tested before this tick's pixels are added, so the obstacle
// comes on the call after the one that fills it.
void ObstacleSteps::initObstacle() {
    if (run_.obstacleGapCount < GameConstants::OBSTACLE_GAP) {
        run_.obstacleGapCount += run_.playerSpeed * run_.elapsed;
        return;
    }
    // Reset before the pool is asked: when no obstacle is free, the spawn is skipped and a whole
    // new gap has to be flown.
    run_.obstacleGapCount = 0;
    const int type = static_cast<int>(std::ceil(context_.random() * 4));
    createObstacle(type, context_.random() * 1000 + 1000);
}

Obstacle* ObstacleSteps::createObstacle(int type, double distance) {
    Obstacle* obstacle = obstaclesPool_.checkOut();
    if (obstacle == nullptr) {
        return nullptr;
    }
    // Set before the placement below, which branches on the type; the floor turns a drawn 0 into
    // 1.
    obstacle->setType(std::max(1, type));
    obstacle->setDistance(static_cast<int>(distance));
    obstacle->setX(run_.W);
    if (obstacle->type() != GameConstants::OBSTACLE_TYPE_4) {
        if (context_.random() > 0.5) {
            obstacle->setY(run_.top());
            obstacle->setPosition(std::string_view("top"));
        } else {
            obstacle->setY(run_.bottom() - obstacle->height());
            obstacle->setPosition(std::string_view("bottom"));
        }
    } else {
        // The 1 makes the lowest place reachable. With top 100, bottom 700 and height 100 the span
        // is 501, so y runs from 100 to 600 and the obstacle's foot stays within 700.
        const double span = run_.bottom() - obstacle->height() - run_.top() + 1;
        obstacle->setY(std::floor(context_.random() * span) + run_.top());
        obstacle->setPosition(std::string_view("middle"));
    }
    obstacle->setSpeed(static_cast<int>(GameConstants::OBSTACLE_SPEED));
    obstacle->setLookOut(true);
    obstaclesToAnimate_.push_back(obstacle);
    return obstacle;
}

// Compares whole pixels, with the hero's point as the middle of its box and the obstacle's as its
// top left corner. Vertical contact counts: a hero at y 200, 50 high, covers 175 to 225 and meets
// an obstacle starting at 225 but not one at 226. Horizontally the hero's front must be strictly
// past the obstacle's left edge.
bool ObstacleSteps::hits(int heroX, int heroY, double heroWidth, double heroHeight, double obstacleX,
                         double obstacleY, double obstacleHeight) {
    const int ha = static_cast<int>(heroY - heroHeight / 2);
    const int hb = static_cast<int>(heroY + heroHeight / 2);
    const int oa = static_cast<int>(obstacleY);
    const int ob = static_cast<int>(obstacleY + obstacleHeight);
    const int hx = static_cast<int>(heroX + heroWidth / 2);
    const int ox = static_cast<int>(obstacleX);
    return hx > ox && !(hb < oa || ha > ob);
}

void ObstacleSteps::animateObstacles() {
    const RunScreen::Size hero = screen_.heroSize();
    // The index moves on only when the obstacle stays, since a removal shifts the next one into
    // the same place.
    for (std::size_t i = 0; i < obstaclesToAnimate_.size();) {
        Obstacle* obstacle = obstaclesToAnimate_[i];
        if (obstacle->distance() > 0) {
            // The fraction is dropped each tick: 1000 less 10.4 pixels leaves 989.
            obstacle->setDistance(static_cast<int>(obstacle->distance() - run_.playerSpeed * run_.elapsed));
        } else {
            obstacle->setLookOut(false);
            obstacle->setX(obstacle->x() - (run_.playerSpeed + obstacle->speed()) * run_.elapsed);
        }
        const engine::Rectangle bounds = obstacle->getBounds(obstacle->parent());
        // Tested before the hit, so that an obstacle cannot hurt a run that is already over.
        if (obstacle->x() < -bounds.width || run_.gameState == GameState::OVER) {
            disposeObstacleTemporarily(i, obstacle);
            continue;
        }
        if (hits(run_.heroX, run_.heroY, hero.width, hero.height, obstacle->x(), obstacle->y(),
                 bounds.height) &&
            !obstacle->alreadyHit()) {
            hit(*obstacle);
            // The hit may have taken the last life; this obstacle then goes at once, and those
            // after it go by the check above.
            if (run_.gameState == GameState::OVER) {
                disposeObstacleTemporarily(i, obstacle);
                continue;
            }
        }
        ++i;
    }
}

void ObstacleSteps::hit(Obstacle& obstacle) {
    // Marked first: the obstacle goes on overlapping the hero for several ticks, and the mark
    // keeps it from counting again.
    obstacle.setAlreadyHit(true);
    context_.media.sounds.sndHit.play();
    const bool bottom = obstacle.position() == "bottom";
    run_.hitObstacle = HIT_TICKS;
    const HitOutcome outcome = run_.hitOutcome();
    // Obstacles at the top and in the middle turn the opposite way to those at the bottom.
    obstacle.setRotation(radians(bottom ? outcome.turnDegrees : -outcome.turnDegrees));
    // The loss multiplies: at factor 0.5 a speed of 600 becomes 300, and 150 after another such
    // hit.
    run_.playerSpeed *= outcome.speedFactor;
    if (!outcome.costsLife) {
        return;
    }
    context_.media.sounds.sndHurt.play();
    run_.lives -= 1;
    if (run_.lives <= 0) {
        run_.lives = 0;
        screen_.endGame();
    }
    screen_.showLives(run_.lives);
}

// `index` must be the obstacle's current place in the list. The object stays a child of the play,
// ready to be used again.
void ObstacleSteps::disposeObstacleTemporarily(std::size_t index, Obstacle* obstacle) {
    obstaclesToAnimate_.erase(obstaclesToAnimate_.begin() + static_cast<std::ptrdiff_t>(index));
    obstaclesPool_.checkIn(obstacle);
}

void ObstacleSteps::disposeAll() {
    // Checks in directly, because the single disposal erases from the list this loop is walking.
    for (Obstacle* obstacle : obstaclesToAnimate_) {
        obstaclesPool_.checkIn(obstacle);
    }
    obstaclesToAnimate_.clear();
}

} // namespace game
