// Tests of state creation, library sets, chunk loading (text only) and error texts.
#include <gtest/gtest.h>

#include "orvLua/orvlua.h"
#include "scratch_folder.h"

using namespace orvlua;

namespace {

// Runs Lua text through RunChunk and RunFile in State objects the tests build for themselves, then
// checks the RunResult: its status, message and results. Globals, package settings and spent
// budgets live in a State, so they carry over between chunks run in the same one but not between
// tests. BinaryChunk supplies precompiled bytes from a separate state with the string library,
// because the states that must refuse them may lack string.dump. Tests that touch files put a
// scratch folder in place first, and some also change the working directory, since script-side
// file access is judged against it. Many tests end with a stack height of 0, which shows that the
// helpers popped what they pushed.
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
    // A name in neither list goes unchecked: the Base row, for example, says nothing about math.
    // When a library is added, it belongs in the present list of the All row and in the absent
    // list of a row that leaves it out.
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
    // The nil in third place must still count as a result, so the size is 4 and the table stays at
    // index 3.
    RunResult r = RunChunk(s, "return 1, 'two', nil, {}", "scripts/a.lua");
    ASSERT_TRUE(r.Ok());
    ASSERT_EQ(r.results.size(), 4u);
    EXPECT_EQ(r.results[0].Get<int>(), 1);
    EXPECT_EQ(r.results[1].Get<std::string>(), "two");
    EXPECT_EQ(r.results[2].GetType(), Type::Nil);
    EXPECT_EQ(r.results[3].GetType(), Type::Table);

    // Lua treats a chunk name without a leading @ or = as source text and shows it as [string
    // "..."]. The name is therefore wrapped here although it looks like a path.
    RunResult named = RunChunk(s, "error('boom')", "scripts/a.lua");
    EXPECT_EQ(named.ErrorText(), "[string \"scripts/a.lua\"]:1: boom");
    // Without a name the chunk is named by its own text.
    RunResult unnamed = RunChunk(s, "x = 1\nerror('boom')");
    // For source text of several lines Lua quotes just the first one and adds dots. The error is
    // raised on the second line, hence x = 1... followed by :2:.
    EXPECT_EQ(unnamed.ErrorText(), "[string \"x = 1...\"]:2: boom");
    EXPECT_EQ(lua_gettop(s.Raw()), 0);
}

TEST(LuaState, RunFileLoadsTextAndReportsMissingFiles) {
    State s(Libs::Base);
    const orv::test::ScratchFolder folder;
    const std::string good = folder.Write("good.lua", "value = 41 + 1\nreturn value");
    RunResult r = RunFile(s, good);
    ASSERT_TRUE(r.Ok()) << r.message;
    // The script assigns a global as well as returning it, so reading 41 + 1 = 42 afterwards shows
    // that the file ran in this very state and that its globals outlive the run.
    EXPECT_EQ(GetGlobal<int>(s, "value"), 42);

    RunResult syntax = RunFile(s, folder.Write("syntax.lua", "return {"));
    EXPECT_EQ(syntax.status, LUA_ERRSYNTAX);
    EXPECT_NE(syntax.message.find("syntax.lua:1:"), std::string::npos) << syntax.message;

    // The path is only composed, never written, so opening it fails. That has a status of its own,
    // LUA_ERRFILE, apart from the syntax error above.
    RunResult missing = RunFile(s, folder / "none.lua");
    EXPECT_EQ(missing.status, LUA_ERRFILE);
    EXPECT_NE(missing.message.find("cannot open"), std::string::npos);
}

