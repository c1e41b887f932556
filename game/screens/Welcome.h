#pragma once

#include "engine/Sprite.h"

namespace engine {
class AssetManager;
}

namespace game {

// The main menu with its modes: leaderboard, store and exit dialog.
class Welcome : public engine::Sprite {
public:
    explicit Welcome(engine::AssetManager& assets);
    ~Welcome() override;

    void initialize();
    void disposeTemporarily();
    void showLeadboard();
    void showStore();
    void showExitGame();

private:
    engine::AssetManager& assets_;
};

} // namespace game
