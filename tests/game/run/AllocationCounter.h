#pragma once

#include <cstddef>

namespace runtest {

// Counts the calls of operator new, and SDL's allocations (SDL_malloc, SDL_calloc, SDL_realloc), made on the
// counting thread while counting is on.
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    // operator new's.
    [[nodiscard]] std::size_t count() const;
    // SDL's.
    [[nodiscard]] std::size_t sdlCount() const;
    // False in builds whose allocator cannot be replaced (AddressSanitizer's), or where SDL's could not be.
    [[nodiscard]] static bool available();
};

} // namespace runtest
