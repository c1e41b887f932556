#pragma once

#include "platform/Browser.h"

#include <string>
#include <vector>

namespace support {

// A browser that only remembers the addresses it was asked to open.
class RecordingBrowser final : public platform::Browser {
public:
    void openUrl(const std::string& url) override { opened_.push_back(url); }
    [[nodiscard]] const std::vector<std::string>& opened() const { return opened_; }

private:
    std::vector<std::string> opened_;
};

} // namespace support
