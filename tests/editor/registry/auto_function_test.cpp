// The registration forms: descriptors they write, last-wins callable maps, the
// void invokers' count check and conversion order, and exceptions kept inside.
#include <gtest/gtest.h>

#include <stdexcept>

#include "orvEditor/auto_function.h"
#include "orvLua/orvlua.h"

namespace {

// Registers small functions under test names and calls them back through the registry with text
// arguments. The void ones note what they received in g_calls, which tells the tests whether a
// call was made and with which values. The reg objects register while statics are initialised, so
// the descriptors exist before the first test, and their order in the source is the order of
// registration. Invoke wraps one call: it clears g_calls, captures both streams and checks the
// kind of the result.
std::vector<std::string> g_calls;

void Record(const std::string& text) { g_calls.push_back(text); }
void FirstVoid() { Record("first"); }
void SecondVoid() { Record("second"); }
void Visible(int panel, std::string name, float visible) {
    Record(std::to_string(panel) + "|" + name + "|" + orv::FormatGeneral(visible));
}
void ClearColor(Vec3 color, float alpha) {
    Record(orv::FormatGeneral(color.x) + "," + orv::FormatGeneral(alpha));
}
void Monitor(bool on) { Record(on ? "on" : "off"); }
void Camera(Vec3 p) { Record(orv::FormatGeneral(p.x) + "," + orv::FormatGeneral(p.y) + "," + orv::FormatGeneral(p.z)); }
void Iterations(int n) { Record(std::to_string(n)); }
void Trigger(const std::string& script, const std::string& node) { Record(script + ">" + node); }
void Throws(std::string) { throw std::runtime_error("boom"); }
// Throws an int, which a handler for std::exception would miss, so the invoker has to catch more
// than that.
int ThrowsWithResult(int) { throw 42; }
int VecThenInt(Vec3 v, int i) { return static_cast<int>(v.x) + i; }
int First(int a) { return a + 1; }
int Second(int a) { return a + 2; }

// Registered functions that raise a Lua error in the state a script runs in, as one that
// reads Lua data mid-script would.
lua_State* g_scriptState = nullptr;
// Needs g_scriptState to be the state whose protected call is active. luaL_error does not return;
// it unwinds to that call.
void RaiseLuaVoid(int) { luaL_error(g_scriptState, "raised in Lua"); }
int RaiseLuaAny(int) { return luaL_error(g_scriptState, "raised in Lua"); }

const AutoFunctionN<> regA("test_void", &FirstVoid, {});
const AutoFunctionN<> regB("test_void", &SecondVoid, {});
const AutoFunctionN<int, std::string, float> regVisible("test_visible", &Visible, {"panelIndex", "name", "visible"});
const AutoFunctionN<Vec3, float> regColor("test_clear_color", &ClearColor, {"Color", "Alpha"});
const AutoFunctionN<bool> regMonitor("test_monitor", &Monitor, {"false"});
const AutoFunctionN<Vec3> regCamera("test_camera", &Camera, {"position"});
const AutoFunctionN<int> regIterations("test_iterations", &Iterations, {"iterations"});
const AutoFunctionN<const std::string&, const std::string&> regTrigger("test_trigger", &Trigger,
                                                                        {"scriptName", "nodeName"});
const AutoFunctionN<std::string> regThrows("test_throws", &Throws, {"text"});
// Its argument converts without trouble, so a failure can only come from the missing function.
const AutoFunctionN<std::string> regNull("test_null", nullptr, {"text"});
const AutoFunctionAny regThrowsAny("test_throws_any", &ThrowsWithResult, {"a"});
const AutoFunctionAny regVecThenInt("test_vec_then_int", &VecThenInt, {"v", "i"});
const AutoFunctionAny regFirst("test_any", &First, {"a"});
const AutoFunctionN<int> regRaiseLua("test_raise_lua", &RaiseLuaVoid, {"a"});
const AutoFunctionAny regRaiseLuaAny("test_raise_lua_any", &RaiseLuaAny, {"a"});
// Kept apart from regFirst but under the same name; the registry lists this one second.
const AutoFunctionAny regSecond("test_any", &Second, {"a"});

// Returns every descriptor of that name in registration order, as pointers to the registry's own
// elements.
std::vector<const FunctionDescriptor*> All(const std::string& name) {
    std::vector<const FunctionDescriptor*> found;
    for (const auto& d : GetFunctionRegistry())
        if (d.name == name) found.push_back(&d);
    return found;
}

struct Capture {
    std::string out, err;
};

// On entry result gives the expected type, on return it holds the value; without it the type must
// be 0, as for void functions. The name must be registered, since the lookup is not checked.
Capture Invoke(const std::string& name, const std::vector<std::string>& args, VariantValue* result = nullptr) {
    g_calls.clear();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    VariantValue v = FindFunction(name)->invoker(args);
    Capture c{testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
    EXPECT_EQ(v.type, result ? result->type : 0) << name;
    if (result) *result = v;
    return c;
}

TEST(AutoFunctionN, DescriptorsCarryVoidAndTheParameterTexts) {
    const auto* d = FindFunction("test_visible");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->returnType, "void");
    EXPECT_EQ(d->paramCount, 3u);
    EXPECT_EQ(d->paramNames, (std::vector<std::string>{"panelIndex", "name", "visible"}));
    EXPECT_EQ(d->paramTypes, (std::vector<std::string>{"int", TypeNameText<std::string>(), "float"}));
    // The parameters are declared as const std::string&, but the descriptor names the plain type.
    EXPECT_EQ(FindFunction("test_trigger")->paramTypes,
              (std::vector<std::string>{TypeNameText<std::string>(), TypeNameText<std::string>()}));
}

TEST(AutoFunctionN, TheLastRegistrationOfANameWinsForEveryDescriptor) {
    const auto both = All("test_void");
    ASSERT_EQ(both.size(), 2u);
    // Both descriptors remain listed, yet invoking the older one also runs SecondVoid.
    for (const auto* d : both) {
        g_calls.clear();
        d->invoker({});
        EXPECT_EQ(g_calls, std::vector<std::string>{"second"});
    }
    // Value-returning registrations each keep their own function.
    const auto anys = All("test_any");
    ASSERT_EQ(anys.size(), 2u);
    // First turns 1 into 2 and Second turns it into 3, so each descriptor still reaches its own
    // function.
    EXPECT_EQ(anys[0]->invoker({"1"}).number, 2.0f);
    EXPECT_EQ(anys[1]->invoker({"1"}).number, 3.0f);
}

TEST(AutoFunctionN, ConvertsTextsByParameterType) {
    struct Row {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> calls;
        std::string err;
    };
    // A wrong number of arguments, too few or too many, means no call and no message. A vector
    // text that does not parse still leads to a call, with zeros, and only the empty one writes a
    // warning. "3.9" is cut to 3 for an int.
    const Row rows[] = {
        {"test_visible", {"2", "Label1", "0.5"}, {"2|Label1|0.5"}, ""},
        {"test_visible", {"2", "Label1"}, {}, ""},
        {"test_visible", {"2", "Label1", "0.5", "x"}, {}, ""},
        {"test_camera", {"1,2"}, {"0,0,0"}, ""},
        {"test_camera", {"1,2,3 "}, {"0,0,0"}, ""},
        {"test_camera", {""}, {"0,0,0"}, "[AutoParser<Vec3>] Empty input string\n"},
        {"test_monitor", {"yes"}, {"off"}, ""},
        {"test_monitor", {"1"}, {"on"}, ""},
        {"test_iterations", {"3.9"}, {"3"}, ""},
        {"test_trigger", {"a.graph.lua", "Start"}, {"a.graph.lua>Start"}, ""},
        {"test_trigger", {"a.graph.lua"}, {}, ""},
    };
    for (const Row& row : rows) {
        const Capture c = Invoke(row.name, row.args);
        EXPECT_EQ(g_calls, row.calls) << row.name;
        EXPECT_EQ(c.out, "") << row.name;
        EXPECT_EQ(c.err, row.err) << row.name;
    }
}

TEST(AutoFunctionN, FailuresPrintOneLineAndReachNoCaller) {
    // A text that is no number, a function that throws and a null function all end in the same
    // single line on standard output.
    for (const auto& [name, args] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"test_visible", {"abc", "x", "1"}},
             {"test_throws", {"x"}},
             {"test_null", {"x"}}}) {
        const Capture c = Invoke(name, args);
        EXPECT_EQ(c.out, "[AutoFunctionN] error parsing args\n") << name;
        EXPECT_TRUE(g_calls.empty()) << name;
    }
    // The last parameter converts first: a bad alpha stops before the colour is read.
    const Capture c = Invoke("test_clear_color", {"", "x"});
    EXPECT_EQ(c.out, "[AutoFunctionN] error parsing args\n");
    // Silence here is the proof of the order: converting the empty colour text would have written
    // the empty-input warning.
    EXPECT_EQ(c.err, "");

    VariantValue error;
    // A failed value-returning call yields type 2 with the text "error". Invoke overwrites this
    // variable with the result, whose type is 2 again, so it can serve as the expectation for the
    // next call too.
    error.type = 2;
    const Capture any = Invoke("test_throws_any", {"1"}, &error);
    EXPECT_EQ(any.out, "[AutoFunctionAny] error parsing args\n");
    EXPECT_EQ(error.text, "error");

    // Value-returning invokers convert the first parameter first: the empty vector
    // text warns before the bad int ends the call.
    const Capture order = Invoke("test_vec_then_int", {"", "abc"}, &error);
    EXPECT_EQ(order.err, "[AutoParser<Vec3>] Empty input string\n");
    EXPECT_EQ(order.out, "[AutoFunctionAny] error parsing args\n");
    EXPECT_EQ(error.text, "error");
}

}  // namespace

