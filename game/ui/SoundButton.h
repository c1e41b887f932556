#pragma once

#include "engine/Button.h"

namespace engine {
class AssetManager;
class Image;
class MovieClip;
} // namespace engine

namespace game {

// The sound toggle above every screen: a transparent face the size of "soundOff", carrying the animated
// "soundOn" clip and the still "soundOff" picture, exactly one of them visible.
class SoundButton : public engine::Button {
public:
    // The room left between the button and the screen's top and left edges, in shares of its size.
    static constexpr double MARGIN_SHARE = 0.2;

    explicit SoundButton(engine::AssetManager& assets);
    ~SoundButton() override;

    void showUnmuteState();
    void showMuteState();
    [[nodiscard]] bool showsUnmuted() const;

private:
    void onAddedToStage(engine::Event& event);

    engine::AssetManager& assets_;
    std::unique_ptr<engine::Texture> face_;
    engine::MovieClip* soundOn_ = nullptr;
    engine::Image* soundOff_ = nullptr;
};

} // namespace game
