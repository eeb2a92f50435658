// Replaces the global operator new and delete of the program that includes it (in one
// source file only) with ones that count every allocation, so a test or benchmark can
// show that a path allocates nothing. Counts allocations from every library loaded.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace orv::test {

inline std::atomic<long> g_heapAllocations{0};

// Allocations made so far by the whole process.
inline long HeapAllocations() {
    return g_heapAllocations.load(std::memory_order_relaxed);
}

}  // namespace orv::test

// Out of line, so the optimiser does not pair an inlined free with a new it can see.
[[gnu::noinline]] void* operator new(std::size_t size) {
    orv::test::g_heapAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
