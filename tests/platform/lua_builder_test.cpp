// The Lua-loader stand-in's list and tutorial readers: which copy each reads, text-only
// chunks, base library only, plain tutorial tables, and the files it refuses.
#include "orvLuaBuilder/lua_builder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "orvCore/virtual_file_system.h"
#include "orvLua/state.h"
#include "scratch_folder.h"
#include "tools/archive_writer.h"

namespace {

// Mounts go into the global g_VFS, so they are removed after each test; otherwise a later test
// could read this one's archive. Files go into the scratch folder.
class LuaBuilderTest : public ::testing::Test {
protected:
    void TearDown() override { g_VFS.UnmountAll(); }
    orv::test::ScratchFolder folder;
};

// The number 2 is skipped although Lua would readily convert it to text: only real strings count,
// and the rest keep their order.
TEST_F(LuaBuilderTest, ReadsStringsInOrderAndSkipsOtherValues) {
    const std::string path = folder.Write("list.lua", "return { 'a.mat', 2, 'b.mat', {}, 'c.mat' }");
    EXPECT_EQ(orvlb::LoadMaterialsFromLua(path), (std::vector<std::string>{"a.mat", "b.mat", "c.mat"}));
}

// From bin/, a bare "configs/..." list is the archives' entry or ../configs/... on disk:
// material lists take the packed copy, the texture list the disk copy the editor rewrites.
TEST_F(LuaBuilderTest, ListsReadTheirPreferredCopyAndFallBackToTheOther) {
    std::filesystem::create_directories(folder.path() / "bin");
    // The lists are looked up relative to the working folder, so it must be bin/ while the readers
    // run.
    const orv::test::ScopedWorkingDirectory inBin(folder.path() / "bin");
    const std::string list = "configs/list.lua";
    folder.Write(list, "return { 'disk' }");
    const std::string text = "return { 'packed' }";
    // The entry is stored as "../configs/list.lua", while the callers ask for "configs/list.lua".
    ASSERT_TRUE(orv::tools::WriteFileAtomically(
        folder / "a.orvdata",
        orv::tools::BuildArchive({{"../" + list, std::vector<std::uint8_t>(text.begin(), text.end())}})));
    ASSERT_TRUE(g_VFS.Mount(folder / "a.orvdata"));
    EXPECT_EQ(orvlb::LoadMaterialsFromLua(list), (std::vector<std::string>{"packed"}));
    EXPECT_EQ(orvlb::LoadTextureListFromLua(list), (std::vector<std::string>{"disk"}));
    // With the disk copy gone, the texture reader has to fall back to the archive.
    std::filesystem::remove(folder.path() / list);
    EXPECT_EQ(orvlb::LoadTextureListFromLua(list), (std::vector<std::string>{"packed"}));
    // Now the reverse: no archive and a restored disk copy, so the material reader falls back to
    // the disk.
    g_VFS.UnmountAll();
    folder.Write(list, "return { 'disk' }");
    EXPECT_EQ(orvlb::LoadMaterialsFromLua(list), (std::vector<std::string>{"disk"}));
}

TEST_F(LuaBuilderTest, RefusedListsGiveNothingAndAReason) {
    struct Case {
        const char* body;
        const char* reason;
    };
    // os is absent with the base library alone, so calling into it fails the run, and the escape
    // byte marks a precompiled chunk. In the text case twenty doublings make one string of 2^20
    // bytes, put into 200000 entries: Lua stores it once, but a copied list would hold it each
    // time. The last case is stopped by its number of entries.
    const Case cases[] = {
        {"return 'a'", "Expected a list of strings"},
        {"return {", "Failed to run"},
        {"return { os.getenv('HOME') }", "Failed to run"},
        {"\x1bLua", "Failed to run"},
        {"while true do end", "exceeded its instruction budget"},
        {"local s = 'x' for i = 1, 20 do s = s .. s end local t = {} for i = 1, 2e5 do t[i] = s end return t",
         "bad.lua holds more text than the data memory limit"},
        {"local t = {} for i = 1, 1.5e6 do t[i] = '' end return t",
         "bad.lua holds more entries than the data entry limit"},
    };
    for (const Case& c : cases) {
        const std::string path = folder.Write("bad.lua", c.body);
        // The capture must start before the call and is ended by GetCapturedStderr; googletest
        // allows only one at a time.
        testing::internal::CaptureStderr();
        EXPECT_TRUE(orvlb::LoadMaterialsFromLua(path).empty()) << c.body;
        EXPECT_NE(testing::internal::GetCapturedStderr().find(c.reason), std::string::npos) << c.body;
    }
    testing::internal::CaptureStderr();
    EXPECT_TRUE(orvlb::LoadTextureListFromLua(folder / "none.lua").empty());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("List file not found"), std::string::npos);
}

// Lua reports a border of 2^49 for this table, which holds entries 1 and 2 before a nil:
// each list ends there instead of reading up to the border.
TEST_F(LuaBuilderTest, ListsEndAtTheFirstNilWhateverBorderLuaReports) {
    // The keys are 1, 2, 4, 8 and so on, each value naming its exponent, so key 1 holds x0 and key
    // 2 holds x1. Key 3 is missing, which ends the list before x2 at key 4.
    const std::string path =
        folder.Write("list.lua", "local t = {} for i = 49, 0, -1 do t[2^i] = 'x' .. i end return t");
    EXPECT_EQ(orvlb::LoadTextureListFromLua(path), (std::vector<std::string>{"x0", "x1"}));
    EXPECT_EQ(orvlb::LoadMaterialsFromLua(path), (std::vector<std::string>{"x0", "x1"}));
}

