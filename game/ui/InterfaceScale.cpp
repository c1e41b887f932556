#include "game/ui/InterfaceScale.h"

#include "game/GameConstants.h"

#include <algorithm>

namespace game {

double InterfaceScale::of(double screenWidth, double screenHeight) {
    return std::min(screenWidth / GameConstants::SCREEN_REF_WIDTH,
                    screenHeight / GameConstants::SCREEN_REF_HEIGHT);
}

double InterfaceScale::current() {
    if (GameConstants::fullScreenWidth <= 0 || GameConstants::fullScreenHeight <= 0) {
        return GameConstants::SCALE_X;
    }
    return of(GameConstants::fullScreenWidth, GameConstants::fullScreenHeight);
}

} // namespace game
