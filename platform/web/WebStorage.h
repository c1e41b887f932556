#pragma once

#include <string>

namespace platform::web {

// The game's storage directory in the browser: IndexedDB (emscripten's IDBFS) mounted at `directory`.
// Loading is asynchronous and must end before the game opens any of its files; after that, every frame ends
// with `syncPersistentStorage`, which saves to IndexedDB whatever changed in the directory during the frame
// (a committed transaction, the installation file, the analytics file). The debug log does not start a
// save on its own: it goes along with the next one.
void mountPersistentStorage(const std::string& directory);
// True once the stored files are loaded (or loading failed: the game then plays on an empty directory).
[[nodiscard]] bool persistentStorageReady();
// Starts a save when the directory changed since the last one; a change made during a save is saved next.
void syncPersistentStorage();

} // namespace platform::web
