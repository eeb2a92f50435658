// What a state of the layer keeps beside its lua_State: the liveness token its references
// share, the allocator's count and cap, the instruction budget, and what its data reads
// have walked and copied out (table.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "orvLua/state.h"

namespace orvlua::detail {

struct StateCore {
    std::shared_ptr<Liveness> liveness = std::make_shared<Liveness>();
    std::size_t memoryUsed = 0;
    DataLimits limits{0, 0};
    std::uint64_t instructionsRun = 0;
    std::string name;  // the data's name in the budget's message
    std::size_t entriesWalked = 0;
    std::size_t bytesCopied = 0;
};

// The core of a state the layer opened; null for any other state.
StateCore* CoreOf(lua_State* L);

}  // namespace orvlua::detail
