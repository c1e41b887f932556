/*
 * Names the obstacle pool and stops includers from instantiating it themselves.
 */
#pragma once

#include "game/gameElements/Obstacle.h"
#include "game/objectPools/ObjectPool.h"

namespace game {

extern template class ObjectPool<Obstacle>;
using PoolObstacle = ObjectPool<Obstacle>;

} // namespace game