TEST(LuaState, PrecompiledChunksAreRefusedFromBytesAndFiles) {
    const std::string binary = BinaryChunk();
    State s(Libs::Base);
    RunResult fromBytes = RunChunk(s, binary, "bin");
    // Lua reports a chunk of a disallowed kind with the same status as a syntax error, so only the
    // message tells the two apart.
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
    // Level 0 keeps Lua from putting a position in front of 'plain'. Numbers never get a position
    // and are turned into text, so error(42) gives "42". A table or nil has no text form here, so
    // a fixed text takes its place and messageIsText is false; that flag is how a caller tells it
    // from a script raising the same words.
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
        // The exception carries both forms of the text: for error(42), what() gives "lua: error:
        // 42" and LuaMessage() gives "42".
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
        // With no protected call on the stack Lua calls its panic handler and aborts the process
        // if that returns. The handler has to leave by throwing, which is why an Error arrives in
        // the catch below.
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
    // This has to come before ClearGlobal: once n is nil, the read would be empty for lack of a
    // value and would prove nothing about conversion.
    EXPECT_EQ(GetGlobal<std::string>(s, "n"), std::nullopt);  // no number-to-text conversion
    EXPECT_EQ(GetGlobal<bool>(s, "b"), true);
    ClearGlobal(s, "n");
    EXPECT_EQ(GlobalType(s, "n"), Type::Nil);
    EXPECT_EQ(GetGlobal<int>(s, "n"), std::nullopt);
    EXPECT_EQ(lua_gettop(s.Raw()), 0);
}

TEST(LuaState, EveryLoaderOfEveryStateTakesTextOnlyWhateverTheMode) {
    const std::string binary = BinaryChunk();
    const orv::test::ScratchFolder folder;
    const std::string binaryFile = folder.Write("bin.lua", binary);
    // The folder must exist before it can become the working directory. It does not get in the way
    // of require('bin'), because the search template adds .lua and so finds the file bin.lua.
    std::filesystem::create_directories(folder.path() / "bin");
    const orv::test::ScopedWorkingDirectory inProject(folder.path() / "bin");  // files reach the project only
    folder.Write("mod.lua", "return { v = 5 }");
    folder.Write("text.lua", "return v");
    // The two flags name what a chunk needs from its state. A row is skipped where that is
    // missing, since calling an absent loadfile would fail with a different message than the one
    // under test.
    struct Case {
        const char* chunk;
        bool needsFiles, needsPackage;
    };
    // Each chunk returns nil plus the loader's message, or raises it.
    const Case refused[] = {
        {"return load(bc, 'x', 'b')", false, false},
        {"return load(bc, 'x', 'bt', {})", false, false},
        {"local sent; return load(function() if sent then return nil end sent = true return bc end, 'x', 'b')",
         false, false},
        {"return loadfile(dir .. '/bin.lua', 'b')", true, false},
        {"return dofile(dir .. '/bin.lua')", true, false},
        {"package.path = dir .. '/?.lua'; return require('bin')", false, true},
    };
    // Text still loads whatever the mode, and the env parameter still applies.
    const Case accepted[] = {
        {"return load('return 7', 'x', 'b')()", false, false},
        {"return loadfile(dir .. '/text.lua', 'b', { v = 7 })()", true, false},
        {"package.path = dir .. '/?.lua'; return require('mod').v + 2", false, true},
    };
    struct StateCase {
        const char* what;
        std::unique_ptr<State> state;
        bool files, package;
    };
    StateCase states[] = {
        {"base", std::make_unique<State>(Libs::Base), true, false},
        {"base+package", std::make_unique<State>(Libs::Base | Libs::Package), true, true},
        {"all", std::make_unique<State>(Libs::All), true, true},
        {"data", std::make_unique<State>(Libs::Base, "data.mat"), false, false},
    };
    for (StateCase& sc : states) {
        State& s = *sc.state;
        SetGlobal(s, "bc", binary);
        SetGlobal(s, "dir", folder.path().string());
        for (const Case& c : refused) {
            // The data state has neither file loaders nor the package library, so only the load
            // rows run there.
            if ((c.needsFiles && !sc.files) || (c.needsPackage && !sc.package)) continue;
            RunResult r = RunChunk(s, c.chunk, "=refused");
            // A refusal comes back in two ways. load and loadfile return nil plus a message, so
            // the run is Ok and the text is the second result; dofile and require raise, so the
            // text is the error. If load accepted the bytes it would return a single function, and
            // at(1) would throw.
            const std::string text = r.Ok() ? r.results.at(1).Get<std::string>().value_or("") : r.ErrorText();
            if (r.Ok()) {
                EXPECT_EQ(r.results.at(0).GetType(), Type::Nil) << sc.what << ": " << c.chunk;
            }
            EXPECT_NE(text.find("attempt to load a binary chunk"), std::string::npos)
                << sc.what << ": " << c.chunk << " -> " << text;
        }
        for (const Case& c : accepted) {
            if ((c.needsFiles && !sc.files) || (c.needsPackage && !sc.package)) continue;
            RunResult r = RunChunk(s, c.chunk, "=accepted");
            ASSERT_TRUE(r.Ok()) << sc.what << ": " << c.chunk << ": " << r.message;
            // The rows are built to meet at 7 so that one check serves them: the literal 7, v = 7
            // from the env table, and v = 5 from the module plus 2.
            EXPECT_EQ(r.results.at(0).Get<int>(), 7) << sc.what << ": " << c.chunk;
        }
        EXPECT_EQ(lua_gettop(s.Raw()), 0);
    }
    // A data state has no file access at all.
    State data(Libs::Base, "data.mat");
    EXPECT_EQ(GlobalType(data, "loadfile"), Type::Nil);
    EXPECT_EQ(GlobalType(data, "dofile"), Type::Nil);
    EXPECT_EQ(GlobalType(data, "load"), Type::Function);
}

