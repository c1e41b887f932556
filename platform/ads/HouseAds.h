#pragma once

#include "platform/Ads.h"

#include <cstdint>
#include <string>

namespace platform {

class Clock;

// What the house ad's card says and its colours (0xRRGGBB), as the game gives them. The ads layer only
// carries it to whoever draws the card.
struct HouseAdCard {
    std::string title;
    std::string line;
    std::string hint;
    std::uint32_t background = 0x000000;
    double backgroundAlpha = 1;
    std::uint32_t titleColour = 0xFFFFFF;
    std::uint32_t lineColour = 0xFFFFFF;
    std::uint32_t hintColour = 0xFFFFFF;
};

// The desktop ad service: the game's own full-screen card stands in for an ad network. A requested
// interstitial is ready `readyDelayMs` after the request, on the first poll past that moment, which is also
// when the ad-received callback runs. Showing it only raises `isShowing`: the card is drawn, and closed by a
// click or the back key, by the application's frame loop, which calls `close`.
class HouseAds final : public Ads {
public:
    static constexpr double DEFAULT_READY_DELAY_MS = 500;

    HouseAds(const Clock& clock, bool supported, double readyDelayMs = DEFAULT_READY_DELAY_MS,
             HouseAdCard card = {});

    void initialize(const std::string& adUnitId) override;
    [[nodiscard]] bool isSupported() const override { return supported_; }
    void loadInterstitial(const std::string& adUnitId, std::function<void()> onReceived) override;
    [[nodiscard]] bool isInterstitialReady() const override { return state_ == State::Ready; }
    void showInterstitial() override;

    // Once a frame, on the game's thread.
    void poll();
    [[nodiscard]] bool isShowing() const { return state_ == State::Showing; }
    void close();
    [[nodiscard]] const std::string& unitId() const { return unitId_; }
    [[nodiscard]] const HouseAdCard& card() const { return card_; }

private:
    enum class State { Idle, Loading, Ready, Showing };

    const Clock& clock_;
    bool supported_;
    double readyDelayMs_;
    HouseAdCard card_;
    std::string unitId_;
    State state_ = State::Idle;
    double requestedAt_ = 0;
    std::function<void()> onReceived_;
};

} // namespace platform
