#pragma once

#include "engine/DisplayObject.h"

#include <array>
#include <vector>

namespace engine {
class Texture;
} // namespace engine

namespace game {

class GameContext;
class Item;

// The pale outline every item of a run wears: its silhouette grown a little, drawn for all the items before
// any of them, so that an outline never lies over a neighbour and the items of a tight pattern read as
// separate shapes. Like the items' own pictures it is drawn at the size it is shown (a little larger on a
// larger screen); it is decoration, touches nothing and is not counted in an item's bounds.
class ItemOutlines : public engine::DisplayObject {
public:
    // The largest item type with an outline of its own.
    static constexpr int MAX_TYPE = 31;

    // Draws the outlines of `items` (kept by the caller, in the same container as this) on a screen of
    // `width` by `height`.
    ItemOutlines(GameContext& context, const std::vector<Item*>& items, double width, double height);

    // The outline of an item type; null for none (no picture, or no renderer).
    [[nodiscard]] const engine::Texture* outline(int type) const;

    void render(engine::Renderer& renderer, double parentAlpha) override;

private:
    const std::vector<Item*>& items_;
    std::array<engine::Texture*, MAX_TYPE + 1> outlines_{};
    double stageWidth_;
    double stageHeight_;
};

} // namespace game
