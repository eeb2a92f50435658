// Text-only chunk loaders for the base and package libraries. They behave as Lua's own,
// except that every chunk is loaded with mode "t": a precompiled chunk is refused with
// Lua's own "attempt to load a binary chunk" error, since Lua does not verify bytecode.
#include "loaders.h"

#include <cstddef>

namespace orvlua::detail {

namespace {

constexpr const char* kTextOnly = "t";
// Slot where the reader function's last piece is kept alive while Lua parses it.
constexpr int kReaderSlot = 5;

// Calls the reader function (argument 1) for the next piece of the chunk.
const char* ReadPiece(lua_State* L, void*, std::size_t* size) {
    luaL_checkstack(L, 2, "too many nested functions");
    lua_pushvalue(L, 1);
    lua_call(L, 0, 1);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        *size = 0;
        return nullptr;
    }
    if (!lua_isstring(L, -1)) luaL_error(L, "reader function must return a string");
    lua_replace(L, kReaderSlot);
    return lua_tolstring(L, kReaderSlot, size);
}

// The loaded function (with env as its first upvalue when envIdx is set), or fail plus the message.
int LoadResult(lua_State* L, int status, int envIdx) {
    if (status != LUA_OK) {
        luaL_pushfail(L);
        lua_insert(L, -2);
        return 2;
    }
    if (envIdx != 0) {
        lua_pushvalue(L, envIdx);
        if (!lua_setupvalue(L, -2, 1)) lua_pop(L, 1);
    }
    return 1;
}

// load (chunk [, chunkname [, mode [, env]]]); mode is ignored.
int TextLoad(lua_State* L) {
    std::size_t size = 0;
    const char* text = lua_tolstring(L, 1, &size);
    const int envIdx = lua_isnone(L, 4) ? 0 : 4;
    int status;
    if (text) {
        const char* chunkName = luaL_optstring(L, 2, text);
        status = luaL_loadbufferx(L, text, size, chunkName, kTextOnly);
    } else {
        const char* chunkName = luaL_optstring(L, 2, "=(load)");
        luaL_checktype(L, 1, LUA_TFUNCTION);
        lua_settop(L, kReaderSlot);
        status = lua_load(L, ReadPiece, nullptr, chunkName, kTextOnly);
    }
    return LoadResult(L, status, envIdx);
}

// loadfile ([filename [, mode [, env]]]); mode is ignored.
int TextLoadFile(lua_State* L) {
    const char* fileName = luaL_optstring(L, 1, nullptr);
    const int envIdx = lua_isnone(L, 3) ? 0 : 3;
    return LoadResult(L, luaL_loadfilex(L, fileName, kTextOnly), envIdx);
}

int DoFileResults(lua_State* L, int, lua_KContext) {
    return lua_gettop(L) - 1;
}

// dofile ([filename]).
int TextDoFile(lua_State* L) {
    const char* fileName = luaL_optstring(L, 1, nullptr);
    lua_settop(L, 1);
    if (luaL_loadfilex(L, fileName, kTextOnly) != LUA_OK) return lua_error(L);
    lua_callk(L, 0, LUA_MULTRET, 0, DoFileResults);
    return DoFileResults(L, 0, 0);
}

// require's second searcher: the module's file on package.path, loaded as text.
// Upvalue 1 is the package table.
int SearchLuaText(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    lua_getfield(L, lua_upvalueindex(1), "searchpath");
    lua_pushvalue(L, 1);
    if (lua_getfield(L, lua_upvalueindex(1), "path") != LUA_TSTRING)
        luaL_error(L, "'package.path' must be a string");
    lua_call(L, 2, 2);
    if (lua_isnil(L, -2)) return 1;  // the "no file" list
    lua_pop(L, 1);
    const char* fileName = lua_tostring(L, -1);
    if (luaL_loadfilex(L, fileName, kTextOnly) != LUA_OK) {
        return luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", name, fileName,
                          lua_tostring(L, -1));
    }
    lua_pushstring(L, fileName);
    return 2;
}

// setmetatable for data states: a finalizer runs with hooks off, so one that loops would
// hang the state's closing beyond any budget. Upvalue 1 is the library's setmetatable.
int SetMetatableWithoutFinalizer(lua_State* L) {
    if (lua_type(L, 2) == LUA_TTABLE) {
        lua_pushliteral(L, "__gc");
        const bool finalizer = lua_rawget(L, 2) != LUA_TNIL;
        lua_pop(L, 1);
        if (finalizer) return luaL_error(L, "__gc metamethods are not available in data files");
    }
    lua_settop(L, 2);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, 2, 1);
    return 1;
}

}  // namespace

void InstallDataGuards(lua_State* L, int idx) {
    lua_pushnil(L);
    lua_setfield(L, idx, "loadfile");
    lua_pushnil(L);
    lua_setfield(L, idx, "dofile");
    lua_getfield(L, idx, "setmetatable");
    lua_pushcclosure(L, SetMetatableWithoutFinalizer, 1);
    lua_setfield(L, idx, "setmetatable");
}

void InstallTextLoaders(lua_State* L, int idx) {
    lua_pushcfunction(L, TextLoad);
    lua_setfield(L, idx, "load");
    lua_pushcfunction(L, TextLoadFile);
    lua_setfield(L, idx, "loadfile");
    lua_pushcfunction(L, TextDoFile);
    lua_setfield(L, idx, "dofile");
}

// Scripts never reach native code: the searchers for C modules (3 and 4) and loadlib go.
void InstallTextSearcher(lua_State* L, int idx) {
    if (lua_getfield(L, idx, "searchers") == LUA_TTABLE) {
        lua_pushvalue(L, idx);
        lua_pushcclosure(L, SearchLuaText, 1);
        lua_rawseti(L, -2, 2);
        for (lua_Integer i = luaL_len(L, -1); i >= 3; --i) {
            lua_pushnil(L);
            lua_rawseti(L, -2, i);
        }
    }
    lua_pop(L, 1);
    lua_pushnil(L);
    lua_setfield(L, idx, "loadlib");
}

}  // namespace orvlua::detail
