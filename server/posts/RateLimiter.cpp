/*
 * Refills a key's bucket by the time since its last call, then tries to take one token, under one
 * mutex; a periodic sweep inside the same call drops buckets that are full again.
 */
#include "server/posts/RateLimiter.h"

#include <algorithm>

namespace server {

// With a burst below 1 a bucket could never hold a whole token.
RateLimiter::RateLimiter(double perSecond, double burst)
    : perSecond_(perSecond), burst_(std::max(burst, 1.0)) {}

bool RateLimiter::allow(const std::string& key, std::chrono::steady_clock::time_point now) {
    if (perSecond_ <= 0) {
        return true;
    }
    std::lock_guard lock(mutex_);
    if (now - lastSweep_ > std::chrono::seconds(10)) {
        forgetFullBuckets(now);
        lastSweep_ = now;
    }
    // A new key starts full. At 2 per second, 0.4 tokens grow to 1.4 in half a second, enough for
    // one post.
    auto [found, added] = buckets_.try_emplace(key, Bucket{burst_, now});
    Bucket& bucket = found->second;
    const double elapsed = std::chrono::duration<double>(now - bucket.at).count();
    bucket.tokens = std::min(burst_, bucket.tokens + elapsed * perSecond_);
    bucket.at = now;
    if (bucket.tokens < 1.0) {
        return false;
    }
    bucket.tokens -= 1.0;
    return true;
}

std::size_t RateLimiter::trackedKeys() {
    std::lock_guard lock(mutex_);
    return buckets_.size();
}

void RateLimiter::forgetFullBuckets(std::chrono::steady_clock::time_point now) {
    for (auto at = buckets_.begin(); at != buckets_.end();) {
        const double elapsed = std::chrono::duration<double>(now - at->second.at).count();
        // A full bucket equals a new one, so erasing it changes no answer.
        if (at->second.tokens + elapsed * perSecond_ >= burst_) {
            at = buckets_.erase(at);
        } else {
            ++at;
        }
    }
}

} // namespace server
