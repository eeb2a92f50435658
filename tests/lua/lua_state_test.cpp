// Tests of state creation, library sets, chunk loading (text only) and error texts.
#include <gtest/gtest.h>

#include "orvLua/orvlua.h"
#include "scratch_folder.h"

using namespace orvlua;

namespace {

std::string BinaryChunk() {
    State s(Libs::Base | Libs::String);
    RunResult r = RunChunk(s, "return string.dump(function() return 1 end)", "dump");
    return r.results.at(0).Get<std::string>().value();
}

}  // namespace

TEST(LuaState, OpensExactlyTheChosenLibraries) {
    struct Case {
        Libs libs;
        std::vector<std::string> present, absent;
    };
    const Case cases[] = {
        {Libs::None, {}, {"print", "table", "string", "package", "math"}},
        {Libs::Base, {"print", "pcall"}, {"table", "string", "package"}},
        {Libs::Base | Libs::Package | Libs::Table,
         {"print", "table", "package", "require"},
         {"string", "io", "os"}},
        {Libs::Base | Libs::Math | Libs::Table | Libs::String,
         {"math", "table", "string"},
         {"io", "os", "package"}},
        {Libs::All,
         {"print", "table", "string", "io", "os", "math", "utf8", "debug", "coroutine", "package"},
         {}},
    };
    for (const Case& c : cases) {
        State s(c.libs);
        for (const auto& name : c.present) EXPECT_NE(GlobalType(s, name.c_str()), Type::Nil) << name;
        for (const auto& name : c.absent) EXPECT_EQ(GlobalType(s, name.c_str()), Type::Nil) << name;
        EXPECT_EQ(lua_gettop(s.Raw()), 0);
    }
}

TEST(LuaState, RunChunkReturnsAllResultsAndNamesTheChunk) {
    State s(Libs::Base);
    RunResult r = RunChunk(s, "return 1, 'two', nil, {}", "scripts/a.lua");
    ASSERT_TRUE(r.Ok());
    ASSERT_EQ(r.results.size(), 4u);
    EXPECT_EQ(r.results[0].Get<int>(), 1);
    EXPECT_EQ(r.results[1].Get<std::string>(), "two");
    EXPECT_EQ(r.results[2].GetType(), Type::Nil);
    EXPECT_EQ(r.results[3].GetType(), Type::Table);

    RunResult named = RunChunk(s, "error('boom')", "scripts/a.lua");
    EXPECT_EQ(named.ErrorText(), "[string \"scripts/a.lua\"]:1: boom");
    // Without a name the chunk is named by its own text.
    RunResult unnamed = RunChunk(s, "x = 1\nerror('boom')");
    EXPECT_EQ(unnamed.ErrorText(), "[string \"x = 1...\"]:2: boom");
    EXPECT_EQ(lua_gettop(s.Raw()), 0);
}

TEST(LuaState, RunFileLoadsTextAndReportsMissingFiles) {
    State s(Libs::Base);
    const orv::test::ScratchFolder folder;
    const std::string good = folder.Write("good.lua", "value = 41 + 1\nreturn value");
    RunResult r = RunFile(s, good);
    ASSERT_TRUE(r.Ok()) << r.message;
    EXPECT_EQ(GetGlobal<int>(s, "value"), 42);

    RunResult syntax = RunFile(s, folder.Write("syntax.lua", "return {"));
    EXPECT_EQ(syntax.status, LUA_ERRSYNTAX);
    EXPECT_NE(syntax.message.find("syntax.lua:1:"), std::string::npos) << syntax.message;

    RunResult missing = RunFile(s, folder / "none.lua");
    EXPECT_EQ(missing.status, LUA_ERRFILE);
    EXPECT_NE(missing.message.find("cannot open"), std::string::npos);
}

TEST(LuaState, PrecompiledChunksAreRefusedFromBytesAndFiles) {
    const std::string binary = BinaryChunk();
    State s(Libs::Base);
    RunResult fromBytes = RunChunk(s, binary, "bin");
    EXPECT_EQ(fromBytes.status, LUA_ERRSYNTAX);
    EXPECT_NE(fromBytes.message.find("attempt to load a binary chunk"), std::string::npos)
        << fromBytes.message;

    const orv::test::ScratchFolder folder;
    const std::string path = folder.Write("bin.lua", binary);
    RunResult fromFile = RunFile(s, path);
    EXPECT_EQ(fromFile.status, LUA_ERRSYNTAX);
    EXPECT_NE(fromFile.message.find("binary chunk"), std::string::npos);
}

TEST(LuaState, ErrorTextsForTextAndNonTextErrorObjects) {
    State s(Libs::Base);
    struct Case {
        const char* chunk;
        bool isText;
        std::string text;
    };
    const Case cases[] = {
        {"error('plain', 0)", true, "plain"},
        {"error(42)", true, "42"},
        {"error(2.5)", true, "2.5"},
        {"error({})", false, "Unknown exception"},
        {"error()", false, "Unknown exception"},
    };
    for (const Case& c : cases) {
        RunResult r = RunChunk(s, c.chunk, "c");
        ASSERT_FALSE(r.Ok()) << c.chunk;
        EXPECT_EQ(r.status, LUA_ERRRUN);
        EXPECT_EQ(r.messageIsText, c.isText) << c.chunk;
        EXPECT_EQ(r.ErrorText(), c.text) << c.chunk;
        EXPECT_EQ(r.PrefixedErrorText(), "lua: error: " + c.text);
        try {
            r.ThrowIfFailed();
            ADD_FAILURE() << "no throw";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "lua: error: " + c.text);
            EXPECT_EQ(e.LuaMessage(), c.text);
        }
    }
    EXPECT_NO_THROW(RunChunk(s, "return 1", "ok").ThrowIfFailed());
}

TEST(LuaState, ErrorOutsideProtectedCallThrowsInsteadOfAborting) {
    State s(Libs::None);
    lua_State* L = s.Raw();
    try {
        lua_pushstring(L, "raised bare");
        lua_error(L);
        FAIL() << "lua_error returned";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "lua: error: raised bare");
    }
    // The state stays usable.
    lua_settop(L, 0);
    EXPECT_TRUE(RunChunk(s, "return 1", "after").Ok());
}

TEST(LuaState, GlobalsSetGetClearAndType) {
    State s(Libs::Base);
    SetGlobal(s, "n", 5);
    SetGlobal(s, "f", 5.5);
    SetGlobal(s, "t", std::string("text"));
    SetGlobal(s, "b", true);
    EXPECT_EQ(GlobalType(s, "n"), Type::Number);
    EXPECT_EQ(GlobalType(s, "t"), Type::String);
    EXPECT_EQ(GetGlobal<int>(s, "n"), 5);
    EXPECT_EQ(GetGlobal<double>(s, "f"), 5.5);
    EXPECT_EQ(GetGlobal<std::string>(s, "t"), "text");
    EXPECT_EQ(GetGlobal<std::string>(s, "n"), std::nullopt);  // no number-to-text conversion
    EXPECT_EQ(GetGlobal<bool>(s, "b"), true);
    ClearGlobal(s, "n");
    EXPECT_EQ(GlobalType(s, "n"), Type::Nil);
    EXPECT_EQ(GetGlobal<int>(s, "n"), std::nullopt);
    EXPECT_EQ(lua_gettop(s.Raw()), 0);
}
