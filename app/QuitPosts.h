#pragma once

#include <cstddef>

namespace platform {
class HttpClient;
}

namespace app {

// At quit, gives the posts still in flight up to `timeoutMs` of real time to end (their callbacks run as in
// a frame). Returns how many of them are lost: those that ended without a reply, and those still going when
// the time is up.
std::size_t finishPostsInFlight(platform::HttpClient& http, long timeoutMs);

} // namespace app
