/*
 * Keeps the screen on through the browser's wake lock. The wish and the lock live in one object on
 * Module, shared by every call.
 */
#include "platform/web/WebApplication.h"

#include <emscripten/emscripten.h>
#include <spdlog/spdlog.h>

namespace platform {

namespace {

// clang-format off
EM_JS(void, brackwellSetWakeLock, (int wanted), {
    var state = Module.brackwellWakeLock || (Module.brackwellWakeLock = {wanted: false, lock: null});
    state.wanted = !!wanted;
    if (!('wakeLock' in navigator)) return;
    var take = function() {
        // Also runs on each visibility change: the browser drops the lock when the page is hidden,
        // so it is requested again on return if still wanted.
        if (!state.wanted || state.lock || document.visibilityState !== 'visible') return;
        navigator.wakeLock.request('screen').then(function(lock) {
            state.lock = lock;
            lock.addEventListener('release', function() { state.lock = null; });
        }).catch(function(e) { console.info('wake lock refused: ' + e); });
    };
    if (!state.listening) {
        // Registers the listener once, however often keep-awake is switched.
        state.listening = true;
        document.addEventListener('visibilitychange', take);
    }
    if (state.wanted) {
        take();
    } else if (state.lock) {
        state.lock.release();
        state.lock = null;
    }
});

// clang-format on

} // namespace

void WebApplication::setKeepAwake(bool keepAwake) {
    spdlog::debug("application: keep awake {}", keepAwake ? "on" : "off");
    brackwellSetWakeLock(keepAwake ? 1 : 0);
}

} // namespace platform
