/*
 * Builds one background layer when it first reaches the stage, because its scale and position need
 * the stage's height. Until then both image pointers are null.
 */
#include "game/gameElements/BgLayer.h"

#include "engine/BlendMode.h"
#include "engine/Image.h"
#include "engine/Stage.h"
#include "game/Assets.h"

namespace game {

BgLayer::BgLayer(Assets& assets, int layer) : assets_(assets), layer_(layer) {
    addEventListener(engine::Event::ADDED_TO_STAGE, this, &BgLayer::onAddedToStage);
}

BgLayer::~BgLayer() = default;

void BgLayer::onAddedToStage(engine::Event&) {
    // Runs once only; being added to a stage again would otherwise append a second pair of images.
    removeEventListener(engine::Event::ADDED_TO_STAGE, this, &BgLayer::onAddedToStage);
    const double stageHeight = stage()->stageHeight();
    engine::Texture* texture = assets_.getTexture("BgLayer" + std::to_string(layer_));
    // The far layers are painted for a screen 800 pixels high; the near ones keep their size and sit on the
    // bottom edge.
    const bool scaled = layer_ == 0 || layer_ == 5 || layer_ == 1;
    const bool fromTop = layer_ == 0 || layer_ == 5;
    for (engine::Image** slot : {&image1_, &image2_}) {
        auto image = std::make_unique<engine::Image>(texture);
        if (scaled) {
            // Only the height is stretched: a stage 1200 high gives a factor of 1.5, and the width
            // stays the picture's.
            image->setScaleY(stageHeight / 800.0);
        }
        if (layer_ == 1) {
            image->setBlendMode(engine::BlendMode::NONE);
        }
        *slot = addChild(std::move(image));
    }
    image1_->setX(0);
    // The second copy starts where the first ends, leaving no gap.
    image2_->setX(image2_->width());
    // The height already includes the scale: on a stage 600 high, a near picture 200 high gets y =
    // 400.
    const double y = fromTop ? 0.0 : stageHeight - image1_->height();
    image1_->setY(y);
    image2_->setY(y);
}

} // namespace game
