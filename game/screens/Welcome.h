#pragma once

#include "engine/Sprite.h"
#include "game/screens/welcome/MenuArt.h"

#include <memory>

namespace engine {
class AssetManager;
class Image;
class KeyboardEvent;
} // namespace engine

namespace game {

// The menu screen's modes: the menu itself, and the leaderboard, the store and the exit dialog over it.
enum class MenuMode { NONE, WELCOME, LEADBOARD, STORE, EXIT_DIALOG };

class ExitDialogMode;
class GameContext;
class LeadboardMode;
class MenuMainMode;
class StoreMode;
class WelcomeMode;

// The menu screen: the background, the title and the promotion's banner, which every mode shows over, and
// one mode at a time (MenuMainMode, LeadboardMode, StoreMode, ExitDialogMode). Built once and never rebuilt:
// initialize brings it back to the menu mode, showMode shows another over it, disposeTemporarily hides it.
// Exactly one back-key handler is subscribed on the stage at a time, forwarding to the mode that holds the
// key (the exit dialog keeps the menu's).
class Welcome : public engine::Sprite {
public:
    Welcome(engine::AssetManager& assets, GameContext& context);
    ~Welcome() override;

    void initialize();
    void disposeTemporarily();
    // LEADBOARD, STORE or EXIT_DIALOG over the menu; WELCOME is initialize.
    void showMode(MenuMode mode);

    // The mode shown; NONE before the first initialize.
    [[nodiscard]] MenuMode screenMode() const { return screenMode_; }
    [[nodiscard]] MenuMainMode& menu() const { return *menu_; }
    [[nodiscard]] LeadboardMode& leadboard() const { return *leadboard_; }
    [[nodiscard]] StoreMode& store() const { return *store_; }
    [[nodiscard]] ExitDialogMode& exitDialog() const { return *exitDialog_; }

    [[nodiscard]] engine::Image* background() const { return background_; }
    [[nodiscard]] engine::Image* title() const { return title_; }
    // Null when no promotion ran at start-up.
    [[nodiscard]] engine::Image* eventBanner() const { return eventBanner_; }

    // What the modes share.
    [[nodiscard]] const MenuArt& art() const { return art_; }
    [[nodiscard]] engine::AssetManager& assets() const { return assets_; }
    // Gives the back key to `mode`: the one handler moves to the end of the stage's listeners, as a new
    // subscription would.
    void takeBackKey(WelcomeMode& mode);
    void releaseBackKey();

private:
    void onAddedToStage(engine::Event& event);
    void drawScreen();
    void onBackKey(engine::KeyboardEvent& event);
    [[nodiscard]] bool musicCarriesOn() const;
    // The mode object shown over the menu for `mode`; null for the menu itself.
    [[nodiscard]] WelcomeMode* shownOver(MenuMode mode) const;

    engine::AssetManager& assets_;
    GameContext& context_;
    MenuArt art_;
    MenuMode screenMode_ = MenuMode::NONE;
    std::unique_ptr<MenuMainMode> menu_;
    std::unique_ptr<LeadboardMode> leadboard_;
    std::unique_ptr<StoreMode> store_;
    std::unique_ptr<ExitDialogMode> exitDialog_;
    WelcomeMode* backKeyHolder_ = nullptr;

    engine::Image* background_ = nullptr;
    engine::Image* title_ = nullptr;
    engine::Image* eventBanner_ = nullptr;
};

} // namespace game
