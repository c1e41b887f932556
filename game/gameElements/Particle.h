#pragma once

#include "engine/Sprite.h"

namespace engine {
class AssetManager;
}

namespace game {

// A decoration sprite: an eat sparkle (type 1) or a wind streak (type 2), unscaled. The picture lies below
// and to the right of the origin, so a spinning sparkle swings about a point off its corner.
class Particle : public engine::Sprite {
public:
    Particle(engine::AssetManager& assets, int type);
    ~Particle() override;

    [[nodiscard]] int type() const { return type_; }
    [[nodiscard]] double speedX() const { return speedX_; }
    void setSpeedX(double value) { speedX_ = value; }
    [[nodiscard]] double speedY() const { return speedY_; }
    void setSpeedY(double value) { speedY_ = value; }
    [[nodiscard]] double spin() const { return spin_; }
    void setSpin(double value) { spin_ = value; }

private:
    int type_;
    double speedX_ = 0;
    double speedY_ = 0;
    double spin_ = 0;
};

} // namespace game
