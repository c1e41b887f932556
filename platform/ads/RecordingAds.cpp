/*
 * Records load and show calls, and holds the latest callback until deliver().
 */
#include "platform/ads/RecordingAds.h"

namespace platform {

void RecordingAds::loadInterstitial(const std::string& adUnitId, std::function<void()> onReceived) {
    requests_.push_back(adUnitId);
    pending_ = std::move(onReceived);
}

void RecordingAds::showInterstitial() {
    ++showCalls_;
    ready_ = false;
}

bool RecordingAds::deliver() {
    if (!pending_) {
        return false;
    }
    ready_ = true;
    auto onReceived = std::move(pending_);
    // Emptied before the call, so that a load requested inside the callback stays pending.
    pending_ = nullptr;
    onReceived();
    return true;
}

} // namespace platform
