// What a state of the layer keeps beside its lua_State: the liveness token its references
// share, the allocator's count and cap, the instruction budget, the entry in progress, and
// what its data reads have walked and copied out (table.h).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "orvLua/state.h"

namespace orvlua::detail {

// The entry from C++ in progress. Its deadline is set at the hook's first call within it, so
// that a short entry never reads the clock.
struct EntryBudget {
    int depth = 0;          // protected calls from C++ in progress, nested ones included
    const char* name = "";  // owned by the entry's caller while it runs
    int hookCount = 0;      // the main thread's hook count as last set; 0: no hook
    double timeLimit = 0;   // seconds; zero: none
    bool started = false;   // the deadline is set
    std::chrono::steady_clock::time_point deadline;
    bool memoryRefused = false;  // the allocator refused growth past the cap
    std::string overLimit;       // the message of the limit it went over; empty: none
};

struct StateCore {
    std::shared_ptr<Liveness> liveness = std::make_shared<Liveness>();
    std::size_t memoryUsed = 0;
    DataLimits limits{0, 0};
    std::uint64_t instructionsRun = 0;
    std::string name;  // the data's name in the budget's message
    bool script = false;  // the memory cap follows the program's script limits
    EntryBudget entry;
    std::size_t entriesWalked = 0;
    std::size_t bytesCopied = 0;
};

// The hook that counts instructions and checks the entry's deadline, and how often it runs.
void BudgetHook(lua_State* L, lua_Debug* ar);
// True once the entry in progress has run past its time limit; the first call within an
// entry starts its clock.
bool PastDeadline(EntryBudget& entry);
inline constexpr int kHookStep = 1000;

// The core of a state the layer opened; null for any other state.
StateCore* CoreOf(lua_State* L);

}  // namespace orvlua::detail
