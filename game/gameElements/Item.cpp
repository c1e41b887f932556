#include "game/gameElements/Item.h"

#include "engine/AssetManager.h"
#include "engine/Image.h"

#include <cstdio>
#include <string_view>

namespace game {

Item::Item(int foodItemType, engine::AssetManager& assets) : assets_(assets) {
    setFoodItemType(foodItemType);
}

Item::~Item() = default;

void Item::setFoodItemType(int type) {
    foodItemType_ = type;
    // Formatted on the stack: items change type many times a second.
    char name[24];
    const int length = std::snprintf(name, sizeof name, "item%d", type);
    engine::Texture* texture = assets_.getTexture(std::string_view(name, static_cast<std::size_t>(length)));
    if (image_ == nullptr) {
        image_ = addChild(std::make_unique<engine::Image>(texture));
    } else {
        image_->setTexture(texture);
        image_->readjustSize();
    }
    image_->setPosition(-image_->localWidth() / 2, -image_->localHeight() / 2);
}

} // namespace game
