#pragma once

#include "engine/Button.h"

#include <memory>

namespace engine {
class AssetManager;
class Event;
class Texture;
} // namespace engine

namespace game {

// The pause toggle of a run: a button without a pressed or paused look, whose whole picture reacts to touch.
class PauseButton : public engine::Button {
public:
    explicit PauseButton(engine::AssetManager& assets);
    ~PauseButton() override;

private:
    void onAddedToStage(engine::Event& event);

    engine::AssetManager& assets_;
    std::unique_ptr<engine::Texture> transparentFace_;
};

} // namespace game
