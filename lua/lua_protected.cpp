// Table access that may run metamethods, done in a protected call so that an error
// raised there never reaches Lua's panic path (which resets the caller's stack).
#include "orvLua/state.h"
#include "orvLua/stack.h"

namespace orvlua::detail {

namespace {

int GetIndexed(lua_State* L) {
    lua_gettable(L, 1);
    return 1;
}

int SetIndexed(lua_State* L) {
    lua_settable(L, 1);
    return 0;
}

// Calls fn with the value at idx below the count values on top; throws on error.
void CallProtected(lua_State* L, lua_CFunction fn, int idx, int count, int results) {
    lua_pushcfunction(L, fn);
    lua_pushvalue(L, idx);
    lua_rotate(L, -(count + 2), 2);
    const int status = ProtectedCall(L, count + 1, results, "a metamethod");
    if (status == LUA_OK) return;
    RunStatus error;
    TakeError(L, status, error);
    throw Error(error.ErrorText());
}

}  // namespace

void ProtectedGet(lua_State* L, int idx) {
    idx = lua_absindex(L, idx);
    if (IsPlainTable(L, idx)) {
        lua_rawget(L, idx);  // a raw read cannot raise
        return;
    }
    CallProtected(L, GetIndexed, idx, 1, 1);
}

void ProtectedSet(lua_State* L, int idx) {
    CallProtected(L, SetIndexed, lua_absindex(L, idx), 2, 0);
}

}  // namespace orvlua::detail
