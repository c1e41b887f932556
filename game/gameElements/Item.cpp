/*
 * Gives an item the picture of its type, and lets the same object change type later by swapping
 * the texture of its one image.
 */
#include "game/gameElements/Item.h"

#include "engine/AssetManager.h"
#include "engine/Image.h"
#include "game/gameElements/ItemKinds.h"

#include <cstdio>
#include <string_view>

namespace game {

Item::Item(int foodItemType, const ItemKindRow* kind, engine::AssetManager& assets) : assets_(assets) {
    setFoodItemType(foodItemType, kind);
}

Item::~Item() = default;

void Item::setFoodItemType(int type, const ItemKindRow* kind) {
    foodItemType_ = type;
    kind_ = kind;
    // The promotions after the first have textures of their own: item14, item15 ... Formatted on the stack,
    // as items change type many times a second.
    char name[24];
    std::string_view textureName = kind_ != nullptr ? kind_->texture : "";
    // Type 15 gets the promotion row, whose kind is 13, so the name is built as "item15"; type 13
    // itself uses the row's texture. A type without a row is named by its number too.
    if (kind_ == nullptr || (kind_->promotion && static_cast<int>(kind_->kind) != type)) {
        const int length = std::snprintf(name, sizeof name, "item%d", type);
        textureName = std::string_view(name, static_cast<std::size_t>(length));
    }
    engine::Texture* texture = assets_.getTexture(textureName);
    if (image_ == nullptr) {
        image_ = addChild(std::make_unique<engine::Image>(texture));
    } else {
        // The image is reused, and its size must be refitted since the new texture may differ from
        // the old one.
        image_->setTexture(texture);
        image_->readjustSize();
    }
    // Centring comes after the refit, as it uses the new size.
    image_->setPosition(-image_->localWidth() / 2, -image_->localHeight() / 2);
}

// Measures the picture alone, so other children, such as an outline, do not change the item's
// width and height.
engine::Rectangle Item::getBounds(const engine::DisplayObject* targetSpace) const {
    return image_ != nullptr ? image_->getBounds(targetSpace) : engine::Sprite::getBounds(targetSpace);
}

} // namespace game
