/*
 * Makes the menu's pictures, buttons, texts and plates from reference-layout sizes, applying the
 * interface scale as each one is created. The caller owns what it gets back and still has to
 * position it and add it to a parent.
 */
#include "game/screens/welcome/MenuArt.h"

#include "engine/AssetManager.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/TextField.h"
#include "game/ui/RoundedPlate.h"

namespace game {

// At an interface scale of 1.5 a reference distance of 20 becomes 30; the result is not rounded.
double MenuArt::px(double referencePixels) const {
    return referencePixels * scale_.interfaceScale;
}

std::unique_ptr<engine::Image> MenuArt::image(const std::string& name) const {
    auto picture = std::make_unique<engine::Image>(assets_->getTexture(name));
    scale_.applyInterfaceTo(*picture);
    return picture;
}

std::unique_ptr<engine::Button> MenuArt::button(const std::string& name) const {
    auto pressable = std::make_unique<engine::Button>(assets_->getTexture(name));
    scale_.applyInterfaceTo(*pressable);
    // A disarmed button keeps its look: the menu disarms Play and Yes only to ignore a second press.
    pressable->setAlphaWhenDisabled(1.0);
    pressable->setScaleWhenDown(0.95);
    return pressable;
}

// Box and font are scaled here, so a size already put through px() would be scaled twice. Touch is
// off so that a text lying over a control does not take its presses.
std::unique_ptr<engine::TextField> MenuArt::text(double width, double height, const std::string& text,
                                                 double fontSize, bool bold, std::uint32_t color) const {
    auto field =
        std::make_unique<engine::TextField>(width * scale_.interfaceScale, height * scale_.interfaceScale,
                                            text, FONT, fontSize * scale_.interfaceScale, color, bold);
    field->setHAlign(engine::HAlign::LEFT);
    field->setVAlign(engine::VAlign::TOP);
    field->setTouchable(false);
    return field;
}

engine::Renderer& MenuArt::renderer() const {
    return assets_->renderer();
}

std::unique_ptr<Plate> MenuArt::plate(double width, double height) const {
    return std::make_unique<Plate>(assets_->renderer(), px(width), px(height), 1, scale_.interfaceScale);
}

} // namespace game
