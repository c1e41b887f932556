#pragma once

#include "game/objectPools/PoolParticle.h"

#include <cstddef>
#include <vector>

namespace engine {
class DisplayObject;
}

namespace game {

class Particle;
class RunScreen;
struct RunState;
class GameContext;

// The decoration of a run: the sparkles where an item is eaten and the wind streaks of fast flight.
class ParticleSteps {
public:
    // Builds the eat and wind pools, whose first particles join the screen at once.
    explicit ParticleSteps(RunScreen& screen);

    void createEatParticle(const engine::DisplayObject& item, int count = 2);
    void animateEatParticles();
    void createWindForce();
    void animateWindParticles();
    void disposeEatParticleTemporarily(std::size_t index, Particle* particle);
    void disposeWindParticleTemporarily(std::size_t index, Particle* particle);
    // Every particle in play back to its pool.
    void disposeAll();

    [[nodiscard]] const std::vector<Particle*>& eatParticlesToAnimate() const {
        return eatParticlesToAnimate_;
    }
    [[nodiscard]] const std::vector<Particle*>& windParticlesToAnimate() const {
        return windParticlesToAnimate_;
    }
    [[nodiscard]] PoolParticle& eatParticlesPool() { return eatParticlesPool_; }
    [[nodiscard]] PoolParticle& windParticlesPool() { return windParticlesPool_; }

private:
    PoolParticle::Create creator(int type);
    void park(Particle* particle) const;

    RunScreen& screen_;
    RunState& run_;
    GameContext& context_;
    std::vector<Particle*> eatParticlesToAnimate_;
    std::vector<Particle*> windParticlesToAnimate_;
    PoolParticle eatParticlesPool_;
    PoolParticle windParticlesPool_;
};

} // namespace game
