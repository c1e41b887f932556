#pragma once

#include "platform/Application.h"

#include <string>

namespace platform {

// The application in a browser page. Quitting ends the main loop (the page then shows its closing screen, as
// a page cannot close its own tab); keep-awake holds the screen wake lock where the browser offers one and
// takes it again when the page comes back to the foreground.
class WebApplication final : public Application {
public:
    WebApplication(std::string descriptorXml, int width, int height);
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
    bool quitRequested_ = false;
};

} // namespace platform
