#pragma once

#include "engine/Event.h"

namespace game {

// Where a navigation goes. The run screen takes PLAY_AGAIN from its game-over panel itself; the menu's modes
// over the run screen are LEADBOARD and STORE; the others are the screen manager's.
enum class Destination {
    PLAY,
    PLAY_AGAIN,
    MAIN_MENU,
    WELCOME,
    SHOW_EXIT_GAME,
    LEADBOARD,
    STORE,
};

// Asks the screen manager to switch screens; `params.to` says where to go.
class NavigationEvent : public engine::Event {
public:
    static constexpr const char* CHANGE_SCREEN = "changeScreen";

    struct Params {
        Destination to;
    };

    NavigationEvent(const std::string& type, Params params, bool bubbles = false)
        : engine::Event(type, bubbles), params(params) {}

    Params params;
};

// Dispatches a navigation event to `to` from `sender`.
void navigate(engine::EventDispatcher& sender, Destination to, bool bubbles = true);

} // namespace game
