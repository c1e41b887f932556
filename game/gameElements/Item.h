#pragma once

#include "engine/Sprite.h"

namespace engine {
class AssetManager;
class Image;
} // namespace engine

namespace game {

struct ItemKindRow;

// Something to pick up: food, a power-up, a diamond or an event item. Drawn at its texture's own size,
// centred on its origin; items are not scaled with the screen. The outline the run draws under it may grow
// with the screen instead (ItemOutlines): it is decoration, and the item's bounds (its width and height,
// which place it) are its picture's.
class Item : public engine::Sprite {
public:
    // `kind` is the type's row of the run's table (null for a type of no kind).
    Item(int foodItemType, const ItemKindRow* kind, engine::AssetManager& assets);
    ~Item() override;

    [[nodiscard]] int foodItemType() const { return foodItemType_; }
    // Null for a type of no kind.
    [[nodiscard]] const ItemKindRow* kind() const { return kind_; }
    void setFoodItemType(int type, const ItemKindRow* kind);
    [[nodiscard]] const engine::Image* image() const { return image_; }

    [[nodiscard]] engine::Rectangle getBounds(const engine::DisplayObject* targetSpace) const override;

private:
    engine::AssetManager& assets_;
    engine::Image* image_ = nullptr;
    int foodItemType_ = 0;
    const ItemKindRow* kind_ = nullptr;
};

} // namespace game
