#pragma once

namespace platform::web {

// The sharper art sets (2x and 3x) are not part of the page's first download: the page holds them in
// art/ beside the game, listed in art/sets.json. `fetchArtSet` downloads one set in the background (through
// the service worker, which keeps it for the next visit) and writes its files into the game's data
// directory, where they appear all at once; `arrivedArtSet` then gives its scale (0 before, and for ever
// when the download failed: the game goes on with the set it has, and the console says why).
void fetchArtSet(const char* dataDirectory, int scale);
[[nodiscard]] int arrivedArtSet();

} // namespace platform::web
