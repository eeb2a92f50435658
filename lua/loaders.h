// Text-only replacements for the standard libraries' chunk loaders.
#pragma once

#include <lua.hpp>

namespace orvlua::detail {

// Replaces load, loadfile and dofile in the base library table at idx by text-only ones.
void InstallTextLoaders(lua_State* L, int idx);
// For data states: removes loadfile and dofile from the base library table at idx, and makes
// setmetatable refuse finalizers (__gc), which run with the budget's hook off.
void InstallDataGuards(lua_State* L, int idx);
// Replaces the Lua file searcher of the package library table at idx by a text-only one.
void InstallTextSearcher(lua_State* L, int idx);

}  // namespace orvlua::detail
