#include "game/events/NavigationEvent.h"

#include "engine/EventDispatcher.h"

namespace game {

void navigate(engine::EventDispatcher& sender, const std::string& id, bool bubbles) {
    NavigationEvent event(NavigationEvent::CHANGE_SCREEN, {id}, bubbles);
    sender.dispatchEvent(event);
}

} // namespace game
