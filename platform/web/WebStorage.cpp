#include "platform/web/WebStorage.h"

#include <emscripten/emscripten.h>

namespace platform::web {

namespace {

// The work is in WebStorage.js, linked into the page's script.
// clang-format off
EM_JS(void, brackwellMountStorage, (const char* directory), {
    Module.brackwellStorage.mount(UTF8ToString(directory));
});
EM_JS(int, brackwellStorageReady, (), {
    var state = Module.brackwellStorage.state;
    return state.ready && state.owner && !state.stopped ? 1 : 0;
});
EM_JS(void, brackwellSyncStorage, (), { Module.brackwellStorage.save(); });
// clang-format on

} // namespace

void mountPersistentStorage(const std::string& directory) {
    brackwellMountStorage(directory.c_str());
}

bool persistentStorageReady() {
    return brackwellStorageReady() != 0;
}

void syncPersistentStorage() {
    brackwellSyncStorage();
}

} // namespace platform::web
