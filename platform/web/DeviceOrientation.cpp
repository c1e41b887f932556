/*
 * Feeds browser orientation events to a listener as accelerometer readings. The constructor
 * registers the callback, each event is converted with the screen angle of that moment, and the
 * destructor unregisters it. The listener runs directly from the browser's event, not from a
 * frame.
 */
#include "platform/web/DeviceOrientation.h"
#include "platform/web/TiltReading.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <spdlog/spdlog.h>

namespace platform::web {

namespace {

// clang-format off
EM_JS(int, brackwellScreenAngle, (), {
    var angle = screen.orientation && typeof screen.orientation.angle === 'number' ? screen.orientation.angle
                                                                                  : (window.orientation || 0);
    return ((angle % 360) + 360) % 360;
});
// clang-format on

EM_BOOL onOrientation(int, const EmscriptenDeviceOrientationEvent* event, void* userData) {
    const auto& listener = *static_cast<DeviceOrientation::Listener*>(userData);
    double ax = 0;
    double ay = 0;
    double az = 1;
    tiltReading(event->beta, event->gamma, brackwellScreenAngle(), ax, ay, az);
    listener(ax, ay, az);
    return EM_FALSE;
}

} // namespace

DeviceOrientation::DeviceOrientation(Listener listener) : listener_(std::move(listener)) {
    // The browser side keeps the address of listener_, so this object must stay where it is while
    // registered; that is why copying is deleted.
    const EMSCRIPTEN_RESULT result =
        emscripten_set_deviceorientation_callback(&listener_, EM_FALSE, onOrientation);
    if (result != EMSCRIPTEN_RESULT_SUCCESS) {
        spdlog::info("tilt: the browser gives no device orientation ({})", result);
    }
}

DeviceOrientation::~DeviceOrientation() {
    // A null callback removes the handler, so no later event reaches the destroyed listener_.
    emscripten_set_deviceorientation_callback(nullptr, EM_FALSE, nullptr);
}

} // namespace platform::web
