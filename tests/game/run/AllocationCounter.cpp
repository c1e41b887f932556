#include "tests/game/run/AllocationCounter.h"
#include "tests/main/SdlAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Only the thread that counts: the frame runs on one thread, and a test's HTTP server or the resolver's
// threads allocate beside it at moments the test does not choose.
thread_local bool counting = false;
std::atomic<std::size_t> allocations{0};

} // namespace

// AddressSanitizer brings its own operator new, and memory from it must go back to it: the counter's
// replacements are left out of such builds, where available() says so.
#if !defined(__SANITIZE_ADDRESS__)
namespace {

void* allocate(std::size_t size) {
    if (counting) {
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t align) {
    if (counting) {
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
    const auto alignment = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)) {
        return p;
    }
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return allocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return allocateAligned(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
#endif

namespace runtest {

AllocationCounter::AllocationCounter() {
    allocations.store(0);
    counting = true;
    testmain::countSdlAllocations(true);
}

AllocationCounter::~AllocationCounter() {
    counting = false;
    testmain::countSdlAllocations(false);
}

bool AllocationCounter::available() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return testmain::sdlAllocationCountingInstalled();
#endif
}

std::size_t AllocationCounter::count() const {
    return allocations.load();
}

std::size_t AllocationCounter::sdlCount() const {
    return testmain::sdlAllocations();
}

} // namespace runtest
