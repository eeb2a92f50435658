// Lua files from the archives, run as code in the editor's second state.
#include "orvEditor/vfs_lua.h"

#include <cstdint>
#include <iostream>
#include <string_view>
#include <vector>

#include "orvCore/virtual_file_system.h"
#include "orvEditor/script_runner.h"
#include "orvLua/state.h"

// Runs a Lua file from g_VFS as a chunk in the one state its calls share; false means the file
// could not be read or the run failed, with a line on the error stream.
orvlua::State g_vfsLuaState{orvlua::Libs::None};

bool LoadLuaFromVFS(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!g_VFS.ReadFile(path, bytes)) {
        std::cerr << "[LuaVFS] File not found in VFS: " << path << '\n';
        return false;
    }
    // The view borrows bytes without copying, so the buffer must outlive the run.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const orvlua::Entry entry(g_vfsLuaState, path);
    const orvlua::RunResult run = orvlua::RunChunk(g_vfsLuaState, text);
    LogOverLimit(entry);
    if (!run.Ok()) {
        std::cerr << "[LuaVFS] Error executing " << path << ": " << run.PrefixedErrorText() << '\n';
        return false;
    }
    std::cout << "[LuaVFS] Executed: " << path << " (" << bytes.size() << " bytes)\n";
    return true;
}
