/*
 * Stands in for the platform's application in tests: requests from the code under test are stored
 * as plain state, and the questions it asks get fixed answers. Nothing resets the quit count, so
 * once quit() was called quitRequested() stays true, and quitCalls() shows repeats.
 */
#pragma once

#include "platform/Application.h"

namespace support {

// An application that only remembers being asked to quit.
class RecordingApplication final : public platform::Application {
public:
    void quit() override { ++quitCalls_; }
    [[nodiscard]] bool quitRequested() const override { return quitCalls_ > 0; }
    void setKeepAwake(bool keepAwake) override { keepAwake_ = keepAwake; }
    [[nodiscard]] std::string descriptorXml() const override { return {}; }
    [[nodiscard]] std::string deviceDescription() const override { return "test device"; }
    [[nodiscard]] int fullScreenWidth() const override { return 960; }
    [[nodiscard]] int fullScreenHeight() const override { return 540; }

    [[nodiscard]] int quitCalls() const { return quitCalls_; }
    [[nodiscard]] bool keepAwake() const { return keepAwake_; }

private:
    int quitCalls_ = 0;
    bool keepAwake_ = false;
};

} // namespace support
