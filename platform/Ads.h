#pragma once

#include <functional>
#include <string>

namespace platform {

// Interstitial advertisements.
class Ads {
public:
    virtual ~Ads() = default;
    virtual void initialize(const std::string& adUnitId) = 0;
    [[nodiscard]] virtual bool isSupported() const = 0;
    // Requests an interstitial without showing it; `onReceived` runs on the game's thread when it is ready.
    virtual void loadInterstitial(const std::string& adUnitId, std::function<void()> onReceived) = 0;
    [[nodiscard]] virtual bool isInterstitialReady() const = 0;
    virtual void showInterstitial() = 0;
};

} // namespace platform
