#pragma once

#include "game/screens/welcome/WelcomeMode.h"

namespace engine {
class Button;
class DisplayObject;
class Event;
class Image;
} // namespace engine

namespace game {

class GameContext;
class Welcome;
enum class MenuMode;

// The menu itself: the floating hero, play, the leaderboard, store and exit buttons, and the rate-me and
// more-games links on the bottom row. Its back key asks for the exit dialog.
class MenuMainMode final : public WelcomeMode {
public:
    MenuMainMode(Welcome& screen, GameContext& context);

    // Its controls, in their drawing order, once the screen is on the stage.
    void build();
    // The bottom row; the leaderboard's back button sits on it too.
    void layoutBottomRow();

    void enter() override;
    // Stops the hero's floating.
    void leave() override;
    void onBackKey(engine::KeyboardEvent& event) override;

    // Hides what the given mode covers of the menu.
    void showUnder(MenuMode mode);
    // "No" on the exit dialog puts rate-me above more-games for the rest of the launch.
    void stackLinks();
    // Whether any pirate is still marked new, which the store button shows.
    void checkStoreNew();

    [[nodiscard]] bool storeNew() const { return storeNew_; }
    [[nodiscard]] engine::Image* hero() const { return hero_; }
    [[nodiscard]] engine::Button* playButton() const { return playButton_; }
    [[nodiscard]] engine::Button* leadboardButton() const { return leadboardButton_; }
    [[nodiscard]] engine::Button* storeButton() const { return storeButton_; }
    [[nodiscard]] engine::Button* storeButtonNew() const { return storeButtonNew_; }
    [[nodiscard]] engine::Button* exitButton() const { return exitButton_; }
    [[nodiscard]] engine::Button* rateMeButton() const { return rateMeButton_; }
    [[nodiscard]] engine::Button* moreGamesButton() const { return moreGamesButton_; }

private:
    void setContentVisible(bool visible);
    [[nodiscard]] bool lifetimeTotalReachesRateMe();
    void floatingAnimation(engine::Event& event);

    void onPlayClick(engine::Event& event);
    void onLeadboardClick(engine::Event& event);
    void onStoreBtnClick(engine::Event& event);
    void onExitClick(engine::Event& event);
    void onRateMeBtnClick(engine::Event& event);
    void onMoreGamesBtnClick(engine::Event& event);

    Welcome& screen_;
    GameContext& context_;
    bool storeNew_ = false;
    bool linksStacked_ = false;

    engine::Image* hero_ = nullptr;
    engine::Button* playButton_ = nullptr;
    engine::Button* leadboardButton_ = nullptr;
    engine::Button* storeButton_ = nullptr;
    engine::Button* storeButtonNew_ = nullptr;
    engine::Button* exitButton_ = nullptr;
    engine::Button* rateMeButton_ = nullptr;
    engine::Button* moreGamesButton_ = nullptr;
};

} // namespace game
