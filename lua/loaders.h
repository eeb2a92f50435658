// Text-only replacements for the standard libraries' chunk loaders, confined to the project
// tree, and the guard of the string library's pattern functions.
#pragma once

#include <lua.hpp>

namespace orvlua::detail {

// Replaces load, loadfile and dofile in the base library table at idx by text-only ones that
// read files of the project tree only (data states get no loadfile or dofile at all), and
// makes setmetatable refuse finalizers (__gc), which run with every hook off.
void InstallTextLoaders(lua_State* L, int idx, bool data);
// Replaces the Lua file searcher and searchpath of the package library table at idx by
// text-only ones confined to the project tree, and removes the native loaders.
void InstallTextSearcher(lua_State* L, int idx);
// Replaces find, match, gmatch and gsub of the string library table at idx by ones that
// refuse a pattern too complex to finish in time ("pattern too complex").
void InstallPatternGuards(lua_State* L, int idx);

}  // namespace orvlua::detail
