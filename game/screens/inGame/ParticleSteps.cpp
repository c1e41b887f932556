/*
 * Throws sparkles around eaten items and sends wind streaks across the screen, each kind with its
 * own pool and its own list of particles in play. A create method takes a particle from the pool,
 * gives it random values and lists it; the matching animate method advances it by one fixed step
 * per call, regardless of the elapsed time, and returns it when it is spent. When a pool has
 * nothing free the effect is just thinner.
 */
#include "game/screens/inGame/ParticleSteps.h"

#include "game/GameContext.h"
#include "game/gameElements/Particle.h"
#include "game/screens/inGame/RunScreen.h"
#include "game/screens/inGame/RunState.h"

#include <numbers>

namespace game {

namespace {

constexpr int EAT_MIN = 20;
constexpr int EAT_MAX = 30;
constexpr int WIND_MIN = 10;
constexpr int WIND_MAX = 30;

} // namespace

// The pools come last among the members because building them calls creator's functions, which
// need the screen and the run.
ParticleSteps::ParticleSteps(RunScreen& screen)
    : screen_(screen), run_(screen.run()), context_(screen.context()),
      eatParticlesPool_(
          creator(GameConstants::PARTICLE_TYPE_1), [this](Particle* p) { park(p); }, EAT_MIN, EAT_MAX),
      windParticlesPool_(
          creator(GameConstants::PARTICLE_TYPE_2), [this](Particle* p) { park(p); }, WIND_MIN, WIND_MAX) {
    eatParticlesToAnimate_.reserve(EAT_MAX);
    windParticlesToAnimate_.reserve(WIND_MAX);
}

PoolParticle::Create ParticleSteps::creator(int type) {
    // The type is captured by value, as the pool keeps this function after creator has returned.
    return [this, type] {
        auto particle = std::make_unique<Particle>(screen_.assets(), type);
        particle->setX(run_.W + 2 * particle->width());
        return screen_.addToPlay(std::move(particle));
    };
}

// Puts a particle out of sight beyond the right edge, where new ones wait as well.
void ParticleSteps::park(Particle* particle) const {
    particle->setX(run_.W + 2 * particle->width());
}

void ParticleSteps::createEatParticle(const engine::DisplayObject& item, int count) {
    for (int i = 0; i < count; ++i) {
        Particle* particle = eatParticlesPool_.checkOut();
        if (particle == nullptr) {
            continue;
        }
        // Scattered up to 20 pixels to either side of the item and up to 40 above it.
        particle->setX(item.x() + context_.random() * 40 - 20);
        particle->setY(item.y() - context_.random() * 40);
        particle->setSpeedY(context_.random() * 10 - 5);
        particle->setSpeedX(context_.random() * 2 + 1);
        // Degrees per step, from -5 to 15, so most sparkles turn the positive way.
        particle->setSpin(context_.random() * 20 - 5);
        particle->setScale(context_.random() * 0.3 + 0.3);
        eatParticlesToAnimate_.push_back(particle);
    }
}

void ParticleSteps::animateEatParticles() {
    for (std::size_t i = 0; i < eatParticlesToAnimate_.size();) {
        Particle* p = eatParticlesToAnimate_[i];
        // The shrinking is also the lifetime: a sparkle starting at scale 0.3 lasts 10 steps, one
        // near 0.6 lasts 20.
        p->setScaleX(p->scaleX() - 0.03);
        p->setScaleY(p->scaleX());
        // A positive speed rises, and loses a fifth of itself each step.
        p->setY(p->y() - p->speedY());
        p->setSpeedY(p->speedY() - p->speedY() * 0.2);
        p->setX(p->x() + p->speedX());
        // Bends the path back to the left: a start at 2 moves the sparkle by 2, 1, 0, then -1.
        p->setSpeedX(p->speedX() - 1);
        p->setRotation(p->rotation() + p->spin() * std::numbers::pi / 180.0);
        p->setSpin(p->spin() * 1.1);
        // Only size ends a sparkle, so those in play finish their fade even when the run is over.
        if (p->scaleY() <= 0.02) {
            disposeEatParticleTemporarily(i, p);
            continue;
        }
        ++i;
    }
}

void ParticleSteps::createWindForce() {
    Particle* particle = windParticlesPool_.checkOut();
    if (particle == nullptr) {
        return;
    }
    particle->setX(run_.W);
    particle->setY(context_.random() * run_.H);
    particle->setScale(context_.random() * 0.5 + 0.5);
    windParticlesToAnimate_.push_back(particle);
}

void ParticleSteps::animateWindParticles() {
    for (std::size_t i = 0; i < windParticlesToAnimate_.size();) {
        Particle* p = windParticlesToAnimate_[i];
        // Larger streaks fly faster, from 50 pixels a step at scale 0.5 to nearly 100 at full
        // size.
        p->setX(p->x() - 100 * p->scaleX());
        // Gone once wholly past the left edge, or at once when the run is over.
        if (p->x() < -p->width() || run_.gameState == GameState::OVER) {
            disposeWindParticleTemporarily(i, p);
            continue;
        }
        ++i;
    }
}

// `index` must be this particle's place in the list; the caller then looks at the same index
// again.
void ParticleSteps::disposeEatParticleTemporarily(std::size_t index, Particle* particle) {
    eatParticlesToAnimate_.erase(eatParticlesToAnimate_.begin() + static_cast<std::ptrdiff_t>(index));
    eatParticlesPool_.checkIn(particle);
}

void ParticleSteps::disposeWindParticleTemporarily(std::size_t index, Particle* particle) {
    windParticlesToAnimate_.erase(windParticlesToAnimate_.begin() + static_cast<std::ptrdiff_t>(index));
    windParticlesPool_.checkIn(particle);
}

// Empties both lists only after their particles are checked in, leaving nothing for the animate
// methods to move.
void ParticleSteps::disposeAll() {
    for (Particle* particle : eatParticlesToAnimate_) {
        eatParticlesPool_.checkIn(particle);
    }
    eatParticlesToAnimate_.clear();
    for (Particle* particle : windParticlesToAnimate_) {
        windParticlesPool_.checkIn(particle);
    }
    windParticlesToAnimate_.clear();
}

} // namespace game
