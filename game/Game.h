#pragma once

#include "engine/Sprite.h"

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
// switches between them on navigation events. Screens are never destroyed, only hidden and shown again.
class Game : public engine::Sprite {
public:
    explicit Game(GameContext& context);
    ~Game() override;

    // Called once, when the screens exist.
    std::function<void()> onScreensBuilt;

    [[nodiscard]] GameContext& context() const { return context_; }
    [[nodiscard]] engine::AssetManager* assets() const { return assets_.get(); }
    [[nodiscard]] InGame* screenInGame() const { return screenInGame_; }
    [[nodiscard]] Welcome* screenWelcome() const { return screenWelcome_; }
    [[nodiscard]] Preloader* screenPreloader() const { return screenPreloader_; }
    [[nodiscard]] SoundButton* soundButton() const { return soundButton_; }

private:
    GameContext& context_;
    void onAddedToStage(engine::Event& event);
    void onLoadFrame(engine::Event& event);
    void initScreens();
    void onChangeScreen(NavigationEvent& event);
    void onInGameNavigation(NavigationEvent& event);
    void onSoundButtonClick(engine::Event& event);

    std::unique_ptr<engine::AssetManager> assets_;
    InGame* screenInGame_ = nullptr;
    Welcome* screenWelcome_ = nullptr;
    Preloader* screenPreloader_ = nullptr;
    // Owned here until the first navigation adds it on top of the screens.
    std::unique_ptr<SoundButton> pendingSoundButton_;
    SoundButton* soundButton_ = nullptr;
};

} // namespace game
