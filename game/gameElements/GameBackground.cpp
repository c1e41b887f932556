#include "game/gameElements/GameBackground.h"

#include "engine/Image.h"
#include "engine/Stage.h"
#include "game/Assets.h"
#include "game/GameConstants.h"
#include "game/gameElements/BgLayer.h"

#include <cmath>
#include <string>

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
constexpr const char* SUN = "BgSun";
// In the 960x800 painting of the far layer: low enough that its glow (a third of the screen's height across)
// clears the heads-up display's plates, which reach down a sixth of it.
constexpr double SUN_X = 690;
constexpr double SUN_Y = 262;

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
        if (place.number == 0) {
            addSun();
        }
    }
    addEventListener(engine::Event::ENTER_FRAME, this, &GameBackground::onEnterFrame);
}

// The sun stands still behind the far clouds, once, round: at its place in the 960x800 painting of the far
// layer, scaled like that layer by H / 800, and as far across a wider screen as across the design's.
void GameBackground::addSun() {
    if (!assets_.has(SUN)) {
        return;
    }
    const double W = stage()->stageWidth();
    const double H = stage()->stageHeight();
    const double scale = H / 800.0;
    auto sun = std::make_unique<engine::Image>(assets_.getScaled(SUN, scale, scale));
    sun->setPosition(std::round(W * SUN_X / GameConstants::SCREEN_REF_WIDTH - sun->width() / 2),
                     std::round(SUN_Y * scale - sun->height() / 2));
    sun_ = addChild(std::move(sun));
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
    for (int number : SCROLLING) {
        BgLayer* layer = layers_[static_cast<std::size_t>(number)];
        // Wrapping by the picture's width keeps every screen width covered; with a picture one screen wide
        // it is the same movement as wrapping at the screen's width.
        const double width = layer->pictureWidth();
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
