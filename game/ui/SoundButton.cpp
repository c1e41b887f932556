/*
 * Builds a button over a transparent face texture and, once it joins a stage, gives it two
 * children: an animated clip for sound on and a still image for sound off. The two show methods
 * flip which child is visible, and that visibility is the only record of the state. Until the
 * children exist, the show methods do nothing and the state reads as not unmuted.
 */
#include "game/ui/SoundButton.h"

#include "engine/AssetManager.h"
#include "engine/Image.h"
#include "engine/Juggler.h"
#include "engine/MovieClip.h"
#include "engine/Renderer.h"
#include "engine/Stage.h"
#include "engine/Texture.h"

namespace game {

namespace {
// Falls back to 56 x 56 when the atlas has no such picture.
std::unique_ptr<engine::Texture> transparentFace(engine::AssetManager& assets) {
    engine::Texture* off = assets.getTexture("soundOff");
    const int w = off != nullptr ? static_cast<int>(off->width()) : 56;
    const int h = off != nullptr ? static_cast<int>(off->height()) : 56;
    return engine::Texture::empty(assets.renderer(), w, h, "soundButtonFace");
}
} // namespace

SoundButton::SoundButton(engine::AssetManager& assets) : engine::Button(nullptr), assets_(assets) {
    face_ = transparentFace(assets);
    setUpState(face_.get());
    // The base was constructed without a texture, so the face takes its size from the one just
    // set.
    face()->readjustSize();
    addEventListener(engine::Event::ADDED_TO_STAGE, this, &SoundButton::onAddedToStage);
}

SoundButton::~SoundButton() = default;

void SoundButton::onAddedToStage(engine::Event&) {
    // Runs once: joining a stage again would otherwise add a second pair of children.
    removeEventListener(engine::Event::ADDED_TO_STAGE, this, &SoundButton::onAddedToStage);
    auto clip = std::make_unique<engine::MovieClip>(assets_.getTextures("soundOn"), 3);
    soundOn_ = addChild(std::move(clip));
    stage()->juggler().add(soundOn_);
    soundOff_ = addChild(std::make_unique<engine::Image>(assets_.getTexture("soundOff")));
    // The button starts unmuted, so a mute state must be set after it is on the stage.
    showUnmuteState();
}

void SoundButton::showUnmuteState() {
    if (soundOn_ != nullptr) {
        soundOn_->setVisible(true);
        soundOff_->setVisible(false);
    }
}

void SoundButton::showMuteState() {
    if (soundOn_ != nullptr) {
        soundOn_->setVisible(false);
        soundOff_->setVisible(true);
    }
}

bool SoundButton::showsUnmuted() const {
    return soundOn_ != nullptr && soundOn_->visible();
}

} // namespace game
