#pragma once

#include <cstddef>

namespace runtest {

// Counts the program's calls of operator new while counting is on.
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    [[nodiscard]] std::size_t count() const;
};

} // namespace runtest
