// List loaders: the file comes from the archives first, then the disk, and runs as text
// in a fresh state with only the base library. Non-string elements are skipped.
#include "orvLuaBuilder/lua_builder.h"

#include <filesystem>
#include <iostream>

#include "orvCore/virtual_file_system.h"
#include "orvLua/stack.h"
#include "orvLua/state.h"

namespace orvlb {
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

orvlua::RunResult RunList(orvlua::State& state, const std::string& listPath, bool& found) {
    found = true;
    std::vector<std::uint8_t> bytes;
    if (g_VFS.ReadFile(listPath, bytes)) {
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return orvlua::RunChunk(state, text, "@" + listPath);
    }
    std::error_code error;
    if (std::filesystem::is_regular_file(listPath, error)) return orvlua::RunFile(state, listPath);
    found = false;
    return {};
}

std::vector<std::string> LoadStringList(const std::string& listPath) {
    orvlua::State state(orvlua::Libs::Base);
    bool found = false;
    const orvlua::RunResult result = RunList(state, listPath, found);
    if (!found) {
        Report("List file not found: " + listPath);
        return {};
    }
    if (!result.Ok()) {
        Report("Failed to run " + listPath + ": " + result.ErrorText());
        return {};
    }
    if (result.results.empty() || result.results.front().GetType() != orvlua::Type::Table) {
        Report("Expected a list of strings in " + listPath);
        return {};
    }
    lua_State* L = state.Raw();
    orvlua::StackGuard guard(L);
    result.results.front().Push(L);
    return StringsOf(L);
}

}  // namespace

std::vector<std::string> LoadMaterialsFromLua(const std::string& listPath) {
    return LoadStringList(listPath);
}

std::vector<std::string> LoadTextureListFromLua(const std::string& listPath) {
    return LoadStringList(listPath);
}

}  // namespace orvlb
