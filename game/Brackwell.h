#pragma once

#include "engine/Sprite.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Image;
class Texture;
} // namespace engine

namespace game {

class DisplayFramework;
class GameContext;
class MigrateScoreToLocalDB;

// The application's entry object. It lives on the runtime's own display list, which is drawn above the
// display framework: the splash picture shown there hides the framework until the screens are built.
// Everything that happens once per launch happens in its start-up sequence.
class Brackwell : public engine::Sprite {
public:
    explicit Brackwell(GameContext& context);
    ~Brackwell() override;

    // The runtime attaches the entry object to its stage; the start-up sequence runs once, here.
    void onAddedToStage();
    void onStageActive();
    void onStageDeactivate();

    // Called as soon as the splash is on the runtime's display list, before the rest of the start-up
    // sequence: the runtime shows it then, as a launch screen shows while the application loads.
    std::function<void()> onSplashShown;

    [[nodiscard]] DisplayFramework* framework() const { return framework_.get(); }
    [[nodiscard]] MigrateScoreToLocalDB* migrateScore() const { return migrateScore_.get(); }

    [[nodiscard]] static std::string generateSessionID(const GameContext& context, int strlen);
    // The splash picture while it shows; null once the screens exist.
    [[nodiscard]] engine::Image* splashScreen() const { return splashScreen_; }
    // Removes the splash picture from its parent, once the screens exist.
    void removeSplashScreen();

private:
    GameContext& context_;
    std::unique_ptr<engine::Texture> splashTexture_;
    engine::Image* splashScreen_ = nullptr;
    bool started_ = false;
    std::unique_ptr<MigrateScoreToLocalDB> migrateScore_;
    std::unique_ptr<DisplayFramework> framework_;
};

} // namespace game
