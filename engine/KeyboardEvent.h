#pragma once

#include <SDL_keycode.h>

#include "engine/Event.h"

namespace engine {

// A key press or release; key codes are SDL key codes (Android's back key arrives as BACK).
class KeyboardEvent : public Event {
public:
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";
    // A key the phone does not have (the desktop's shortcuts), sent apart from KEY_DOWN so that the phone's
    // key handlers, which act on every key-down, never see it.
    static constexpr const char* DESKTOP_KEY = "desktopKey";

    static constexpr int BACK = SDLK_AC_BACK;
    static constexpr int ESCAPE = SDLK_ESCAPE;
    static constexpr int MENU = SDLK_MENU;
    static constexpr int ENTER = SDLK_RETURN;
    static constexpr int SPACE = SDLK_SPACE;
    static constexpr int BACKSPACE = SDLK_BACKSPACE;
    static constexpr int PAUSE = SDLK_p;

    KeyboardEvent(std::string type, int keyCode);

    [[nodiscard]] int keyCode() const { return keyCode_; }

private:
    int keyCode_;
};

} // namespace engine
