/*
 * Sends a navigation event that lives only for the dispatch, so listeners must not keep it.
 */
#include "game/events/NavigationEvent.h"

#include "engine/EventDispatcher.h"

namespace game {

void navigate(engine::EventDispatcher& sender, Destination to, bool bubbles) {
    NavigationEvent event(NavigationEvent::CHANGE_SCREEN, {to}, bubbles);
    sender.dispatchEvent(event);
}

} // namespace game
