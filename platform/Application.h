#pragma once

#include <string>

namespace platform {

// The application as the runtime sees it: its descriptor, its idle mode, and its end.
class Application {
public:
    virtual ~Application() = default;
    // Asks the runtime to end the application; the main loop stops after the current frame.
    virtual void quit() = 0;
    [[nodiscard]] virtual bool quitRequested() const = 0;
    // Keep-awake: the screen does not dim or lock while the game runs.
    virtual void setKeepAwake(bool keepAwake) = 0;
    // The application descriptor's XML text (it carries the version number).
    [[nodiscard]] virtual std::string descriptorXml() const = 0;
    [[nodiscard]] virtual std::string deviceDescription() const = 0;
    [[nodiscard]] virtual int fullScreenWidth() const = 0;
    [[nodiscard]] virtual int fullScreenHeight() const = 0;
};

} // namespace platform
