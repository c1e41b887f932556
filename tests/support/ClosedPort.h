#pragma once

#include <string>

namespace support {

// A port on 127.0.0.1 that is held but never listened on, so a connection to it is refused at once, and no
// other server can take it while the test runs.
class ClosedPort {
public:
    ClosedPort();
    ~ClosedPort();
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;

    [[nodiscard]] int port() const { return port_; }
    [[nodiscard]] std::string url(const std::string& path) const;

private:
    int socket_ = -1;
    int port_ = 0;
};

} // namespace support
