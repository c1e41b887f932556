#pragma once

#include "platform/Browser.h"

namespace platform {

// Opens addresses with the desktop's handler; a headless run only logs them.
class DesktopBrowser final : public Browser {
public:
    explicit DesktopBrowser(bool headless) : headless_(headless) {}
    void openUrl(const std::string& url) override;

private:
    bool headless_;
};

} // namespace platform
