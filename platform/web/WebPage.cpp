/*
 * Passes the page's viewport to `fitDeviceScreen` and asks the page's script for its closing
 * screen.
 */
#include "platform/web/WebPage.h"
#include "platform/web/ScreenFit.h"

#include <emscripten/emscripten.h>

namespace platform::web {

namespace {

// clang-format off
EM_JS(double, brackwellViewportWidth, (), { return window.innerWidth || 960; });
// As with the width, a reported 0 also falls back to the default, so the fit never divides up an
// empty page.
EM_JS(double, brackwellViewportHeight, (), { return window.innerHeight || 540; });
EM_JS(double, brackwellPixelRatio, (), { return window.devicePixelRatio || 1; });
EM_JS(void, brackwellShowClosingScreen, (), {
    if (typeof Module.brackwellShowClosingScreen === 'function') Module.brackwellShowClosingScreen();
});
// clang-format on

} // namespace

void deviceScreen(int& width, int& height) {
    fitDeviceScreen(brackwellViewportWidth(), brackwellViewportHeight(), brackwellPixelRatio(), width,
                    height);
}

void showClosingScreen() {
    brackwellShowClosingScreen();
}

} // namespace platform::web
