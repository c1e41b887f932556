/*
 * Downloads a set of art files over `fetch` and writes them into emscripten's in-memory file
 * system. The work is one promise chain in JavaScript: wait for the service worker, read the list
 * of sets, fetch the files, write them, and then store the scale on `Module`. C++ starts the chain
 * and later polls that value, so nothing blocks the game meanwhile.
 */
#include "platform/web/WebArt.h"

#include <emscripten/emscripten.h>

namespace platform::web {

namespace {

// clang-format off
EM_JS(void, brackwellFetchArtSet, (const char* directory, int scale), {
    var root = UTF8ToString(directory);
    var began = performance.now();
    var bytes = 0;
    // Asked through the service worker where there is one, so that it keeps the files for the next visit.
    var controlled = new Promise(function(resolve) {
        // Without service worker support, or with a worker already in control, there is nothing to
        // wait for.
        if (!('serviceWorker' in navigator) || navigator.serviceWorker.controller) return resolve();
        navigator.serviceWorker.addEventListener('controllerchange', function() { resolve(); });
        // A worker may never take control, so the download starts after three seconds at the
        // latest; a second `resolve` does nothing.
        setTimeout(resolve, 3000);
    });
    var get = function(file) {
        return fetch('art/' + file).then(function(response) {
            if (!response.ok) throw new Error('art/' + file + ' answered ' + response.status);
            return response.arrayBuffer();
        });
    };
    controlled.then(function() {
        return fetch('art/sets.json');
    }).then(function(response) {
        if (!response.ok) throw new Error('art/sets.json answered ' + response.status);
        return response.json();
    }).then(function(sets) {
        var files = sets[String(scale)];
        if (!Array.isArray(files) || files.length === 0) throw new Error('no ' + scale + 'x set in art/sets.json');
        // One failed file rejects the whole set before anything has been written.
        return Promise.all(files.map(function(file) {
            return get(file).then(function(data) { return {file: file, data: data}; });
        }));
    }).then(function(loaded) {
        loaded.forEach(function(entry) {
            var path = root + '/' + entry.file;
            FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
            FS.writeFile(path, new Uint8Array(entry.data));
            bytes += entry.data.byteLength;
        });
        // Set after the last write, so a scale other than 0 means that the files can be opened.
        Module.brackwellArtSet = scale;
        console.log('art: the ' + scale + 'x set arrived (' + loaded.length + ' files, ' + bytes + ' bytes, ' +
                    Math.round(performance.now() - began) + ' ms)');
    }).catch(function(e) {
        console.warn('art: the ' + scale + 'x set did not arrive (' + e + '); the game keeps the set it has');
    });
});
EM_JS(int, brackwellArrivedArtSet, (), { return Module.brackwellArtSet || 0; });
// clang-format on

} // namespace

// The directory name is copied into a JavaScript string before this returns, so the pointer need
// not outlive the call.
void fetchArtSet(const char* dataDirectory, int scale) {
    brackwellFetchArtSet(dataDirectory, scale);
}

int arrivedArtSet() {
    return brackwellArrivedArtSet();
}

} // namespace platform::web
