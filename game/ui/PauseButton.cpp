/*
 * Gives the button a see-through face as large as its picture, and lays the picture itself over
 * that face as a child once the button reaches the stage.
 */
#include "game/ui/PauseButton.h"

#include "engine/AssetManager.h"
#include "engine/Image.h"
#include "engine/Renderer.h"

namespace game {

namespace {

std::unique_ptr<engine::Texture> transparentLike(engine::AssetManager& assets) {
    const engine::Texture* picture = assets.getTexture("pauseButton");
    return engine::Texture::empty(assets.renderer(), static_cast<int>(picture->width()),
                                  static_cast<int>(picture->height()));
}

} // namespace

PauseButton::PauseButton(engine::AssetManager& assets)
    : engine::Button(nullptr), assets_(assets), transparentFace_(transparentLike(assets)) {
    setUpState(transparentFace_.get());
    // The base was built without a texture, so the face takes its size here.
    face()->readjustSize();
    addEventListener(engine::Event::ADDED_TO_STAGE, this, &PauseButton::onAddedToStage);
}

PauseButton::~PauseButton() = default;

void PauseButton::onAddedToStage(engine::Event&) {
    // Removed first, so that a button put on the stage again gets no second picture.
    removeEventListener(engine::Event::ADDED_TO_STAGE, this, &PauseButton::onAddedToStage);
    addChild(std::make_unique<engine::Image>(assets_.getTexture("pauseButton")));
}

} // namespace game
