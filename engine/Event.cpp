/*
 * Holds an event's content and travel state; resetForDispatch clears targets and flags but keeps
 * type, bubbling and data for reuse.
 */
#include "engine/Event.h"

namespace engine {

Event::Event(std::string type, bool bubbles, std::any data)
    : type_(std::move(type)), bubbles_(bubbles), data_(std::move(data)) {}

Event::~Event() = default;

void Event::resetForDispatch() {
    target_ = nullptr;
    currentTarget_ = nullptr;
    stopsPropagation_ = false;
    stopsImmediatePropagation_ = false;
    defaultPrevented_ = false;
}

} // namespace engine
