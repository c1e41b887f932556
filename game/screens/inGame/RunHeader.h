#pragma once

#include "game/gameElements/ItemKinds.h"

#include <array>
#include <cstddef>
#include <span>

namespace engine {
class AssetManager;
class DisplayObject;
class DisplayObjectContainer;
class Image;
} // namespace engine

namespace game {

struct RunState;
struct Scale;

// The run's header: a spot per consumable that has header icons (headerSpots of the run's table), lit while
// the run has bought it, in a row from the pause button towards the HUD. The icons are children of the run
// screen itself, so that they stand above the play and hold still while the play shakes.
class RunHeader {
public:
    // Adds the icons to `screen`, where the next children go; they wait hidden until shown.
    RunHeader(engine::DisplayObjectContainer& screen, engine::AssetManager& assets, const Scale& scale,
              const ItemTable& table);

    // Spots 10 pixels apart from the pause button on, ending short of `hudLeft` (the HUD's measured left
    // edge, in the screen's space): a row too long for the room between them is drawn smaller. The button
    // and the icons then stand on a plate like the HUD's, from the top edge down to `hudBottom`, so that
    // the items flying under the row never show through an icon; `density` is the screen's device pixels
    // per unit.
    void layOut(const engine::DisplayObject& pauseButton, double hudLeft, double hudBottom, double density);
    // Each spot's active or inactive icon, as the run's consumables say.
    void show(const RunState& run);
    void hide();
    // Moves every icon and the plate by (dx, dy).
    void moveBy(double dx, double dy);

    [[nodiscard]] std::span<const HeaderSpot> spots() const { return {spots_.data(), count_}; }
    // Null past the last spot.
    [[nodiscard]] engine::Image* icon(int index, bool active) const;

private:
    engine::DisplayObjectContainer& screen_;
    engine::AssetManager& assets_;
    double designScale_;
    engine::Image* plate_ = nullptr;
    std::array<HeaderSpot, HEADER_SPOTS_MAX> spots_{};
    std::size_t count_ = 0;
    std::array<engine::Image*, HEADER_SPOTS_MAX> active_{};
    std::array<engine::Image*, HEADER_SPOTS_MAX> inactive_{};
};

} // namespace game
