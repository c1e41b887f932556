#include "platform/sdl/DesktopApplication.h"

#include <SDL.h>

namespace platform {

DesktopApplication::DesktopApplication(std::string descriptorXml, int width, int height, bool headless)
    : descriptorXml_(std::move(descriptorXml)), width_(width), height_(height), headless_(headless) {}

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
    text += " " + std::to_string(width_) + "x" + std::to_string(height_);
    return text;
}

} // namespace platform