// The invokers turn exceptions into a printed line, but an error raised by Lua must pass through
// them to pcall. If an invoker stopped it, pcall would report success and the script would never
// learn of the failure.
TEST(AutoFunctionInvokers, LetLuasOwnUnwindingReachItsProtectedCall) {
    orvlua::State s(orvlua::Libs::Base);
    g_scriptState = s.Raw();
    // Both target functions take one int, so the fixed "1" converts and the error comes from the
    // function body.
    orvlua::Bind(s, "call", [](std::string name) { FindFunction(name)->invoker({"1"}); });
    for (const char* name : {"test_raise_lua", "test_raise_lua_any"}) {
        testing::internal::CaptureStdout();
        // The chunk returns the outcome of pcall, its message and a last marker, which shows that
        // the script carried on after the error.
        orvlua::RunResult r = orvlua::RunChunk(
            s, std::string("local ok, err = pcall(call, '") + name + "') return ok, err, 'finished'", "=script");
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(r.Ok()) << name << ": " << r.message;
        EXPECT_EQ(r.results.at(0).Get<bool>(), false) << name;
        // The message has no script position in front, because luaL_error was raised from a C
        // function, which has no current line.
        EXPECT_EQ(r.results.at(1).Get<std::string>(), "raised in Lua") << name;
        EXPECT_EQ(r.results.at(2).Get<std::string>(), "finished") << name;
        EXPECT_EQ(out, "") << name << ": Lua's unwinding is not an argument error";
    }
    // The state is local to this test, so the global must not outlive it.
    g_scriptState = nullptr;
}
