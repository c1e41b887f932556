#pragma once

#include "platform/RuntimeApplication.h"

namespace platform {

// The desktop runtime: quitting ends the main loop, keep-awake turns off the screen saver.
class DesktopApplication final : public RuntimeApplication {
public:
    DesktopApplication(std::string descriptorXml, int width, int height, bool headless)
        : RuntimeApplication(std::move(descriptorXml), width, height), headless_(headless) {}
    void setKeepAwake(bool keepAwake) override;
    [[nodiscard]] std::string deviceDescription() const override;

private:
    bool headless_;
};

} // namespace platform
