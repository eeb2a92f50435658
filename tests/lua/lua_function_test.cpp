// Tests of bound C++ functions (typed arguments and results, exceptions turned into
// Lua errors, Lua errors unwinding C++ frames, re-entrancy) and of calls into Lua.
#include <gtest/gtest.h>

#include "orvLua/orvlua.h"

using namespace orvlua;

namespace {

// Counts live instances so a test can see that unwinding ran destructors.
struct Tracker {
    // Returns to zero only when each construction is matched by a destruction. The count is static
    // and never reset, so an instance leaked in one test also fails the zero checks of tests run
    // later in the same process.
    static inline int alive = 0;
    Tracker() { ++alive; }
    // Declaring the copy constructor suppresses the implicit move, so moved instances are counted
    // here too; otherwise their destructors would push the count below zero.
    Tracker(const Tracker&) { ++alive; }
    ~Tracker() { --alive; }
};

}  // namespace

TEST(LuaFunction, ArgumentsConvertByParameterType) {
    State s(Libs::Base);
    std::string got;
    // The lambda's parameter types choose each conversion, and the optional accepts both a missing
    // argument and an explicit nil. std::to_string prints doubles with six decimals, hence
    // 0.500000 for 0.5.
    Bind(s, "take", [&](std::string text, int i, bool b, double d, std::optional<int> o) {
        got = text + "|" + std::to_string(i) + "|" + (b ? "T" : "F") + "|" + std::to_string(d) + "|" +
              (o ? std::to_string(*o) : "none");
    });
    struct Case {
        const char* call;
        const char* expected;
    };
    const Case cases[] = {
        {"take('a', 1, true, 0.5, 2)", "a|1|T|0.500000|2"},
        {"take(12, 2.4, nil, 1)", "12|2|F|1.000000|none"},         // number as text, rounding, nil is false
        {"take(1.5, 2.6, 0, -3, nil)", "1.5|3|T|-3.000000|none"},  // 0 is true in Lua
        {"take('x', -2.5, 'no', 2)", "x|-3|T|2.000000|none"},
    };
    for (const Case& c : cases) {
        RunResult r = RunChunk(s, c.call, "args");
        ASSERT_TRUE(r.Ok()) << c.call << ": " << r.message;
        EXPECT_EQ(got, c.expected) << c.call;
    }
}

TEST(LuaFunction, WrongArgumentsRaiseLuaStyleMessages) {
    State s(Libs::Base);
    Bind(s, "f", [](int, std::string) {});
    struct Case {
        const char* call;
        const char* message;
    };
    // Arguments are checked from the left, so the first mismatch names the message. 2^40 is a
    // number but does not fit an int, and it is refused rather than cut down.
    const Case cases[] = {
        {"f('x', 'y')", "bad argument #1 to 'f' (number expected, got string)"},
        {"f(1, {})", "bad argument #2 to 'f' (string expected, got table)"},
        {"f(1)", "bad argument #2 to 'f' (string expected, got no value)"},
        {"f(2^40, 'y')", "bad argument #1 to 'f' (number expected, got number out of range)"},
    };
    for (const Case& c : cases) {
        RunResult r = RunChunk(s, std::string("return ") + c.call, "=args");
        EXPECT_EQ(r.ErrorText(), c.message) << c.call;
    }
}

TEST(LuaFunction, ResultsPushAsTheirLuaTypes) {
    State s(Libs::Base);
    Bind(s, "int", [] { return 7; });
    Bind(s, "num", [] { return 2.5; });
    Bind(s, "str", [] { return std::string("s"); });
    Bind(s, "none", [] { return std::optional<int>{}; });
    Bind(s, "nothing", [] {});
    // The unary plus turns the lambda into a plain function pointer, so Bind is exercised with one
    // besides the closure types above.
    Bind(
        s, "add", +[](int a, int b) { return a + b; });
    // select('#') tells no result from a nil result: nothing() counts as 0. none() stands in the
    // middle of the list, where Lua adjusts a call to exactly one value, so add's sum stays at
    // index 5.
    RunResult r = RunChunk(s, "return select('#', nothing()), int(), num(), str(), none(), add(2, 3)", "r");
    ASSERT_TRUE(r.Ok()) << r.message;
    EXPECT_EQ(r.results[0].Get<int>(), 0);
    EXPECT_EQ(r.results[1].Get<long long>(), 7);
    EXPECT_EQ(r.results[2].Get<double>(), 2.5);
    EXPECT_EQ(r.results[3].Get<std::string>(), "s");
    EXPECT_EQ(r.results[4].GetType(), Type::Nil);
    EXPECT_EQ(r.results[5].Get<int>(), 5);
}

