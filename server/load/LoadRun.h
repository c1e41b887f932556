#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace load {

struct LoadOptions {
    std::string host = "127.0.0.1";
    int port = 8787;
    int connections = 16;
    int threads = 2;
    // Posts per second over all connections; 0 sends each post as soon as the last one is answered.
    double rate = 0;
    double seconds = 5;
    // Eight hexadecimal digits that start every installation id of the run, so that its posts can be
    // counted in the database afterwards.
    std::string prefix = "10AD0000";
    // One score post in this many; the rest are reports, as the game sends several a run.
    int scoreEvery = 4;
};

struct LoadResult {
    std::int64_t sent = 0;
    std::int64_t answered = 0;
    std::map<int, std::int64_t> statuses;
    // Posts that got no answer: the connection failed or closed.
    std::int64_t failed = 0;
    double seconds = 0;
    double p50Ms = 0;
    double p99Ms = 0;
    double maxMs = 0;
    // The installation ids whose post was answered 200.
    std::vector<std::string> acknowledged;
};

// Posts the game's report and score bodies to host:port for the given time, then waits at most two seconds
// for the answers still out. Latency is measured from the moment a post was due, so a stalled server
// shows in it even when every connection is busy.
[[nodiscard]] LoadResult runLoad(const LoadOptions& options);

// The installation id of post `n` of a run.
[[nodiscard]] std::string installationId(const std::string& prefix, std::uint64_t n);

} // namespace load
