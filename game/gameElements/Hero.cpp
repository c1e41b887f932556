#include "game/gameElements/Hero.h"

#include "engine/AssetManager.h"
#include "engine/MovieClip.h"
#include "engine/Stage.h"
#include "game/GameContext.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace game {

namespace {

// Tints multiply the art: a light one keeps the outline and the shading readable.
constexpr std::uint32_t OWN_COLOURS = 0xFFFFFF;
constexpr std::uint32_t HURT_TINT = 0xFF8A80;
constexpr std::uint32_t ABSORBED_TINT = 0xFFE08A;
// A hit lasts 30 ticks: the tint blinks on and off this many ticks at a time, and stops blinking for the
// last few, so that the hero is itself again before it steers.
constexpr int BLINK_TICKS = 4;
constexpr int HIT_TICKS = 30;
constexpr int STEADY_TICKS = 6;

} // namespace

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

void Hero::showHit(double ticksLeft, bool absorbed) {
    if (heroArt_ == nullptr) {
        return;
    }
    const int left = static_cast<int>(ticksLeft);
    const bool lit = left > STEADY_TICKS && ((HIT_TICKS - left) / BLINK_TICKS) % 2 == 0;
    heroArt_->setColor(!lit ? OWN_COLOURS : absorbed ? ABSORBED_TINT : HURT_TINT);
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
