/*
 * Builds the field at its reference size and leaves the enlarging to its display scale, so callers
 * pass sizes unscaled.
 */
#include "game/ui/RunText.h"

#include "engine/TextField.h"
#include "game/GameContext.h"

namespace game {

std::unique_ptr<engine::TextField> RunText::centred(const std::string& text, double width, double height,
                                                    double size, std::uint32_t colour, const Scale& scale) {
    auto field = std::make_unique<engine::TextField>(width, height, text, "Verdana", size, colour, true);
    field->setHAlign(engine::HAlign::CENTER);
    field->setVAlign(engine::VAlign::CENTER);
    // Scaled before it is returned, so that PauseOverlay can centre it by its width.
    field->setScaleX(scale.SCALE_X);
    field->setScaleY(scale.SCALE_Y);
    field->setTouchable(false);
    return field;
}

} // namespace game
