// List and tutorial loaders: the file comes from the archives first, then the disk, and
// runs as text in a fresh data state with only the base library, under the Lua layer's
// instruction budget and memory cap. Non-string elements are skipped.
#include "orvLuaBuilder/lua_builder.h"

#include <filesystem>
#include <iostream>
#include <memory>

#include "orvCore/virtual_file_system.h"
#include "orvLua/stack.h"
#include "orvLua/state.h"

namespace orvlb {
namespace {

// The states the tutorial tables live in; built before the tables, so destroyed after them.
std::unique_ptr<orvlua::State> g_tutorialTableState;
std::unique_ptr<orvlua::State> g_tutorialStepState;

}  // namespace

orvlua::Ref tutorialTable;
orvlua::Ref tutorialStep;

namespace {

void Report(const std::string& text) {
    std::cerr << "[LuaBuilder] " + text + "\n" << std::flush;
}

// The strings at 1..n of the table on top of the stack.
std::vector<std::string> StringsOf(lua_State* L) {
    std::vector<std::string> items;
    const lua_Integer count = static_cast<lua_Integer>(lua_rawlen(L, -1));
    for (lua_Integer i = 1; i <= count; ++i) {
        orvlua::StackGuard guard(L);
        lua_rawgeti(L, -1, i);
        if (std::optional<std::string> item = orvlua::Read<std::string>(L, -1)) items.push_back(*item);
    }
    return items;
}

// Which copy of a list is read when both the archives and the disk hold one.
enum class Prefer { Archives, Disk };

// Runs the preferred copy of a list: listPath from the archives or diskPath from the disk,
// the other when it is missing; found tells whether either ran.
orvlua::RunResult RunList(orvlua::State& state, const std::string& listPath, const std::string& diskPath,
                          Prefer prefer, bool& found) {
    found = true;
    std::error_code error;
    const bool onDisk = std::filesystem::is_regular_file(diskPath, error);
    if (prefer == Prefer::Disk && onDisk) return orvlua::RunFile(state, diskPath);
    std::vector<std::uint8_t> bytes;
    if (g_VFS.ReadFile(listPath, bytes)) {
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return orvlua::RunChunk(state, text, "@" + listPath);
    }
    if (onDisk) return orvlua::RunFile(state, diskPath);
    found = false;
    return {};
}

// Runs the file and pushes the table it returned; false (reported) when there is none.
bool PushReturnedTable(orvlua::State& state, const std::string& listPath, const std::string& diskPath,
                       Prefer prefer, const char* expected) {
    bool found = false;
    const orvlua::RunResult result = RunList(state, listPath, diskPath, prefer, found);
    if (!found) {
        Report("List file not found: " + listPath);
        return false;
    }
    if (!result.Ok()) {
        Report("Failed to run " + listPath + ": " + result.ErrorText());
        return false;
    }
    if (result.results.empty() || result.results.front().GetType() != orvlua::Type::Table) {
        Report(std::string("Expected ") + expected + " in " + listPath);
        return false;
    }
    result.results.front().Push(state.Raw());
    return true;
}

// The disk path of a file the archives may hold: a bare "scripts/..." or "configs/..."
// lives one level up from the program's working folder.
std::string DiskPath(const std::string& path) {
    return path.rfind("scripts/", 0) == 0 || path.rfind("configs/", 0) == 0 ? "../" + path : path;
}

std::vector<std::string> LoadStringList(const std::string& listPath, Prefer prefer) {
    orvlua::State state(orvlua::Libs::Base, listPath);
    lua_State* L = state.Raw();
    orvlua::StackGuard guard(L);
    if (!PushReturnedTable(state, listPath, DiskPath(listPath), prefer, "a list of strings")) return {};
    return StringsOf(L);
}

// Copies the string field key of the table at idx into the table on top, raw both ways.
void CopyStringField(lua_State* L, int idx, const char* key) {
    lua_pushstring(L, key);
    if (lua_rawget(L, idx) == LUA_TSTRING) {
        lua_pushstring(L, key);
        lua_insert(L, -2);
        lua_rawset(L, -3);
        return;
    }
    lua_pop(L, 1);
}

// Pushes a plain copy of the steps of the table on top: entries 1..n that are tables,
// with their "text" and "icon" strings. Reads are raw, so the file's metatables never run.
void PushPlainSteps(lua_State* L) {
    const int source = lua_gettop(L);
    const lua_Integer count = static_cast<lua_Integer>(lua_rawlen(L, source));
    lua_createtable(L, 0, 0);
    for (lua_Integer i = 1; i <= count; ++i) {
        if (lua_rawgeti(L, source, i) != LUA_TTABLE) {
            lua_pop(L, 1);
            continue;
        }
        const int entry = lua_gettop(L);
        lua_createtable(L, 0, 2);
        CopyStringField(L, entry, "text");
        CopyStringField(L, entry, "icon");
        lua_rawseti(L, source + 1, i);
        lua_pop(L, 1);
    }
}

bool LoadTutorial(const std::string& path, orvlua::Ref& table, std::unique_ptr<orvlua::State>& holder) {
    table.Reset();
    holder.reset();
    auto state = std::make_unique<orvlua::State>(orvlua::Libs::Base, path);
    lua_State* L = state->Raw();
    {
        orvlua::StackGuard guard(L);
        if (!PushReturnedTable(*state, path, DiskPath(path), Prefer::Archives, "a list of tutorial steps"))
            return false;
        PushPlainSteps(L);
        table = orvlua::Ref::FromTop(L);
    }
    holder = std::move(state);
    return true;
}

}  // namespace

std::vector<std::string> LoadMaterialsFromLua(const std::string& listPath) {
    return LoadStringList(listPath, Prefer::Archives);
}

// The editor adds the textures its panels use to the disk copy, so that copy wins.
std::vector<std::string> LoadTextureListFromLua(const std::string& listPath) {
    return LoadStringList(listPath, Prefer::Disk);
}

bool LoadTutorialTextLua(const std::string& path) {
    return LoadTutorial(path, tutorialTable, g_tutorialTableState);
}

bool LoadTutorialStepLua(const std::string& path) {
    return LoadTutorial(path, tutorialStep, g_tutorialStepState);
}

}  // namespace orvlb
