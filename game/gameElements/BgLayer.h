#pragma once

#include "engine/Sprite.h"

namespace engine {
class Event;
class Image;
} // namespace engine

namespace game {

class Assets;

// One layer of the sky: two copies of one picture side by side, moved by a fraction of the run's speed.
class BgLayer : public engine::Sprite {
public:
    BgLayer(Assets& assets, int layer);
    ~BgLayer() override;

    [[nodiscard]] int layer() const { return layer_; }
    [[nodiscard]] double parallaxDepth() const { return parallaxDepth_; }
    void setParallaxDepth(double depth) { parallaxDepth_ = depth; }
    [[nodiscard]] engine::Image* image1() const { return image1_; }
    [[nodiscard]] engine::Image* image2() const { return image2_; }

private:
    void onAddedToStage(engine::Event& event);

    Assets& assets_;
    int layer_;
    double parallaxDepth_ = 0;
    engine::Image* image1_ = nullptr;
    engine::Image* image2_ = nullptr;
};

} // namespace game
