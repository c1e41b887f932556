#pragma once

#include "engine/Event.h"

namespace game {

// Where a navigation goes. The run screen takes PLAY_AGAIN from its game-over panel itself (no screen
// changes); MAIN_MENU and WELCOME both lead back to the menu (a pop from one of its modes, else a replace);
// LEADBOARD, STORE and SHOW_EXIT_GAME show that mode over the menu, bringing the menu back first when the run
// screen is on top.
enum class Destination {
    PLAY,
    PLAY_AGAIN,
    MAIN_MENU,
    WELCOME,
    SHOW_EXIT_GAME,
    LEADBOARD,
    STORE,
};

// Asks the screen manager for a screen change; `params.to` says where to go. The manager only queues it on
// its screen stack: the screens switch at the frame loop's next apply point, after this dispatch.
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
