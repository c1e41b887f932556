#include "app/QuitPosts.h"

#include "platform/HttpClient.h"

#include <chrono>
#include <thread>

namespace app {

namespace {
constexpr long GRACE_MS = 250;
}

std::size_t finishPostsInFlight(platform::HttpClient& http, long timeoutMs) {
    using Clock = std::chrono::steady_clock;
    // A request ends by its own time-out at the latest, counted from when it started; a little more than
    // that lets the ones started just now end by themselves.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs + GRACE_MS);
    const std::size_t failedBefore = http.failures();
    http.poll();
    while (http.inFlight() > 0 && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        http.poll();
    }
    return http.inFlight() + (http.failures() - failedBefore);
}

} // namespace app
