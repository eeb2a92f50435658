// Support for bound functions: argument error texts, the destructor metatable of
// callables, and the protected access to globals.
#include "orvLua/function.h"

namespace orvlua::detail {

namespace {

constexpr const char* kCallableMetatable = "orvlua.callable";

// Upvalue 1 is the callable metatable: any other userdata is left alone.
int DestroyCallable(lua_State* L) {
    // When lua_getmetatable returns 0 it pushes nothing, so this early return leaves the stack as
    // it was.
    if (lua_type(L, 1) != LUA_TUSERDATA || !lua_getmetatable(L, 1)) return 0;
    const bool callable = lua_rawequal(L, -1, lua_upvalueindex(1)) != 0;
    lua_pop(L, 1);
    if (!callable) return 0;
    auto* header = static_cast<CallableHeader*>(lua_touserdata(L, 1));
    if (!header->destroy) return 0;
    // The pointer is cleared before the destructor runs, so a second finalizer call on the same
    // block stops at the check above.
    auto destroy = std::exchange(header->destroy, nullptr);
    destroy(header);
    return 0;
}

}  // namespace

void PushBadArgument(lua_State* L, const BadArgument& error, int nameIdx) {
    const char* name = lua_tostring(L, nameIdx);
    lua_pushfstring(L, "bad argument #%d to '%s' (%s expected, got %s)", error.position, name ? name : "?",
                    error.expected.c_str(), error.got.c_str());
}

int RaiseTop(lua_State* L) {
    return lua_error(L);
}

void PushCallableMetatable(lua_State* L) {
    // A value is pushed on both paths: when the name is already registered, luaL_newmetatable
    // pushes the existing table and returns 0.
    if (luaL_newmetatable(L, kCallableMetatable) == 0) return;
    lua_pushvalue(L, -1);
    lua_pushcclosure(L, DestroyCallable, 1);
    lua_setfield(L, -2, "__gc");
    lua_pushstring(L, kCallableMetatable);
    // With this field set, getmetatable hands a script this string instead of the table.
    lua_setfield(L, -2, "__metatable");
}

// Equality with the table at mtIdx is what allows the cast to BoxHeader. mtIdx must not be
// relative to the top, because a metatable is pushed before it is used. A box whose object is null
// ends in the same BadArgument as a wrong type.
void* SelfObject(lua_State* L, int idx, int mtIdx) {
    if (lua_type(L, idx) == LUA_TUSERDATA && lua_getmetatable(L, idx)) {
        const bool same = lua_rawequal(L, -1, mtIdx) != 0;
        lua_pop(L, 1);
        if (same) {
            if (void* object = static_cast<BoxHeader*>(lua_touserdata(L, idx))->object) return object;
        }
    }
    lua_getfield(L, mtIdx, "__name");
    std::string expected = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "object";
    lua_pop(L, 1);
    throw BadArgument(idx, std::move(expected), TypeNameAt(L, idx));
}

Type PushAbsentGlobal(lua_State* L) {
    ProtectedGet(L, -2);
    return TypeAt(L, -1);
}

// Consumes the value on top. The stack goes from value to globals, value and then globals, name,
// value, the order ProtectedSet gets; the last pop drops the globals table.
void SetGlobalFromTop(lua_State* L, const char* name) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_insert(L, -2);
    lua_pushstring(L, name);
    lua_insert(L, -2);
    ProtectedSet(L, -3);
    lua_pop(L, 1);
}

}  // namespace orvlua::detail

namespace orvlua {

void ClearGlobal(State& state, const char* name) {
    lua_State* L = state.Raw();
    StackGuard guard(L);
    lua_pushnil(L);
    detail::SetGlobalFromTop(L, name);
}

Type GlobalType(State& state, const char* name) {
    lua_State* L = state.Raw();
    StackGuard guard(L);
    return detail::PushGlobal(L, name);
}

}  // namespace orvlua
