// Support for bound functions: telling Lua's own unwinding from C++ exceptions,
// argument error texts and the destructor metatable of callables.
#include <cxxabi.h>

#include <cstring>
#include <typeinfo>

#include "orvLua/function.h"

namespace orvlua::detail {

namespace {

constexpr const char* kCallableMetatable = "orvlua.callable";

int DestroyCallable(lua_State* L) {
    auto* header = static_cast<CallableHeader*>(lua_touserdata(L, 1));
    if (!header || !header->destroy) return 0;
    auto destroy = std::exchange(header->destroy, nullptr);
    destroy(header);
    return 0;
}

}  // namespace

bool IsLuaUnwind() {
    // Lua compiled as C++ throws a 'lua_longjmp*' to reach the protecting pcall.
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (!type) return false;
    const char* name = type->name();
    if (*name == '*') ++name;
    return std::strcmp(name, "P11lua_longjmp") == 0;
}

void PushBadArgument(lua_State* L, const BadArgument& error, int nameIdx) {
    const char* name = lua_tostring(L, nameIdx);
    lua_pushfstring(L, "bad argument #%d to '%s' (%s expected, got %s)", error.position, name ? name : "?",
                    error.expected.c_str(), error.got.c_str());
}

int RaiseTop(lua_State* L) {
    return lua_error(L);
}

void PushCallableMetatable(lua_State* L) {
    if (luaL_newmetatable(L, kCallableMetatable) == 0) return;
    lua_pushcfunction(L, DestroyCallable);
    lua_setfield(L, -2, "__gc");
}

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

}  // namespace orvlua::detail
