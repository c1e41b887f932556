#pragma once

#include "platform/Application.h"

#include <string>

namespace platform {

// The desktop runtime: quitting ends the main loop, keep-awake turns off the screen saver.
class DesktopApplication final : public Application {
public:
    DesktopApplication(std::string descriptorXml, int width, int height, bool headless);
    void quit() override { quitRequested_ = true; }
    [[nodiscard]] bool quitRequested() const override { return quitRequested_; }
    void setKeepAwake(bool keepAwake) override;
    [[nodiscard]] std::string descriptorXml() const override { return descriptorXml_; }
    [[nodiscard]] std::string deviceDescription() const override;
    [[nodiscard]] int fullScreenWidth() const override { return width_; }
    [[nodiscard]] int fullScreenHeight() const override { return height_; }

private:
    std::string descriptorXml_;
    int width_;
    int height_;
    bool headless_;
    bool quitRequested_ = false;
};

} // namespace platform
