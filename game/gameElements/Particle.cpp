/*
 * Picks a particle's picture by type and offsets it from the sprite's origin.
 */
#include "game/gameElements/Particle.h"

#include "engine/AssetManager.h"
#include "engine/Image.h"
#include "game/GameConstants.h"

namespace game {

Particle::Particle(engine::AssetManager& assets, int type) : type_(type) {
    const char* name = type == GameConstants::PARTICLE_TYPE_1 ? "particleEat" : "particleWindForce";
    auto* image = addChild(std::make_unique<engine::Image>(assets.getTexture(name)));
    // Half the picture's own size: a 20 by 10 picture goes to (10, 5).
    image->setPosition(image->localWidth() / 2, image->localHeight() / 2);
}

Particle::~Particle() = default;

} // namespace game
