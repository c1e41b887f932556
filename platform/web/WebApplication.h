#pragma once

#include "platform/RuntimeApplication.h"

namespace platform {

// The application in a browser page. Quitting ends the main loop (the page then shows its closing screen, as
// a page cannot close its own tab); keep-awake holds the screen wake lock where the browser offers one and
// takes it again when the page comes back to the foreground.
class WebApplication final : public RuntimeApplication {
public:
    using RuntimeApplication::RuntimeApplication;
    void setKeepAwake(bool keepAwake) override;
    [[nodiscard]] std::string deviceDescription() const override { return "Web " + screenSize(); }
};

} // namespace platform
