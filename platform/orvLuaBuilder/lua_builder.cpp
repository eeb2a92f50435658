// List and tutorial loaders: the file comes from the archives first, then the disk, and
// runs as text in a fresh data state with only the base library, under the Lua layer's
// limits, and its table is walked raw up to the first nil. Non-string elements are skipped.
#include "orvLuaBuilder/lua_builder.h"

#include <filesystem>
#include <iostream>
#include <memory>

#include "orvCore/file_io.h"
#include "orvCore/virtual_file_system.h"
#include "orvLua/state.h"
#include "orvLua/table.h"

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

// The strings at 1, 2, ... up to the first nil; other values are skipped.
std::vector<std::string> StringsOf(const orvlua::Table& list) {
    std::vector<std::string> items;
    list.ForEachIndex([&](lua_Integer, const orvlua::Slot& value) {
        if (std::optional<std::string> item = value.Get<std::string>()) items.push_back(std::move(*item));
    });
    return items;
}

// Runs the file at path on disk, read whole (so its size is checked first).
orvlua::RunResult RunDiskFile(orvlua::State& state, const std::string& path) {
    std::string text;
    if (orv::ReadRegularFile(path, text)) return orvlua::RunChunk(state, text, "@" + path);
    orvlua::RunResult failed;
    failed.status = LUA_ERRFILE;
    failed.message = "cannot read " + path;
    return failed;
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
    if (prefer == Prefer::Disk && onDisk) return RunDiskFile(state, diskPath);
    std::vector<std::uint8_t> bytes;
    if (g_VFS.ReadFile(listPath, bytes)) {
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return orvlua::RunChunk(state, text, "@" + listPath);
    }
    if (onDisk) return RunDiskFile(state, diskPath);
    found = false;
    return {};
}

// The disk path of a file the archives may hold: a bare "scripts/..." or "configs/..."
// lives one level up from the program's working folder.
std::string DiskPath(const std::string& path) {
    return path.rfind("scripts/", 0) == 0 || path.rfind("configs/", 0) == 0 ? "../" + path : path;
}

// Runs the file and returns the table it returned; none (reported) when there is none.
std::optional<orvlua::Table> ReturnedTable(orvlua::State& state, const std::string& listPath, Prefer prefer,
                                           const char* expected) {
    bool found = false;
    const orvlua::RunResult result = RunList(state, listPath, DiskPath(listPath), prefer, found);
    if (!found) {
        Report("List file not found: " + listPath);
        return std::nullopt;
    }
    if (!result.Ok()) {
        Report("Failed to run " + listPath + ": " + result.ErrorText());
        return std::nullopt;
    }
    if (result.results.empty() || result.results.front().GetType() != orvlua::Type::Table) {
        Report(std::string("Expected ") + expected + " in " + listPath);
        return std::nullopt;
    }
    return orvlua::Table(result.results.front());
}

// read() for the file at path; a file over its limits, or too big for memory, fails
// (reported) on its own.
template <class F>
bool Guarded(const std::string& path, F&& read) {
    try {
        return read();
    } catch (const orvlua::Error& e) {
        Report("Failed to read " + path + ": " + e.LuaMessage());
    } catch (const std::exception& e) {
        Report("Failed to read " + path + ": " + e.what());
    }
    return false;
}

std::vector<std::string> LoadStringList(const std::string& listPath, Prefer prefer) {
    std::vector<std::string> items;
    Guarded(listPath, [&] {
        orvlua::State state(orvlua::Libs::Base, listPath);
        const std::optional<orvlua::Table> list = ReturnedTable(state, listPath, prefer, "a list of strings");
        if (list) items = StringsOf(*list);
        return true;
    });
    return items;
}

// A copy of the steps in holder: entries 1, 2, ... up to the first nil that are tables, each
// with the "text" and "icon" strings it has.
orvlua::Ref CopySteps(const orvlua::Table& steps, lua_State* holder) {
    const orvlua::Table copy = orvlua::Table::New(holder);
    steps.ForEachIndex([&](lua_Integer i, const orvlua::Slot& value) {
        const std::optional<orvlua::Table> step = value.Get<orvlua::Table>();
        if (!step) return;
        const orvlua::Table entry = orvlua::Table::New(holder);
        for (const char* field : {"text", "icon"})
            if (std::optional<std::string> text = step->Get<std::string>(field)) entry.Set(field, *text);
        copy.Set(i, entry);
    });
    return copy.GetRef();
}

bool LoadTutorial(const std::string& path, orvlua::Ref& table, std::unique_ptr<orvlua::State>& holder) {
    table.Reset();
    holder.reset();
    // The copy lives in a plain state that runs nothing: reading it again and again counts
    // against no file's limits.
    auto plain = std::make_unique<orvlua::State>();
    const bool loaded = Guarded(path, [&] {
        orvlua::State data(orvlua::Libs::Base, path);
        const std::optional<orvlua::Table> steps =
            ReturnedTable(data, path, Prefer::Archives, "a list of tutorial steps");
        if (!steps) return false;
        table = CopySteps(*steps, plain->Raw());
        return true;
    });
    if (!loaded) {
        table.Reset();
        return false;
    }
    holder = std::move(plain);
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
