#include "game/HouseAd.h"

#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"

namespace game {

platform::HouseAdCard HouseAd::card() {
    platform::HouseAdCard card;
    card.title = "More sky, more pirates!";
    card.line = "Tollerby makes games for the whole crew.";
    card.hint = "Tap anywhere to close";
    card.background = 0x1D2640;
    card.backgroundAlpha = 0.94;
    card.titleColour = 0xFFCC33;
    card.lineColour = 0xFFFFFF;
    card.hintColour = 0xFFF3D6;
    return card;
}

std::unique_ptr<engine::DisplayObject> HouseAd::build(const platform::HouseAdCard& card, double width,
                                                      double height) {
    const double w = width;
    const double h = height;
    auto sprite = std::make_unique<engine::Sprite>();
    sprite->addChild(std::make_unique<engine::Quad>(w, h, card.background))->setAlpha(card.backgroundAlpha);
    auto title = std::make_unique<engine::TextField>(w * 0.8, h * 0.25, card.title, "Verdana", h / 12,
                                                     card.titleColour, true);
    title->setPosition(w * 0.1, h * 0.25);
    sprite->addChild(std::move(title));
    auto line =
        std::make_unique<engine::TextField>(w * 0.8, h * 0.2, card.line, "Verdana", h / 24, card.lineColour);
    line->setPosition(w * 0.1, h * 0.48);
    sprite->addChild(std::move(line));
    auto hint =
        std::make_unique<engine::TextField>(w * 0.8, h * 0.1, card.hint, "Verdana", h / 30, card.hintColour);
    hint->setPosition(w * 0.1, h * 0.8);
    sprite->addChild(std::move(hint));
    return sprite;
}

} // namespace game
