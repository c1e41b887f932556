/*
 * Gives the plain container its defaulted constructor and destructor, nothing more.
 */
#include "engine/Sprite.h"

namespace engine {

Sprite::Sprite() = default;

Sprite::~Sprite() = default;

} // namespace engine