TEST(LuaState, PackageLibraryReachesNoNativeCode) {
    // A shared object on package.cpath would otherwise run native code on require.
    const orv::test::ScratchFolder folder;
    folder.Write("native.so", "not really an object file");
    State s(Libs::All);
    SetGlobal(s, "dir", folder.path().string());
    // pcall stands last so that its results are not cut to one: index 2 holds its success flag and
    // the error follows. Standard Lua has four searchers, two of them for C libraries, so a count
    // of 2 matches a list without those.
    RunResult r = RunChunk(s,
        "package.cpath = dir .. '/?.so'; package.path = ''\n"
        "return package.loadlib, #package.searchers, pcall(require, 'native')",
        "=native");
    ASSERT_TRUE(r.Ok()) << r.message;
    EXPECT_EQ(r.results.at(0).GetType(), Type::Nil);
    EXPECT_EQ(r.results.at(1).Get<int>(), 2);
    EXPECT_EQ(r.results.at(2).Get<bool>(), false);
}

TEST(LuaState, DataStatesStopAtTheirInstructionBudgetAndMemoryCap) {
    // The limits are 1,000,000 instructions and 2^20 bytes, or 1 MiB. The string that doubles from
    // one byte would need the whole cap by its twentieth doubling, so it meets the memory limit
    // long before the instruction budget.
    const DataLimits small{1'000'000, 1u << 20};
    struct Case {
        const char* chunk;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"while true do end", LUA_ERRRUN, "lists/a.lua exceeded its instruction budget"},
        // Catching the error buys nothing: the next instruction outside fails again.
        {"while true do pcall(function() while true do end end) end", LUA_ERRRUN,
         "lists/a.lua exceeded its instruction budget"},
        {"local t = {} for i = 1, 1e8 do t[i] = i end", LUA_ERRMEM, "not enough memory"},
        {"local s = 'x' while true do s = s .. s end", LUA_ERRMEM, "not enough memory"},
        {"return setmetatable({}, { __gc = function() while true do end end })", LUA_ERRRUN,
         "__gc metamethods are not available in data files"},
    };
    for (const Case& c : cases) {
        // Each case needs a new state, because a spent budget stays spent and would fail the cases
        // after it.
        State s(Libs::Base, "lists/a.lua", small);
        RunResult r = RunChunk(s, c.chunk, "@lists/a.lua");
        EXPECT_EQ(r.status, c.status) << c.chunk;
        EXPECT_NE(r.ErrorText().find(c.message), std::string::npos) << c.chunk << " -> " << r.ErrorText();
        // Over budget, nothing else runs in the state either.
        if (c.status == LUA_ERRRUN && std::string(c.message).find("budget") != std::string::npos) {
            // Ten thousand rounds are far below a fresh budget of a million instructions, so a
            // failure here shows that the budget belongs to the state and is not renewed for each
            // chunk.
            EXPECT_FALSE(RunChunk(s, "for i = 1, 10000 do end", "again").Ok());
        }
    }
    // Coroutines count too.
    State co(Libs::Base | Libs::Coroutine, "co.lua", small);
    // The loop inside the coroutine never yields or ends, so control can only come back through
    // the budget error, which coroutine.wrap passes on to its caller.
    EXPECT_NE(RunChunk(co, "coroutine.wrap(function() while true do end end)()").ErrorText().find(
                  "co.lua exceeded its instruction budget"),
              std::string::npos);
    // The defaults leave room for any real file; plain states have no budget.
    State data(Libs::Base, "big.mat");
    EXPECT_TRUE(RunChunk(data, "local t = {} for i = 1, 100000 do t[i] = { i, tostring(i) } end").Ok());
    State plain(Libs::Base);
    // Three million rounds would overrun the small budget used above, so finishing shows that a
    // state made without a data name is not held to it.
    EXPECT_TRUE(RunChunk(plain, "for i = 1, 3e6 do end").Ok());
}

