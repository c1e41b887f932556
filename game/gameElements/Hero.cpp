#include "game/gameElements/Hero.h"

#include "engine/AssetManager.h"
#include "engine/MovieClip.h"
#include "engine/Stage.h"
#include "game/GameContext.h"

#include <cmath>
#include <limits>

namespace game {

Hero::Hero(engine::AssetManager& assets, const GameContext& context) : assets_(assets), context_(context) {
    addEventListener(engine::Event::ADDED_TO_STAGE, this, &Hero::onAddedToStage);
}

Hero::~Hero() = default;

void Hero::onAddedToStage(engine::Event&) {
    removeEventListener(engine::Event::ADDED_TO_STAGE, this, &Hero::onAddedToStage);
    state_ = HeroState::IDLE;
    const CharacterRow& character =
        context_.catalogues.CHARACTERS.at(context_.catalogues.characterNumberSelected);
    auto art = std::make_unique<engine::MovieClip>(assets_.getTextures(character.framePrefix), character.fps);
    context_.screen.scale.applyTo(*art);
    art->setPosition(std::ceil(-art->width() / 2), std::ceil(-art->height() / 2));
    heroArt_ = addChild(std::move(art));
    stage()->juggler().add(heroArt_);
}

void Hero::setHeroAnimationSpeed(int speed) {
    if (heroArt_ != nullptr) {
        heroArt_->setFps(speed == 0 ? 20 : 40);
    }
}

double Hero::width() const {
    if (heroArt_ == nullptr || heroArt_->texture() == nullptr) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return heroArt_->texture()->width();
}

double Hero::height() const {
    if (heroArt_ == nullptr || heroArt_->texture() == nullptr) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return heroArt_->texture()->height();
}

} // namespace game
