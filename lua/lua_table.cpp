// Non-template parts of table access, and the counts a data state's reads run against.
#include <atomic>

#include "orvLua/state.h"
#include "orvLua/table.h"
#include "state_core.h"

namespace orvlua {

namespace {
std::atomic<std::size_t> gEntryLimit{kDataEntryLimit};

// The core of a data state with a memory cap, whose reads are counted; null for any other
// (script states have a cap too, but what C++ reads of them is not a file's).
detail::StateCore* CountedCore(lua_State* L) {
    detail::StateCore* core = detail::CoreOf(L);
    return core && !core->script && core->limits.memoryLimit != 0 ? core : nullptr;
}
}  // namespace

std::size_t DataEntryLimit() {
    return gEntryLimit.load();
}

void SetDataEntryLimit(std::size_t limit) {
    gEntryLimit.store(limit);
}

namespace detail {

void CountEntry(lua_State* L) {
    StateCore* core = CountedCore(L);
    if (!core || ++core->entriesWalked <= DataEntryLimit()) return;
    throw Error(core->name + " holds more entries than the data entry limit");
}

void CountText(lua_State* L, int idx) {
    StateCore* core = CountedCore(L);
    if (!core || lua_type(L, idx) != LUA_TSTRING) return;
    core->bytesCopied += lua_rawlen(L, idx);
    if (core->bytesCopied <= core->limits.memoryLimit) return;
    throw Error(core->name + " holds more text than the data memory limit");
}

}  // namespace detail

Table Table::New(lua_State* L) {
    lua_newtable(L);
    return Table(Ref::FromTop(L));
}

Table Table::Globals(lua_State* L) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    return Table(Ref::FromTop(L));
}

lua_Integer Table::Length() const {
    if (!Valid()) return 0;
    lua_State* L = ref_.L();
    StackGuard guard(L);
    if (ref_.Push(L) != Type::Table) return 0;
    return static_cast<lua_Integer>(lua_rawlen(L, -1));
}

}  // namespace orvlua
