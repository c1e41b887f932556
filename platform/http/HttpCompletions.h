#pragma once

#include "platform/HttpClient.h"

#include <functional>
#include <vector>

namespace platform {

// The requests an HTTP client has seen end, waiting for its next poll to run their callbacks on the game's
// thread, in the order they ended. A callback that fails is logged and the others still run; a callback
// that polls again runs nothing (the outer run finishes the job, in order).
class HttpCompletions {
public:
    void add(std::function<void(const HttpResult&)> onEnd, HttpResult result);
    void run();
    [[nodiscard]] std::size_t size() const { return ended_.size(); }

private:
    struct Ended {
        std::function<void(const HttpResult&)> onEnd;
        HttpResult result;
    };
    std::vector<Ended> ended_;
    std::vector<Ended> running_;
    bool runningNow_ = false;
};

} // namespace platform
