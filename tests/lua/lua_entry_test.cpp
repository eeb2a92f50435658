// Tests of the limits of entries from C++: the time limit of each entry, the memory cap of
// script states, the entry's name in the message, and scripts that work across entries.
#include <gtest/gtest.h>

#include <chrono>

#include "orvLua/orvlua.h"

using namespace orvlua;

namespace {

constexpr double kShortLimit = 0.2;  // seconds

// Small limits for the test's life, the defaults again afterwards.
class LuaEntryTest : public ::testing::Test {
protected:
    void SetUp() override { SetDefaultScriptLimits({kShortLimit, std::size_t(8) << 20}); }
    void TearDown() override { SetDefaultScriptLimits(ScriptLimits{}); }
};

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

TEST_F(LuaEntryTest, AnEntryOverItsLimitFailsWithItsNameAndTheStateGoesOn) {
    struct Case {
        const char* what;
        const char* chunk;     // run as "@scripts/hostile.lua"
        const char* function;  // then called from C++ when set
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"endless loop", "while true do end", nullptr, LUA_ERRRUN,
         "scripts/hostile.lua exceeded its time limit of 0.2 s"},
        {"caught and looping on", "while true do pcall(function() while true do end end) end", nullptr,
         LUA_ERRRUN, "scripts/hostile.lua exceeded its time limit of 0.2 s"},
        {"loop in a function called from C++", "function BuildGraph() while true do end end", "BuildGraph",
         LUA_ERRRUN, "BuildGraph exceeded its time limit of 0.2 s"},
        {"memory flood", "local t = {} for i = 1, 1e8 do t[i] = {} end", nullptr, LUA_ERRMEM,
         "scripts/hostile.lua exceeded its memory limit of 8 MiB"},
        {"finalizer", "setmetatable({}, { __gc = function() while true do end end })", nullptr, LUA_ERRRUN,
         "__gc metamethods are not available in scripts"},
    };
    for (const Case& c : cases) {
        State s(Libs::Base);
        const auto start = std::chrono::steady_clock::now();
        RunResult r = RunChunk(s, c.chunk, "@scripts/hostile.lua");
        if (c.function) {
            ASSERT_TRUE(r.Ok()) << c.what << ": " << r.message;
            r = CallGlobal(s, c.function);
        }
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_NE(r.ErrorText().find(c.message), std::string::npos) << c.what << " -> " << r.ErrorText();
        EXPECT_LT(SecondsSince(start), 10 * kShortLimit) << c.what;
        // The next entry has a limit of its own and room to work.
        EXPECT_TRUE(RunChunk(s, "local t = {} for i = 1, 1000 do t[i] = {} end", "after").Ok()) << c.what;
        EXPECT_EQ(lua_gettop(s.Raw()), 0);
    }
}

TEST_F(LuaEntryTest, AScriptWorkingAcrossManyEntriesIsNeverStopped) {
    // A timer's tick: each call is short, together they run far longer than one limit.
    State s(Libs::Base);
    ASSERT_TRUE(
        RunChunk(s, "ticks = 0 function Tick() ticks = ticks + 1 for i = 1, 2000 do end end", "timer").Ok());
    const auto start = std::chrono::steady_clock::now();
    int calls = 0;
    while (SecondsSince(start) < 3 * kShortLimit) {
        ASSERT_TRUE(CallGlobal(s, "Tick").Ok()) << "call " << calls;
        ++calls;
    }
    EXPECT_EQ(GetGlobal<int>(s, "ticks"), calls);
}

TEST_F(LuaEntryTest, CallsWithinOneEntryShareItsLimitAndItsName) {
    State s(Libs::Base);
    ASSERT_TRUE(
        RunChunk(s, "function Spin(seconds) local t = os_clock() while os_clock() - t < seconds do end end",
                 "spin")
            .Ok());
    Bind(s, "os_clock", [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    });
    {
        const Entry entry(s, "menu.lua");
        EXPECT_TRUE(CallGlobal(s, "Spin", 0.6 * kShortLimit).Ok());
        const RunResult second = CallGlobal(s, "Spin", 0.6 * kShortLimit);  // not re-armed: over
        EXPECT_NE(second.ErrorText().find("menu.lua exceeded its time limit of 0.2 s"), std::string::npos)
            << second.ErrorText();
        EXPECT_EQ(entry.OverLimit(), "menu.lua exceeded its time limit of 0.2 s");
    }
    {
        const Entry fresh(s, "again.lua");
        EXPECT_TRUE(CallGlobal(s, "Spin", 0.6 * kShortLimit).Ok());
        EXPECT_EQ(fresh.OverLimit(), "");
    }
}