// The "text"/"icon" field of step i of a tutorial table, read raw; nullopt when absent.
std::optional<std::string> StepField(const orvlua::Ref& table, int i, const char* key) {
    lua_State* L = table.L();
    orvlua::StackGuard guard(L);
    table.Push();
    if (lua_rawgeti(L, -1, i) != LUA_TTABLE) return std::nullopt;
    lua_pushstring(L, key);
    if (lua_rawget(L, -2) != LUA_TSTRING) return std::nullopt;
    // Copied into a std::string before the guard pops the value, because Lua's pointer is only
    // good while the string is kept alive there.
    return std::string(lua_tostring(L, -1));
}

// i = 0 asks about the outer table, a positive i about that step.
bool HasMetatable(const orvlua::Ref& table, int i) {
    lua_State* L = table.L();
    orvlua::StackGuard guard(L);
    table.Push();
    if (i > 0) lua_rawgeti(L, -1, i);
    return lua_getmetatable(L, -1) != 0;
}

class TutorialTest : public LuaBuilderTest {
protected:
    // The two tables are globals that hold references into Lua, so they are released here to keep
    // one test's steps out of the next.
    void TearDown() override {
        orvlb::tutorialTable.Reset();
        orvlb::tutorialStep.Reset();
        LuaBuilderTest::TearDown();
    }
};

TEST_F(TutorialTest, StepsKeepOnlyTheirTextAndIconStrings) {
    // The fourth step has no icon, so an ordinary lookup of it would run the trap's __index and
    // fail the load. Loading therefore has to read the fields raw.
    const std::string path = folder.Write("steps.lua", R"(
        local trap = { __index = function() error("metatable ran") end }
        return {
            { text = "Load a model", icon = "load", extra = 5 },
            "not a step",
            { text = 3, icon = true },
            setmetatable({ text = "Cut" }, trap),
        })");
    ASSERT_TRUE(orvlb::LoadTutorialStepLua(path));
    ASSERT_TRUE(orvlb::tutorialStep.Valid());
    EXPECT_EQ(StepField(orvlb::tutorialStep, 1, "text"), "Load a model");
    EXPECT_EQ(StepField(orvlb::tutorialStep, 1, "icon"), "load");
    EXPECT_EQ(StepField(orvlb::tutorialStep, 1, "extra"), std::nullopt);
    // The entry that is no table yields no text but keeps its place, so "Cut" is still found at
    // step 4.
    EXPECT_EQ(StepField(orvlb::tutorialStep, 2, "text"), std::nullopt);
    EXPECT_EQ(StepField(orvlb::tutorialStep, 3, "text"), std::nullopt);
    EXPECT_EQ(StepField(orvlb::tutorialStep, 4, "text"), "Cut");
    EXPECT_FALSE(HasMetatable(orvlb::tutorialStep, 0));
    EXPECT_FALSE(HasMetatable(orvlb::tutorialStep, 4));
    EXPECT_FALSE(orvlb::tutorialTable.Valid());  // the other table is loaded on its own
}

TEST_F(TutorialTest, BareScriptsPathsReadTheArchivesThenTheScriptsFolderAboveTheWorkingFolder) {
    const std::string relative = "scripts/ui_modeler/tutorial/tutorial.lua";
    folder.Write(relative, "return { { text = 'disk' } }");
    // Writing a file brings bin/ into being, so it can become the working folder.
    folder.Write("bin/.keep", "");
    orv::test::ScopedWorkingDirectory cwd(folder.path() / "bin");
    // Nothing is mounted yet, so the path resolves to the scripts folder one level above bin/.
    ASSERT_TRUE(orvlb::LoadTutorialTextLua(relative));
    EXPECT_EQ(StepField(orvlb::tutorialTable, 1, "text"), "disk");

    const std::string archive = folder / "a.orvdata";
    const std::string text = "return { { text = 'packed' } }";
    // Here the entry carries the bare path, without the "../" that the list test's entry has.
    orv::tools::WriteFileAtomically(
        archive, orv::tools::BuildArchive({{relative, std::vector<std::uint8_t>(text.begin(), text.end())}}));
    ASSERT_TRUE(g_VFS.Mount(archive));
    // The disk file still exists, so reading "packed" shows that the archive goes first and that a
    // second load replaces the earlier table.
    ASSERT_TRUE(orvlb::LoadTutorialTextLua(relative));
    EXPECT_EQ(StepField(orvlb::tutorialTable, 1, "text"), "packed");
}

TEST_F(TutorialTest, ARefusedFileLeavesNoTableAndSaysWhy) {
    struct Case {
        const char* body;  // nullptr: no file at all
        const char* reason;
    };
    const Case cases[] = {
        {"return { { text = 'a' }", "Failed to run"},
        {"return 'steps'", "Expected a list of tutorial steps"},
        {"return { { text = os.date() } }", "Failed to run"},
        {"\x1bLua", "Failed to run"},
        {nullptr, "List file not found"},
    };
    for (const Case& c : cases) {
        // A good table is loaded before each refused file. The final Valid() check then proves
        // that the failure cleared it, and not merely that nothing was ever loaded.
        ASSERT_TRUE(orvlb::LoadTutorialTextLua(folder.Write("good.lua", "return { { text = 'a' } }")));
        const std::string path = c.body ? folder.Write("bad.lua", c.body) : folder / "none.lua";
        testing::internal::CaptureStderr();
        EXPECT_FALSE(orvlb::LoadTutorialTextLua(path)) << c.reason;
        EXPECT_NE(testing::internal::GetCapturedStderr().find(c.reason), std::string::npos) << c.reason;
        EXPECT_FALSE(orvlb::tutorialTable.Valid()) << c.reason;
    }
}

}  // namespace