TEST(LuaState, ScriptFilesReachOnlyTheProjectTree) {
    // The project is the working folder's parent: root/bin is the working folder.
    const orv::test::ScratchFolder root, elsewhere;
    std::filesystem::create_directories(root.path() / "bin");
    root.Write("scripts/inside.lua", "return 'inside'");
    const std::string outside = elsewhere.Write("outside.lua", "return 'outside'");
    // The link lies inside the project but its target does not. Refusing it requires judging the
    // resolved file and not the path as written.
    std::filesystem::create_symlink(outside, root.path() / "scripts" / "link.lua");
    const orv::test::ScopedWorkingDirectory inProject(root.path() / "bin");
    // From root/bin, ../.. leads to the folder that holds root. The path reaches the file because
    // both scratch folders have the same parent.
    const std::string up = "../../" + elsewhere.path().filename().string() + "/outside.lua";
    struct Case {
        std::string chunk;
        const char* result;  // what the chunk returns, or null when it must fail "outside the project"
    };
    const Case cases[] = {
        {"return dofile('../scripts/inside.lua')", "inside"},
        {"return loadfile('./../scripts/inside.lua')()", "inside"},
        {"package.path = '../scripts/?.lua'; return require('inside')", "inside"},
        {"return package.searchpath('inside', '../nowhere/?.lua;../scripts/?.lua')", "../scripts/inside.lua"},
        {"return dofile('" + up + "')", nullptr},
        {"return dofile('" + outside + "')", nullptr},
        {"return dofile('../scripts/link.lua')", nullptr},
        {"return select(2, loadfile('" + outside + "'))", nullptr},
        {"return dofile()", nullptr},  // standard input
        {"package.path = '../scripts/?.lua'; return require('link')", nullptr},
        {"return select(2, package.searchpath('outside', '" + elsewhere.path().string() + "/?.lua'))",
         nullptr},
        // A searchpath of the script's own does not open the door either.
        {"package.searchpath = function() return '" + outside + "' end; return require('x')", nullptr},
    };
    for (const Case& c : cases) {
        // Some chunks replace package.path or package.searchpath, so a shared state would let one
        // case change the next.
        State s(Libs::Base | Libs::Package | Libs::Table);
        const RunResult r = RunChunk(s, c.chunk, "=files");
        if (c.result) {
            ASSERT_TRUE(r.Ok()) << c.chunk << ": " << r.message;
            EXPECT_EQ(r.results.at(0).Get<std::string>(), c.result) << c.chunk;
            continue;
        }
        // The rows that use select(2, ...) drop the leading nil, so a returned message is the
        // first result here. A result that is not text becomes empty and fails the search below.
        const std::string text = r.Ok() ? r.results.at(0).Get<std::string>().value_or("") : r.ErrorText();
        EXPECT_NE(text.find("outside the project"), std::string::npos) << c.chunk << " -> " << text;
        // A refusal may well contain the word outside, so the check looks for the whole source
        // line of the file, which would appear only if its content had leaked into the message.
        EXPECT_EQ(text.find("return 'outside'"), std::string::npos) << c.chunk;
    }
}
