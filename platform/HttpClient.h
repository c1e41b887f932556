#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct HttpResult {
    bool completed = false; // a reply came back (any status)
    long status = 0;
    std::string error; // set when the request failed (refused, timed out, reset...)
};

using FormFields = std::vector<std::pair<std::string, std::string>>;

// Fire-and-forget form posts. Sending never blocks; `poll` is called once a frame on the game's thread and
// runs the callbacks of the requests that ended since the last poll.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual void postForm(const std::string& url, const FormFields& fields,
                          std::function<void(const HttpResult&)> onEnd) = 0;
    virtual void poll() = 0;
    [[nodiscard]] virtual std::size_t inFlight() const = 0;
    // Requests that have ended without a reply (refused, timed out, reset...) since the client was made.
    [[nodiscard]] virtual std::size_t failures() const { return 0; }
};

// application/x-www-form-urlencoded body, fields in the given order.
[[nodiscard]] std::string encodeForm(const FormFields& fields);

} // namespace platform
