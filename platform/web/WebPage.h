#pragma once

namespace platform::web {

// The screen the game lays itself out for in the browser: the page's viewport in device pixels (CSS size
// times the pixel ratio), in landscape (a portrait page is asked to turn and is laid out as it will be),
// brought within the sizes the game is made for (800x480 to 2560x1440) with its shape kept.
void deviceScreen(int& width, int& height);

// A page cannot close its own tab: after the game has ended, the page shows its closing screen.
void showClosingScreen();

} // namespace platform::web
