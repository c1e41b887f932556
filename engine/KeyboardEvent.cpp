/*
 * Passes the type to Event and keeps the key code.
 */
#include "engine/KeyboardEvent.h"

namespace engine {

KeyboardEvent::KeyboardEvent(std::string type, int keyCode) : Event(std::move(type)), keyCode_(keyCode) {}

} // namespace engine
