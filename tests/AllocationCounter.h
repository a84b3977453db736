#pragma once

// Counts the allocations of the global operator new while counting is on.
// It replaces the operators for the whole program: include it in one
// source file of a test program only.
#include <atomic>
#include <cstdlib>
#include <new>

namespace zorvek::test {
inline std::atomic<bool> g_countAllocations{false};
inline std::atomic<long> g_allocations{0};
} // namespace zorvek::test

// The replacement pair below is matched (malloc/free); GCC cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (zorvek::test::g_countAllocations.load(std::memory_order_relaxed))
        zorvek::test::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
