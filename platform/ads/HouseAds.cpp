#include "platform/ads/HouseAds.h"

#include "platform/Clock.h"

#include <spdlog/spdlog.h>
#include <utility>

namespace platform {

HouseAds::HouseAds(const Clock& clock, bool supported, double readyDelayMs, HouseAdCard card)
    : clock_(clock), supported_(supported), readyDelayMs_(readyDelayMs), card_(std::move(card)) {}

void HouseAds::initialize(const std::string& adUnitId) {
    unitId_ = adUnitId;
}

void HouseAds::loadInterstitial(const std::string& adUnitId, std::function<void()> onReceived) {
    // A card on screen is not swapped for another under the player's eyes.
    if (!supported_ || state_ == State::Showing) {
        return;
    }
    unitId_ = adUnitId;
    onReceived_ = std::move(onReceived);
    requestedAt_ = clock_.getTimer();
    state_ = State::Loading;
}

void HouseAds::showInterstitial() {
    if (state_ == State::Ready) {
        state_ = State::Showing;
    }
}

void HouseAds::poll() {
    if (state_ != State::Loading || clock_.getTimer() - requestedAt_ < readyDelayMs_) {
        return;
    }
    state_ = State::Ready;
    // The handler may request or show again; it runs on a copy so that doing so is safe.
    auto onReceived = onReceived_;
    if (onReceived) {
        try {
            onReceived();
        } catch (const std::exception& e) {
            spdlog::error("the ad-received handler failed: {}", e.what());
        }
    }
}

void HouseAds::close() {
    if (state_ == State::Showing) {
        state_ = State::Idle;
    }
}

} // namespace platform
