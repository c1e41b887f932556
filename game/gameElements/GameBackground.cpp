#include "game/gameElements/GameBackground.h"

#include "engine/Stage.h"
#include "game/gameElements/BgLayer.h"

#include <cmath>

namespace game {

namespace {

struct LayerPlace {
    int number;
    double parallaxDepth;
};

// Back to front.
constexpr std::array<LayerPlace, 6> LAYERS = {
    {{0, 0.0}, {5, 0.001}, {1, 0.02}, {2, 0.2}, {3, 0.5}, {4, 1.0}}};
constexpr std::array<int, 5> SCROLLING = {1, 2, 3, 4, 5};

} // namespace

GameBackground::GameBackground(Assets& assets) : assets_(assets) {
    addEventListener(engine::Event::ADDED_TO_STAGE, this, &GameBackground::onAddedToStage);
}

GameBackground::~GameBackground() = default;

void GameBackground::onAddedToStage(engine::Event&) {
    removeEventListener(engine::Event::ADDED_TO_STAGE, this, &GameBackground::onAddedToStage);
    for (const LayerPlace& place : LAYERS) {
        auto layer = std::make_unique<BgLayer>(assets_, place.number);
        layer->setParallaxDepth(place.parallaxDepth);
        layers_[static_cast<std::size_t>(place.number)] = addChild(std::move(layer));
    }
    addEventListener(engine::Event::ENTER_FRAME, this, &GameBackground::onEnterFrame);
}

void GameBackground::scrollAfterEarlierHandlers() {
    removeEventListener(engine::Event::ENTER_FRAME, this, &GameBackground::onEnterFrame);
    addEventListener(engine::Event::ENTER_FRAME, this, &GameBackground::onEnterFrame);
}

void GameBackground::onEnterFrame(engine::Event&) {
    scroll();
}

void GameBackground::scroll() {
    if (gamePaused_ || stage() == nullptr) {
        return;
    }
    const double width = stage()->stageWidth();
    for (int number : SCROLLING) {
        BgLayer* layer = layers_[static_cast<std::size_t>(number)];
        double x = layer->x() - std::ceil(speed_ * layer->parallaxDepth());
        if (x > 0) {
            x = -width;
        }
        if (x < -width) {
            x = 0;
        }
        layer->setX(x);
    }
}

} // namespace game
