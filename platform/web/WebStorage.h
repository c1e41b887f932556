#pragma once

#include <string>

namespace platform::web {

// The game's storage directory in the browser: IndexedDB (emscripten's IDBFS) mounted at `directory`, owned
// by one tab at a time (WebStorage.js). Loading is asynchronous: it waits until this tab owns the saves and
// must end before the game opens any of its files; after that, every frame ends with
// `syncPersistentStorage`, which saves to IndexedDB whatever changed in the directory during the frame (a
// committed transaction, the installation file, the analytics file). The debug log does not start a save on
// its own: it goes along with the next one. A failed save is logged and tried again.
void mountPersistentStorage(const std::string& directory);
// True once this tab owns the saves and the stored files are loaded (or loading failed: the game then plays
// on an empty directory); false again once the game has moved to another tab.
[[nodiscard]] bool persistentStorageReady();
// Starts a save when the directory changed since the last one; a change made during a save is saved next.
void syncPersistentStorage();

} // namespace platform::web
