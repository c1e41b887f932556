#include "game/screens/welcome/MenuArt.h"
#include "game/ui/InterfaceScale.h"

#include "engine/AssetManager.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/TextField.h"
#include "game/GameConstants.h"

namespace game {

double MenuArt::px(double referencePixels) {
    return referencePixels * InterfaceScale::current();
}

std::unique_ptr<engine::Image> MenuArt::image(engine::AssetManager& assets, const std::string& name) {
    auto picture = std::make_unique<engine::Image>(assets.getTexture(name));
    picture->setScaleX(InterfaceScale::current());
    picture->setScaleY(InterfaceScale::current());
    return picture;
}

std::unique_ptr<engine::Button> MenuArt::button(engine::AssetManager& assets, const std::string& name) {
    auto pressable = std::make_unique<engine::Button>(assets.getTexture(name));
    pressable->setScaleX(InterfaceScale::current());
    pressable->setScaleY(InterfaceScale::current());
    // A disarmed button keeps its look: the menu disarms Play and Yes only to ignore a second press.
    pressable->setAlphaWhenDisabled(1.0);
    pressable->setScaleWhenDown(0.95);
    return pressable;
}

std::unique_ptr<engine::TextField> MenuArt::text(double width, double height, const std::string& text,
                                                 double fontSize, bool bold, std::uint32_t color) {
    auto field = std::make_unique<engine::TextField>(width * InterfaceScale::current(),
                                                     height * InterfaceScale::current(), text, "Verdana",
                                                     fontSize * InterfaceScale::current(), color, bold);
    field->setHAlign(engine::HAlign::LEFT);
    field->setVAlign(engine::VAlign::TOP);
    field->setTouchable(false);
    return field;
}

} // namespace game
