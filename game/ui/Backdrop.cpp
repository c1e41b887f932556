#include "game/ui/Backdrop.h"

#include "engine/BlendMode.h"
#include "engine/Image.h"
#include "engine/Texture.h"
#include "game/GameConstants.h"

#include <algorithm>
#include <cmath>

namespace game {

double Backdrop::coverScale(double screenWidth, double screenHeight) {
    return std::max(screenWidth / GameConstants::SCREEN_REF_WIDTH,
                    screenHeight / GameConstants::SCREEN_REF_HEIGHT);
}

std::unique_ptr<engine::Image> Backdrop::image(engine::Texture* texture, double screenWidth,
                                               double screenHeight) {
    auto image = std::make_unique<engine::Image>(texture);
    // Whole pixels keep the picture a straight copy of its pixels. A wider screen than 16:9 loses sky at the
    // top rather than the cloud bank the menu's bottom row stands on; a narrower one loses both sides alike.
    image->setPosition(std::round((screenWidth - image->width()) / 2),
                       std::round(screenHeight - image->height()));
    image->setBlendMode(engine::BlendMode::NONE);
    return image;
}

} // namespace game