TEST(LuaFunction, CppExceptionBecomesLuaErrorWithItsText) {
    State s(Libs::Base);
    Bind(s, "fail", [](std::string what) {
        Tracker held;
        if (what == "std") throw std::runtime_error("Variable not found: speed");
        // An int carries no text, unlike a std::exception, so the script sees the fixed message
        // "Unknown exception".
        if (what == "int") throw 42;
        return 1;
    });
    RunResult r = RunChunk(s, "return fail('std')", "x");
    EXPECT_EQ(r.ErrorText(), "Variable not found: speed");  // exactly the text, no position
    EXPECT_EQ(Tracker::alive, 0);
    // Caught by a script's pcall like any Lua error.
    r = RunChunk(s, "local ok, e = pcall(fail, 'std') return ok, e", "x");
    ASSERT_TRUE(r.Ok());
    // pcall has handled the error inside the chunk, so the run itself succeeds and the failure
    // arrives as two ordinary results.
    EXPECT_EQ(r.results[0].Get<bool>(), false);
    EXPECT_EQ(r.results[1].Get<std::string>(), "Variable not found: speed");
    r = RunChunk(s, "return fail('int')", "x");
    EXPECT_EQ(r.ErrorText(), "Unknown exception");
    EXPECT_EQ(Tracker::alive, 0);
    // The state stays usable.
    r = RunChunk(s, "return fail('ok')", "x");
    EXPECT_EQ(r.results.at(0).Get<int>(), 1);
    EXPECT_EQ(lua_gettop(s.Raw()), 0);
}

TEST(LuaFunction, LuaErrorInsideCallbackRunsDestructorsOfLiveObjects) {
    State s(Libs::Base);
    // The callback pushes onto this main-thread stack, which is right only because the chunks
    // below call it outside any coroutine.
    lua_State* L = s.Raw();
    // The callback holds C++ objects while Lua raises through it.
    Bind(s, "callback", [L](Ref fn) {
        Tracker held;
        // With held, four instances are alive when the error passes through. A jump that skipped
        // destructors would leave the count at 4.
        std::vector<Tracker> many(3);
        std::string text(100, 'x');
        fn.Push(L);
        lua_call(L, 0, 0);  // unprotected: the error unwinds this frame
        return 0;
    });
    // luaL_error does not return; its declared int result only gives the lambda a return type.
    Bind(s, "raise", [L] { return luaL_error(L, "raised from C: %d", 5); });
    RunResult r = RunChunk(s, "callback(function() error('inner failure', 0) end)", "x");
    EXPECT_EQ(r.ErrorText(), "inner failure");
    EXPECT_EQ(Tracker::alive, 0);
    r = RunChunk(s, "callback(raise)", "x");
    // luaL_error prefixes the position of its caller when that is a Lua function. Here the caller
    // is the bound callback, a C function, so the text stands alone.
    EXPECT_EQ(r.ErrorText(), "raised from C: 5");
    EXPECT_EQ(Tracker::alive, 0);
    EXPECT_TRUE(RunChunk(s, "return 1", "after").Ok());
}

