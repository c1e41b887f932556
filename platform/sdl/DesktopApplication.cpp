/*
 * Maps keep-awake to SDL's screen saver switch, which is inverted, and describes the device as
 * platform name, headless mark and screen size.
 */
#include "platform/sdl/DesktopApplication.h"

#include <SDL.h>

namespace platform {

void DesktopApplication::setKeepAwake(bool keepAwake) {
    if (keepAwake) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

std::string DesktopApplication::deviceDescription() const {
    std::string text = SDL_GetPlatform();
    text += headless_ ? " (headless)" : "";
    text += " " + screenSize();
    return text;
}

} // namespace platform
