#pragma once

#include "engine/Sprite.h"

namespace engine {
class AssetManager;
class Event;
class MovieClip;
} // namespace engine

namespace game {

class GameContext;

enum class HeroState { IDLE, FLYING, HIT };

// The flying pirate. Its art is the selected character's flight animation, scaled to the screen; the size it
// reports is that of the current frame's texture, unscaled, because every bound and collision of a run is
// measured with it.
class Hero : public engine::Sprite {
public:
    Hero(engine::AssetManager& assets, const GameContext& context);
    ~Hero() override;

    [[nodiscard]] HeroState state() const { return state_; }
    void setState(HeroState state) { state_ = state; }

    // 0 slows the flight animation to 20 frames per second, anything else speeds it to 40.
    void setHeroAnimationSpeed(int speed);

    // The hit state's look, which the play never reads: while `ticksLeft` of a hit's ticks remain the hero
    // blinks in the red of a lost life, or in the speed power-up's gold when that took the hit; 0 shows it
    // in its own colours.
    void showHit(double ticksLeft, bool absorbed);

    // These hide the display bounds on purpose: NaN until the art exists.
    [[nodiscard]] double width() const;
    [[nodiscard]] double height() const;

    [[nodiscard]] engine::MovieClip* heroArt() const { return heroArt_; }

private:
    void onAddedToStage(engine::Event& event);

    engine::AssetManager& assets_;
    const GameContext& context_;
    engine::MovieClip* heroArt_ = nullptr;
    HeroState state_ = HeroState::IDLE;
};

} // namespace game
