#pragma once

#include "engine/Sprite.h"

#include <vector>

namespace engine {
class Event;
class Image;
} // namespace engine

namespace game {

class Assets;

// One layer of the sky: copies of one picture side by side, as many as cover the screen with one to spare,
// moved by a fraction of the run's speed and wrapped by the picture's width.
class BgLayer : public engine::Sprite {
public:
    BgLayer(Assets& assets, int layer);
    ~BgLayer() override;

    [[nodiscard]] int layer() const { return layer_; }
    [[nodiscard]] double parallaxDepth() const { return parallaxDepth_; }
    void setParallaxDepth(double depth) { parallaxDepth_ = depth; }
    [[nodiscard]] engine::Image* image1() const { return images_.empty() ? nullptr : images_[0]; }
    [[nodiscard]] engine::Image* image2() const { return images_.size() < 2 ? nullptr : images_[1]; }
    [[nodiscard]] const std::vector<engine::Image*>& images() const { return images_; }
    // The width of one copy: the distance the layer wraps by.
    [[nodiscard]] double pictureWidth() const { return pictureWidth_; }

private:
    void onAddedToStage(engine::Event& event);

    Assets& assets_;
    int layer_;
    double parallaxDepth_ = 0;
    double pictureWidth_ = 0;
    std::vector<engine::Image*> images_;
};

} // namespace game
