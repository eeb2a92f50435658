// Lua files run from the mounted archives in one long-lived state of their own.
#pragma once

#include <string>

namespace orvlua {
class State;
}

// The state LoadLuaFromVFS runs files in: no standard library opened; globals one file
// defines stay visible to the next for the life of the library.
extern orvlua::State g_vfsLuaState;

// Runs path from the archives as a text chunk in g_vfsLuaState. True when it was found and ran;
// "[LuaVFS] Executed: <path> (<n> bytes)" on standard output, else "[LuaVFS] File not found in
// VFS: <path>" or "[LuaVFS] Error executing <path>: lua: error: <message>" on standard error.
bool LoadLuaFromVFS(const std::string& path);
