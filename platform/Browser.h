#pragma once

#include <string>

namespace platform {

// Opens an address in the device's browser.
class Browser {
public:
    virtual ~Browser() = default;
    virtual void openUrl(const std::string& url) = 0;
};

} // namespace platform
