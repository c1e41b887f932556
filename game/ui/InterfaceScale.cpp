/*
 * Takes the smaller axis ratio, so a 1920x540 screen gives min(2, 1) = 1.
 */
#include "game/ui/InterfaceScale.h"

#include "game/GameConstants.h"

#include <algorithm>

namespace game {

double InterfaceScale::of(double screenWidth, double screenHeight) {
    return std::min(screenWidth / GameConstants::SCREEN_REF_WIDTH,
                    screenHeight / GameConstants::SCREEN_REF_HEIGHT);
}

} // namespace game
