/*
 * Logs each address and passes it to SDL unless headless; an empty address stops at a warning,
 * before either happens.
 */
#include "platform/sdl/DesktopBrowser.h"

#include "platform/EchoText.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

namespace platform {

void DesktopBrowser::openUrl(const std::string& url) {
    if (url.empty()) {
        spdlog::warn("browser: no address set for this link");
        return;
    }
    spdlog::info("browser: open {}", platform::echoText(url));
    if (!headless_) {
        SDL_OpenURL(url.c_str());
    }
}

} // namespace platform
