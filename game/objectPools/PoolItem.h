/*
 * Declares the Item pool, whose member code is instantiated in one source file.
 */
#pragma once

#include "game/gameElements/Item.h"
#include "game/objectPools/ObjectPool.h"

namespace game {

extern template class ObjectPool<Item>;
using PoolItem = ObjectPool<Item>;

} // namespace game
