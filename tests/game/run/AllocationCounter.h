#pragma once

#include <cstddef>

namespace runtest {

// Counts the calls of operator new made on the counting thread while counting is on.
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    [[nodiscard]] std::size_t count() const;
    // False in builds whose allocator cannot be replaced (AddressSanitizer's).
    [[nodiscard]] static bool available();
};

} // namespace runtest
