#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

// Token buckets by key (an installation id, an address): `burst` posts at once, then `perSecond`. A
// limiter with a rate of 0 lets everything through. Keys whose bucket has filled again are forgotten, so
// the table stays as large as the set of keys active in the last `burst / perSecond` seconds.
class RateLimiter {
public:
    RateLimiter(double perSecond, double burst);

    // Takes one token for `key` at `now`; false when its bucket is empty. Safe from any thread.
    bool allow(const std::string& key, std::chrono::steady_clock::time_point now);
    [[nodiscard]] std::size_t trackedKeys();

private:
    struct Bucket {
        double tokens;
        std::chrono::steady_clock::time_point at;
    };
    void forgetFullBuckets(std::chrono::steady_clock::time_point now);

    double perSecond_;
    double burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    std::chrono::steady_clock::time_point lastSweep_{};
};

} // namespace server
