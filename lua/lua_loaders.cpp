// Text-only chunk loaders for the base and package libraries. They behave as Lua's own,
// except that every chunk is loaded with mode "t": a precompiled chunk is refused with
// Lua's own "attempt to load a binary chunk" error, since Lua does not verify bytecode; and
// that a file whose resolved path lies outside the project tree (the working folder's
// parent) is refused before it is opened, so a script can neither read nor probe others.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include "loaders.h"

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

// True when the file name, resolved through "..", links and all, lies inside the project tree.
bool InsideProject(const char* fileName) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path root = fs::canonical(fs::current_path(error).parent_path(), error);
    if (error) return false;
    const fs::path resolved = fs::weakly_canonical(fs::absolute(fileName, error), error);
    if (error) return false;
    auto [inRoot, inResolved] = std::mismatch(root.begin(), root.end(), resolved.begin(), resolved.end());
    return inRoot == root.end();
}

// luaL_loadfilex for a file of the project tree; no file name (standard input) is outside.
int LoadProjectFile(lua_State* L, const char* fileName) {
    if (fileName && InsideProject(fileName)) return luaL_loadfilex(L, fileName, kTextOnly);
    lua_pushfstring(L, "cannot open %s: outside the project", fileName ? fileName : "standard input");
    return LUA_ERRFILE;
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
    return LoadResult(L, LoadProjectFile(L, fileName), envIdx);
}

int DoFileResults(lua_State* L, int, lua_KContext) {
    return lua_gettop(L) - 1;
}

// dofile ([filename]).
int TextDoFile(lua_State* L) {
    const char* fileName = luaL_optstring(L, 1, nullptr);
    lua_settop(L, 1);
    if (LoadProjectFile(L, fileName) != LUA_OK) return lua_error(L);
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
    if (!fileName) return luaL_error(L, "'package.searchpath' must return a file name");
    if (LoadProjectFile(L, fileName) != LUA_OK) {
        return luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", name, fileName,
                          lua_tostring(L, -1));
    }
    lua_pushstring(L, fileName);
    return 2;
}

// package.searchpath (name, path [, sep [, rep]]) over the project tree: a candidate outside
// it is reported as such and never opened.
int SearchProjectPath(lua_State* L) {
    std::string name = luaL_checkstring(L, 1);
    const std::string path = luaL_checkstring(L, 2);
    const std::string sep = luaL_optstring(L, 3, ".");
    const std::string rep = luaL_optstring(L, 4, LUA_DIRSEP);
    for (std::size_t at = 0; !sep.empty() && (at = name.find(sep, at)) != std::string::npos; at += rep.size())
        name.replace(at, sep.size(), rep);
    std::string tried;
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find(';', start), path.size());
        std::string candidate = path.substr(start, end - start);
        start = end + 1;
        if (candidate.empty()) continue;
        for (std::size_t at = 0; (at = candidate.find('?', at)) != std::string::npos; at += name.size())
            candidate.replace(at, 1, name);
        const bool inside = InsideProject(candidate.c_str());
        if (inside) {
            if (std::FILE* file = std::fopen(candidate.c_str(), "r")) {
                std::fclose(file);
                lua_pushlstring(L, candidate.data(), candidate.size());
                return 1;
            }
        }
        tried += (tried.empty() ? "no file '" : "\n\tno file '") + candidate +
                 (inside ? "'" : "' (outside the project)");
    }
    luaL_pushfail(L);
    lua_pushlstring(L, tried.data(), tried.size());
    return 2;
}

// setmetatable without finalizers: one runs with every hook off, so one that loops would
// hang the state beyond any limit. Upvalue 1 is the library's setmetatable, 2 the message
// (a static C string as light userdata: a fresh state then copies no text it may never show).
int SetMetatableWithoutFinalizer(lua_State* L) {
    // Checked here so that argument errors name setmetatable rather than the call inside.
    luaL_checktype(L, 1, LUA_TTABLE);
    luaL_argexpected(L, lua_isnoneornil(L, 2) || lua_istable(L, 2), 2, "nil or table");
    if (lua_type(L, 2) == LUA_TTABLE) {
        lua_pushliteral(L, "__gc");
        const bool finalizer = lua_rawget(L, 2) != LUA_TNIL;
        lua_pop(L, 1);
        if (finalizer) {
            lua_pushstring(L, static_cast<const char*>(lua_touserdata(L, lua_upvalueindex(2))));
            return lua_error(L);
        }
    }
    lua_settop(L, 2);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, 2, 1);
    return 1;
}

}  // namespace

void InstallTextLoaders(lua_State* L, int idx, bool data) {
    lua_pushcfunction(L, TextLoad);
    lua_setfield(L, idx, "load");
    const std::pair<const char*, lua_CFunction> fileLoaders[] = {{"loadfile", TextLoadFile},
                                                                 {"dofile", TextDoFile}};
    for (const auto& [name, loader] : fileLoaders) {
        if (data)
            lua_pushnil(L);  // data never reads other files
        else
            lua_pushcfunction(L, loader);
        lua_setfield(L, idx, name);
    }
    lua_getfield(L, idx, "setmetatable");
    static const char kDataMessage[] = "__gc metamethods are not available in data files";
    static const char kScriptMessage[] = "__gc metamethods are not available in scripts";
    lua_pushlightuserdata(L, const_cast<char*>(data ? kDataMessage : kScriptMessage));
    lua_pushcclosure(L, SetMetatableWithoutFinalizer, 2);
    lua_setfield(L, idx, "setmetatable");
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
    lua_pushcfunction(L, SearchProjectPath);
    lua_setfield(L, idx, "searchpath");
}

}  // namespace orvlua::detail
