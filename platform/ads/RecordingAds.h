#pragma once

#include "platform/Ads.h"

#include <vector>

namespace platform {

// An ad service for tests: it records what the game asks for, and an interstitial arrives only when the
// test calls `deliver`.
class RecordingAds final : public Ads {
public:
    explicit RecordingAds(bool supported = true) : supported_(supported) {}

    void initialize(const std::string& adUnitId) override { initialized_.push_back(adUnitId); }
    [[nodiscard]] bool isSupported() const override { return supported_; }
    void loadInterstitial(const std::string& adUnitId, std::function<void()> onReceived) override;
    [[nodiscard]] bool isInterstitialReady() const override { return ready_; }
    void showInterstitial() override;

    // Makes the last requested interstitial ready and runs its ad-received callback; false when none is
    // pending.
    bool deliver();
    void setSupported(bool supported) { supported_ = supported; }

    [[nodiscard]] const std::vector<std::string>& initialized() const { return initialized_; }
    [[nodiscard]] const std::vector<std::string>& requests() const { return requests_; }
    [[nodiscard]] int showCalls() const { return showCalls_; }

private:
    bool supported_;
    bool ready_ = false;
    int showCalls_ = 0;
    std::vector<std::string> initialized_;
    std::vector<std::string> requests_;
    std::function<void()> pending_;
};

} // namespace platform
