#pragma once

#include "engine/Event.h"

#include <string>

namespace game {

// Asks the screen manager to switch screens; `params.id` names where to go.
class NavigationEvent : public engine::Event {
public:
    static constexpr const char* CHANGE_SCREEN = "changeScreen";

    struct Params {
        std::string id;
    };

    NavigationEvent(const std::string& type, Params params, bool bubbles = false)
        : engine::Event(type, bubbles), params(std::move(params)) {}

    Params params;
};

// Dispatches a navigation event with the given id from `sender`.
void navigate(engine::EventDispatcher& sender, const std::string& id, bool bubbles = true);

} // namespace game
