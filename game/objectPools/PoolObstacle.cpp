/*
 * Holds the single explicit instantiation that the header's extern template relies on.
 */
#include "game/objectPools/PoolObstacle.h"

namespace game {

template class ObjectPool<Obstacle>;

} // namespace game
