#pragma once

#include "engine/Sprite.h"
#include "game/screens/welcome/MenuArt.h"

#include <memory>

namespace engine {
class AssetManager;
class Button;
class Image;
class Quad;
class Texture;
} // namespace engine

namespace game {

// The leaving question over the whole screen: the pirate asking it, yes and no, and the two store links.
// The question is part of the picture; the dialog holds no text. No, the answer to stay, has the gold face
// and yes the quieter blue one.
class ExitDialog : public engine::Sprite {
public:
    ExitDialog(const MenuArt& art, double stageWidth, double stageHeight);
    ~ExitDialog() override;

    // The one plate the whole dialog stands on.
    [[nodiscard]] engine::Image* plate() const { return tray_; }
    // Where the plate's band under the question ends, on the stage.
    [[nodiscard]] double bandBottom() const { return bandBottom_; }
    [[nodiscard]] engine::Image* pirate() const { return pirate_; }
    [[nodiscard]] engine::Button* yesButton() const { return yesButton_; }
    [[nodiscard]] engine::Button* noButton() const { return noButton_; }
    [[nodiscard]] engine::Button* moreGamesButton() const { return moreGamesButton_; }
    [[nodiscard]] engine::Button* rateMeButton() const { return rateMeButton_; }

private:
    MenuArt art_;
    std::unique_ptr<engine::Texture> plateTexture_;
    double bandBottom_ = 0;
    engine::Quad* shade_ = nullptr;
    engine::Image* tray_ = nullptr;
    engine::Image* pirate_ = nullptr;
    engine::Button* yesButton_ = nullptr;
    engine::Button* noButton_ = nullptr;
    engine::Button* moreGamesButton_ = nullptr;
    engine::Button* rateMeButton_ = nullptr;
};

} // namespace game
