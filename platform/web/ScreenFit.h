#pragma once

namespace platform::web {

// The device screen for a viewport of cssWidth x cssHeight at `pixelRatio`: its real pixels, in landscape,
// brought within the sizes the game is made for (800x480 to 2560x1440) with its shape kept.
void fitDeviceScreen(double cssWidth, double cssHeight, double pixelRatio, int& width, int& height);

} // namespace platform::web
