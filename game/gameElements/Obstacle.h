#pragma once

#include "engine/Sprite.h"
#include "game/GameContext.h"

#include <array>
#include <string>
#include <string_view>

namespace engine {
class AssetManager;
class Event;
class Image;
class MovieClip;
} // namespace engine

namespace game {

// Something to avoid. Its origin is its top-left corner, which it also turns about when hit; its size is that
// of the art it shows, with the screen scale and any turn.
class Obstacle : public engine::Sprite {
public:
    Obstacle(engine::AssetManager& assets, const Scale& scale, int type, int distance, bool lookOut = true,
             int speed = 0);
    ~Obstacle() override;

    [[nodiscard]] int type() const { return type_; }
    // Readies the obstacle for another crossing and shows this type's animation.
    void setType(int type);
    [[nodiscard]] int speed() const { return speed_; }
    void setSpeed(int speed) { speed_ = speed; }
    [[nodiscard]] int distance() const { return distance_; }
    void setDistance(int distance) { distance_ = distance; }
    [[nodiscard]] bool lookOut() const { return lookOut_; }
    void setLookOut(bool lookOut) { lookOut_ = lookOut; }
    [[nodiscard]] bool alreadyHit() const { return alreadyHit_; }
    // True shows the crash picture instead of the animation.
    void setAlreadyHit(bool hit);
    // "top", "bottom" or "middle": where it was placed.
    [[nodiscard]] const std::string& position() const { return position_; }
    void setPosition(std::string_view position) { position_.assign(position); }
    using engine::Sprite::setPosition;

    // The animation of its type; null for a type without one.
    [[nodiscard]] const engine::MovieClip* art() const {
        return type_ >= 1 && type_ <= NUM_TYPES ? animations_[static_cast<std::size_t>(type_)] : nullptr;
    }

    // Only the art that shows counts: the other types' hidden animations would widen the box.
    engine::Rectangle getBounds(const engine::DisplayObject* targetSpace) const override;

private:
    static constexpr int NUM_TYPES = 4;

    void resetForReuse();
    void onAddedToStage(engine::Event& event);
    void onRemovedFromStage(engine::Event& event);
    void putOnClock(engine::MovieClip* clip, bool on);

    engine::AssetManager& assets_;
    Scale scale_;
    int type_ = 0;
    int speed_ = 0;
    int distance_ = 0;
    bool lookOut_ = true;
    bool alreadyHit_ = false;
    std::string position_;
    std::array<engine::MovieClip*, NUM_TYPES + 1> animations_{};
    engine::Image* crash_ = nullptr;
};

} // namespace game
