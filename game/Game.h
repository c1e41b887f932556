#pragma once

#include "engine/Sprite.h"
#include "game/ScreenStack.h"

#include <functional>
#include <memory>

namespace engine {
class AssetManager;
}

namespace game {

class InGame;
class Welcome;
class Preloader;
class SoundButton;
class NavigationEvent;
class GameContext;

// The screen manager, root of the display framework: loads the atlases, builds the three screens once, and
// turns the navigation events the screens send into requests on its screen stack, which it then applies:
// the host side of the stack hides and shows the screens (never destroyed, only hidden and shown again) and
// the menu's modes.
class Game : public engine::Sprite, private ScreenStack::Host {
public:
    explicit Game(GameContext& context);
    ~Game() override;

    // Called once, when the screens exist.
    std::function<void()> onScreensBuilt;
    // Called as each screen change is made, before the screens switch: a moment the player expects the
    // picture to change anyway (the page swaps in a sharper art set then).
    std::function<void()> beforeScreenChange;

    [[nodiscard]] GameContext& context() const { return context_; }
    [[nodiscard]] engine::AssetManager* assets() const { return assets_.get(); }
    [[nodiscard]] InGame* screenInGame() const { return screenInGame_; }
    [[nodiscard]] Welcome* screenWelcome() const { return screenWelcome_; }
    [[nodiscard]] Preloader* screenPreloader() const { return screenPreloader_; }
    [[nodiscard]] SoundButton* soundButton() const { return soundButton_; }
    // Null until the screens exist.
    [[nodiscard]] ScreenStack* screens() const { return screens_.get(); }
    // Makes the screen changes asked for since the last call (the frame loop's apply points).
    void applyScreenChanges();

private:
    GameContext& context_;
    void onAddedToStage(engine::Event& event);
    void onLoadFrame(engine::Event& event);
    void initScreens();
    void onNavigation(NavigationEvent& event);
    void showOverMenu(Screen mode);
    void backToMenu();
    void screenChanged(const ScreenChange& change) override;
    void leave(Screen screen);
    void enter(Screen screen);
    void raiseSoundButton();
    void onSoundButtonClick(engine::Event& event);

    std::unique_ptr<engine::AssetManager> assets_;
    InGame* screenInGame_ = nullptr;
    Welcome* screenWelcome_ = nullptr;
    Preloader* screenPreloader_ = nullptr;
    std::unique_ptr<ScreenStack> screens_;
    // Owned here until the first navigation adds it on top of the screens.
    std::unique_ptr<SoundButton> pendingSoundButton_;
    SoundButton* soundButton_ = nullptr;
};

} // namespace game
