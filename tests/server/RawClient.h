#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace support {

// A TCP connection of the test's own, from a chosen loopback address, for what a well-behaved HTTP client
// would never send: a head alone, a body one byte at a time.
class RawClient {
public:
    // Connects from `source` (any 127.x.x.x) to 127.0.0.1:`port`; `connected()` tells whether it worked.
    RawClient(int port, const std::string& source = "127.0.0.1");
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    [[nodiscard]] bool connected() const { return fd_ >= 0; }
    // Sends all of `bytes`; false when the connection is gone.
    bool send(const std::string& bytes);
    // What arrives until the peer closes or `timeout` passes (nothing when nothing came).
    [[nodiscard]] std::string receive(std::chrono::milliseconds timeout);
    // Whether the peer has closed the connection within `timeout`.
    [[nodiscard]] bool closedWithin(std::chrono::milliseconds timeout);

private:
    int fd_ = -1;
};

// An HTTP status line's code at the front of `answer`, or 0.
[[nodiscard]] int statusOf(const std::string& answer);

} // namespace support
