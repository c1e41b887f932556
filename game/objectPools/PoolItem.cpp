#include "game/objectPools/PoolItem.h"

namespace game {

template class ObjectPool<Item>;

} // namespace game