TEST(LuaFunction, ReentrantRunsShareTheState) {
    State s(Libs::Base);
    int depth = 0;
    Bind(s, "RunScript", [&](std::string chunk) {
        ++depth;
        Tracker held;
        RunResult inner = RunChunk(s, chunk, "inner");
        // Runs for a failed chunk as well, because RunChunk hands the error back in its result
        // instead of unwinding this frame.
        --depth;
        if (!inner.Ok()) return "inner failed: " + inner.ErrorText();
        return std::string("ok");
    });
    RunResult r =
        RunChunk(s,
                 "shared = 1\n"
                 "local a = RunScript('shared = shared + 1; return RunScript(\"shared = shared * 10\")')\n"
                 "local b = RunScript('error(\"nested\", 0)')\n"
                 "return a, b, shared",
                 "outer");
    ASSERT_TRUE(r.Ok()) << r.message;
    EXPECT_EQ(r.results[0].Get<std::string>(), "ok");
    EXPECT_EQ(r.results[1].Get<std::string>(), "inner failed: nested");
    // shared goes from 1 to 2 in the first inner chunk, then to 20 in the chunk nested in it. The
    // failing second call leaves it alone and ends only its own run.
    EXPECT_EQ(r.results[2].Get<int>(), 20);
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(Tracker::alive, 0);
    EXPECT_EQ(lua_gettop(s.Raw()), 0);
}

TEST(LuaFunction, CallingLuaFromCpp) {
    State s(Libs::Base);
    ASSERT_TRUE(RunChunk(s,
                         "function sum(a, b) return a + b, 'extra' end\n"
                         "function bad() error('bad call', 0) end\n"
                         "function obj() error({}) end",
                         "defs")
                    .Ok());
    RunResult all = CallGlobal(s, "sum", 2, 3.5);
    ASSERT_TRUE(all.Ok());
    ASSERT_EQ(all.results.size(), 2u);
    EXPECT_EQ(all.results[0].Get<double>(), 5.5);
    EXPECT_EQ(all.results[1].Get<std::string>(), "extra");

    // Takes the first result only; 'extra' is dropped.
    CallResult<double> one = CallGlobalAs<double>(s, "sum", 1, 1);
    EXPECT_TRUE(one.Ok());
    EXPECT_EQ(one.value, 2.0);
    // The call succeeds but yields the number 2, which is not turned into text here, although a
    // bound string parameter accepts a number. Ok() alone therefore does not promise a value.
    CallResult<std::string> wrongType = CallGlobalAs<std::string>(s, "sum", 1, 1);
    EXPECT_TRUE(wrongType.Ok());
    EXPECT_EQ(wrongType.value, std::nullopt);

    EXPECT_EQ(CallGlobal(s, "bad").ErrorText(), "bad call");
    // The error value is a table without text, so the fixed message stands in for it.
    EXPECT_EQ(CallGlobalAs<double>(s, "obj").ErrorText(), "Unknown exception");
    RunResult missing = CallGlobal(s, "nosuch");
    EXPECT_FALSE(missing.Ok());
    EXPECT_NE(missing.message.find("attempt to call a nil value"), std::string::npos);

    RunResult fn = RunChunk(s, "return function(x) return x * 2 end", "f");
    // The result holds a reference to the function, which keeps it callable after its chunk has
    // ended.
    EXPECT_EQ(Call(fn.results.at(0), 21).results.at(0).Get<int>(), 42);
    EXPECT_FALSE(Call(Ref{}).Ok());
    EXPECT_EQ(lua_gettop(s.Raw()), 0);
}

TEST(LuaFunction, ReferenceTakenInsideACoroutineOutlivesIt) {
    State s(Libs::Base | Libs::Coroutine);
    // Declared after the state so that it is destroyed first and its reference never outlives the
    // state.
    Table kept;
    Bind(s, "keep", [&](Table t) { kept = std::move(t); });
    // The wrapped coroutine runs to its end here and nothing refers to it afterwards, so the full
    // collection below can free its thread. A reference still bound to that thread would then
    // dangle.
    ASSERT_TRUE(RunChunk(s, "coroutine.wrap(function() keep({ text = 'step one' }) end)()", "co").Ok());
    lua_gc(s.Raw(), LUA_GCCOLLECT);  // the coroutine is gone; the table is not
    // The reference lives on the main thread, not on the collected coroutine.
    EXPECT_EQ(kept.GetRef().L(), s.Raw());
    EXPECT_EQ(kept.Get<std::string>("text"), "step one");
    kept.Set("text", "step two");
    EXPECT_EQ(kept.Get<std::string>("text"), "step two");
    EXPECT_EQ(lua_gettop(s.Raw()), 0);
}
