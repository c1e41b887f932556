#include "game/gameElements/BgLayer.h"

#include "engine/BlendMode.h"
#include "engine/Image.h"
#include "engine/Stage.h"
#include "engine/Texture.h"
#include "game/Assets.h"

#include <cmath>

namespace game {

BgLayer::BgLayer(Assets& assets, int layer) : assets_(assets), layer_(layer) {
    addEventListener(engine::Event::ADDED_TO_STAGE, this, &BgLayer::onAddedToStage);
}

BgLayer::~BgLayer() = default;

void BgLayer::onAddedToStage(engine::Event&) {
    removeEventListener(engine::Event::ADDED_TO_STAGE, this, &BgLayer::onAddedToStage);
    const double stageWidth = stage()->stageWidth();
    const double stageHeight = stage()->stageHeight();
    // The far layers are painted for a screen 800 pixels high; the near ones keep their size and sit on the
    // bottom edge. The picture is made at its drawn size once here, so no frame stretches it.
    const bool scaled = layer_ == 0 || layer_ == 5 || layer_ == 1;
    const bool fromTop = layer_ == 0 || layer_ == 5;
    engine::Texture* texture =
        assets_.getScaled("BgLayer" + std::to_string(layer_), 1.0, scaled ? stageHeight / 800.0 : 1.0);
    pictureWidth_ = texture->width();
    const int copies = static_cast<int>(std::ceil(stageWidth / pictureWidth_)) + 1;
    const double y = fromTop ? 0.0 : stageHeight - texture->height();
    for (int i = 0; i < copies; ++i) {
        auto image = std::make_unique<engine::Image>(texture);
        if (layer_ == 1) {
            image->setBlendMode(engine::BlendMode::NONE);
        }
        image->setPosition(i * pictureWidth_, y);
        images_.push_back(addChild(std::move(image)));
    }
}

} // namespace game
