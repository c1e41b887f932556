#pragma once

#include <cstddef>

namespace testmain {

// SDL's own allocations (SDL_malloc, SDL_calloc, SDL_realloc, which SDL_ttf and the renderers use too), made
// on the counting thread while counting is on. The counting functions must be installed before SDL
// allocates anything: the test programs' main does it first thing.
void installSdlAllocationCounting();
// Whether they were installed (SDL kept its own allocator otherwise, and nothing is counted).
[[nodiscard]] bool sdlAllocationCountingInstalled();
// Starts counting on this thread from zero, or stops.
void countSdlAllocations(bool on);
[[nodiscard]] std::size_t sdlAllocations();

} // namespace testmain
