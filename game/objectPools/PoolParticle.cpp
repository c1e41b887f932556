/*
 * Emits the particle pool's member code once for the whole program.
 */
#include "game/objectPools/PoolParticle.h"

namespace game {

template class ObjectPool<Particle>;

} // namespace game
