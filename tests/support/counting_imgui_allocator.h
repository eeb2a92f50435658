// Counts Dear ImGui's heap allocations with the replaced operator new's count (include
// counting_operator_new.h in the same program).
#pragma once

#include <imgui.h>

#include <cstdlib>

#include "counting_operator_new.h"

namespace orv::test {

inline void* CountedImGuiAlloc(std::size_t size, void*) {
    g_heapAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
inline void CountedImGuiFree(void* block, void*) {
    std::free(block);
}

// Routes ImGui's allocations through the count; ImGui's default is malloc and free too,
// so blocks made before the call are freed alike.
inline void CountImGuiAllocations() {
    ImGui::SetAllocatorFunctions(CountedImGuiAlloc, CountedImGuiFree);
}

}  // namespace orv::test
