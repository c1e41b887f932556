#pragma once

#include "platform/Application.h"

#include <string>

namespace platform {

// What every runtime's application holds alike: its descriptor, the device screen's size, and a quit that
// ends the main loop after the current frame. The runtimes differ in keep-awake and in how they name the
// device.
class RuntimeApplication : public Application {
public:
    RuntimeApplication(std::string descriptorXml, int width, int height)
        : descriptorXml_(std::move(descriptorXml)), width_(width), height_(height) {}
    void quit() override { quitRequested_ = true; }
    [[nodiscard]] bool quitRequested() const override { return quitRequested_; }
    [[nodiscard]] std::string descriptorXml() const override { return descriptorXml_; }
    [[nodiscard]] int fullScreenWidth() const override { return width_; }
    [[nodiscard]] int fullScreenHeight() const override { return height_; }

protected:
    // "WxH", for the device descriptions.
    [[nodiscard]] std::string screenSize() const {
        return std::to_string(width_) + "x" + std::to_string(height_);
    }

private:
    std::string descriptorXml_;
    int width_;
    int height_;
    bool quitRequested_ = false;
};

} // namespace platform
