/*
 * Names the particle pool; its extern template needs the matching explicit instantiation.
 */
#pragma once

#include "game/gameElements/Particle.h"
#include "game/objectPools/ObjectPool.h"

namespace game {

extern template class ObjectPool<Particle>;
using PoolParticle = ObjectPool<Particle>;

} // namespace game
