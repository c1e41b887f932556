#pragma once

#include "platform/Services.h"

namespace support {

// Puts the process-wide services back as they were when the guard was made.
class ServicesGuard {
public:
    ServicesGuard() : saved_(platform::services()) {}
    ~ServicesGuard() { platform::services() = saved_; }
    ServicesGuard(const ServicesGuard&) = delete;
    ServicesGuard& operator=(const ServicesGuard&) = delete;

private:
    platform::Services saved_;
};

} // namespace support
