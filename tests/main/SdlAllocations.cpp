/*
 * Puts counting wrappers around the C allocator and hands them to SDL. The total is one atomic
 * shared by the process, but each thread has its own switch, so only threads that turned counting
 * on add to it.
 */
#include "tests/main/SdlAllocations.h"

#include <SDL.h>
#include <atomic>
#include <cstdlib>

namespace {

// Only the counting thread's: SDL's audio thread and a test's other threads allocate beside the frame.
thread_local bool countingSdl = false;
std::atomic<std::size_t> sdlAllocationCount{0};
std::atomic<bool> sdlCountingInstalled{false};

void noteSdlAllocation() {
    if (countingSdl) {
        sdlAllocationCount.fetch_add(1, std::memory_order_relaxed);
    }
}

void* countedMalloc(std::size_t size) {
    noteSdlAllocation();
    return std::malloc(size);
}
void* countedCalloc(std::size_t count, std::size_t size) {
    noteSdlAllocation();
    return std::calloc(count, size);
}
// A resize counts as one allocation even if the block stays in place; frees are not counted.
void* countedRealloc(void* memory, std::size_t size) {
    noteSdlAllocation();
    return std::realloc(memory, size);
}
void countedFree(void* memory) {
    std::free(memory);
}

} // namespace

namespace testmain {

void installSdlAllocationCounting() {
    // SDL returns 0 on success.
    sdlCountingInstalled.store(
        SDL_SetMemoryFunctions(countedMalloc, countedCalloc, countedRealloc, countedFree) == 0);
}

bool sdlAllocationCountingInstalled() {
    return sdlCountingInstalled.load();
}

void countSdlAllocations(bool on) {
    // Stopping keeps the total, so it can be read afterwards.
    if (on) {
        sdlAllocationCount.store(0);
    }
    countingSdl = on;
}

std::size_t sdlAllocations() {
    return sdlAllocationCount.load();
}

} // namespace testmain
