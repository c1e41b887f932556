#include "platform/web/WebStorage.h"

#include <emscripten/emscripten.h>

namespace platform::web {

namespace {

// clang-format off
EM_JS(void, brackwellMountStorage, (const char* directory), {
    var dir = UTF8ToString(directory);
    var state = Module.brackwellStorage = {dir: dir, ready: false, dirty: false, saving: false, again: false};
    var prefix = dir + '/';
    var lasting = function(path) {
        return typeof path === 'string' && path.indexOf(prefix) === 0 && !/[.]log([.][0-9]+)?$/.test(path);
    };
    var mark = function(path) { if (lasting(path)) state.dirty = true; };
    var wrap = function(name, pathOf) {
        var original = FS[name];
        FS[name] = function() {
            var result = original.apply(FS, arguments);
            try { mark(pathOf.apply(null, arguments)); } catch (e) {}
            return result;
        };
    };
    wrap('write', function(stream) { return stream.path; });
    wrap('rename', function(from, to) { return lasting(from) ? from : to; });
    wrap('unlink', function(path) { return path; });
    wrap('truncate', function(path) { return typeof path === 'string' ? path : null; });
    wrap('ftruncate', function(fd) { return FS.getStream(fd) ? FS.getStream(fd).path : null; });
    try {
        FS.mkdirTree(dir);
        FS.mount(IDBFS, {}, dir);
    } catch (e) {
        console.error('storage: cannot mount IndexedDB at ' + dir + ': ' + e);
        state.ready = true;
        return;
    }
    FS.syncfs(true, function(error) {
        if (error) console.error('storage: cannot load the saved files: ' + error);
        state.ready = true;
    });
    // Browser storage may be cleared under pressure unless the page is granted persistence.
    if (navigator.storage && navigator.storage.persist) {
        navigator.storage.persist().then(function(granted) {
            if (!granted) console.warn('storage: not persistent; the browser may evict the saved game');
        }).catch(function() {});
    }
    window.addEventListener('pagehide', function() { Module.brackwellSyncStorage(); });
    Module.brackwellSyncStorage = function() {
        if (!state.dirty) return;
        if (state.saving) { state.again = true; return; }
        state.dirty = false;
        state.saving = true;
        FS.syncfs(false, function(error) {
            state.saving = false;
            if (error) {
                console.error('storage: cannot save to IndexedDB: ' + error);
                state.dirty = true;
            }
            if (state.again) { state.again = false; state.dirty = true; Module.brackwellSyncStorage(); }
        });
    };
});

EM_JS(int, brackwellStorageReady, (), { return Module.brackwellStorage && Module.brackwellStorage.ready ? 1 : 0; });
EM_JS(void, brackwellSyncStorage, (), { if (Module.brackwellSyncStorage) Module.brackwellSyncStorage(); });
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
