/*
 * Computes a landscape size from a viewport by applying one scale to both sides, so portrait input
 * is turned and the shape kept.
 */
#include "platform/web/ScreenFit.h"

#include <algorithm>
#include <cmath>

namespace platform::web {

namespace {
constexpr double MAX_LONG = 2560;
constexpr double MAX_SHORT = 1440;
constexpr double MIN_LONG = 800;
constexpr double MIN_SHORT = 480;
} // namespace

void fitDeviceScreen(double cssWidth, double cssHeight, double pixelRatio, int& width, int& height) {
    const double ratio = pixelRatio > 0 ? pixelRatio : 1;
    const double longSide = std::max({cssWidth, cssHeight, 1.0}) * ratio;
    const double shortSide = std::max(std::min(cssWidth, cssHeight), 1.0) * ratio;
    // Shrinks only: 3840x2160 gives 2/3, hence 2560x1440.
    double scale = std::min({1.0, MAX_LONG / longSide, MAX_SHORT / shortSide});
    if (longSide * scale < MIN_LONG || shortSide * scale < MIN_SHORT) {
        // The larger factor lifts both sides to their minimum: 640x360 takes 480 / 360, giving
        // 853x480.
        scale = std::max(MIN_LONG / longSide, MIN_SHORT / shortSide);
    }
    width = static_cast<int>(std::lround(longSide * scale));
    height = static_cast<int>(std::lround(shortSide * scale));
}

} // namespace platform::web
