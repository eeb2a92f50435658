// Calling registered functions by name with text arguments: parsing by parameter
// type, results by kind, and the fixed failure answers.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>

#include "orvEditor/function_registry.h"
#include "orvModelCreator/model_creator.h"

namespace {

VariantValue Call(const std::string& name, const std::vector<std::string>& args) {
    const FunctionDescriptor* d = FindFunction(name);
    if (!d) throw std::logic_error("not registered: " + name);
    return d->invoker(args);
}

struct Case {
    const char* name;
    std::vector<std::string> args;
    int kind;
    std::string expected;  // number in %g, "true"/"false", text, or "x,y[,z]"
};

std::string Describe(const VariantValue& v) {
    char buffer[128];
    switch (v.type) {
        case 0: std::snprintf(buffer, sizeof buffer, "%g", v.number); return buffer;
        case 1: return v.flag ? "true" : "false";
        case 2: return v.text;
        case 3: std::snprintf(buffer, sizeof buffer, "%g,%g,%g", v.vec3.x, v.vec3.y, v.vec3.z); return buffer;
        case 4: std::snprintf(buffer, sizeof buffer, "%g,%g", v.vec2.x, v.vec2.y); return buffer;
        default: return "?";
    }
}

TEST(Invocation, BuiltinsAnswerWithTheirKindAndValue) {
    const Case cases[] = {
        {"ADD", {"2", "3"}, 0, "5"},
        {"ADD", {" 42", "0"}, 0, "42"},
        {"ADD", {"12abc", "7.9"}, 0, "19"},
        {"ADD", {"2147483647", "1"}, 0, "-2.14748e+09"},
        {"SUB", {"-2147483648", "1"}, 0, "2.14748e+09"},
        {"MUL", {"65536", "65536"}, 0, "0"},
        {"DIV", {"-7", "2"}, 0, "-3"},
        {"DIV", {"5", "0"}, 0, "0"},
        {"DIV", {"-2147483648", "-1"}, 0, "-2.14748e+09"},
        {"MOD", {"-7", "2"}, 0, "-1"},
        {"MOD", {"5", "0"}, 0, "0"},
        {"MOD", {"-2147483648", "-1"}, 0, "0"},
        {"LERP_INT", {"10", "20", "2"}, 0, "30"},
        {"LERP_INT", {"-2147483648", "2147483647", "3"}, 0, "2.14748e+09"},
        {"CLAMP_INT", {"5", "10", "0"}, 0, "0"},
        {"CLAMP_INT", {"-5", "0", "10"}, 0, "0"},
        {"EQUAL_INT", {"4", "4"}, 1, "true"},
        {"LESS_EQUAL_INT", {"5", "4"}, 1, "false"},
        {"ADD_Float", {"1e3", "0.5"}, 0, "1000.5"},
        {"DIV_Float", {"1", "-0"}, 0, "0"},
        {"DIV_Float", {"1", "nan"}, 0, "nan"},
        {"CLAMP", {"5", "10", "0"}, 0, "0"},
        {"LERP", {"10", "20", "0.5"}, 0, "15"},
        {"EQUAL", {"1", "1.0000001"}, 1, "false"},
        {"EQUAL", {"0", "-0"}, 1, "true"},
        {"NOT_EQUAL", {"nan", "nan"}, 1, "true"},
        {"FLOAT_TO_INT", {"-2.7"}, 0, "-2"},
        {"FLOAT_TO_INT", {"3e9"}, 0, "-2.14748e+09"},
        {"FLOAT_TO_INT", {"nan"}, 0, "-2.14748e+09"},
        {"INT_TO_BOOL", {"-3"}, 1, "true"},
        {"BOOL_TO_INT", {"1"}, 0, "1"},
        {"BOOL_TO_INT", {"True"}, 0, "0"},
        {"LOGIC_XOR", {"true", "1"}, 1, "false"},
        {"LOGIC_NAND", {"true", "false"}, 1, "true"},
        {"VEC3_ADD", {"1,2,3", "1, 2, 3"}, 3, "2,4,6"},
        {"VEC3_ADD", {"1,,2,3", "1,2,3 "}, 3, "1,2,3"},
        {"VEC3_ADD", {"(1,2,3)", "1,2,3,4"}, 3, "0,0,0"},
        {"VEC3_LENGTH", {"3,4,0"}, 0, "5"},
        {"VEC2_ADD", {"4,5", "4,5,"}, 4, "4,5"},
        {"VEC2_DOT", {"1,2", "3,4"}, 0, "11"},
        {"FLOAT_TO_STRING", {"2"}, 2, "2.000"},
        {"FLOAT_TO_STRING", {"-0.0004"}, 2, "-0.000"},
        {"INT_TO_STRING", {"-12"}, 2, "-12"},
        {"BOOL_TO_STRING", {"1"}, 2, "true"},
        {"VEC3_TO_STRING", {"1,0,-2.5"}, 2, "(1, 0, -2.5)"},
        {"VEC2_TO_STRING", {"1234567,0.00001"}, 2, "(1.23457e+06, 1e-05)"},
        {"INT_TO_FLOAT", {"16777217"}, 0, "1.67772e+07"},
    };
    for (const Case& c : cases) {
        const VariantValue v = Call(c.name, c.args);
        EXPECT_EQ(v.type, c.kind) << c.name;
        EXPECT_EQ(Describe(v), c.expected) << c.name << "(" << ::testing::PrintToString(c.args) << ")";
    }
}

TEST(Invocation, UnparsableNumbersAnswerErrorOnStandardOutput) {
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"abc", "1"}, {"1", "999999999999"}, {"", "1"}, {"1"}}) {
        testing::internal::CaptureStdout();
        const VariantValue v = Call("ADD", args);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "[AutoFunctionAny] error parsing args\n");
        EXPECT_EQ(v.type, 2);
        EXPECT_EQ(v.text, "error");
        EXPECT_EQ(v.number, 0.0f);
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(Call("ADD_Float", {"", "1"}).text, "error");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[AutoFunctionAny] error parsing args\n");
}

TEST(Invocation, EmptyVectorTextWarnsOnStandardError) {
    testing::internal::CaptureStderr();
    const VariantValue v = Call("VEC3_LENGTH", {""});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[AutoParser<Vec3>] Empty input string\n");
    EXPECT_EQ(v.type, 0);
    EXPECT_EQ(v.number, 0.0f);
}

TEST(Invocation, SurplusTextsAreIgnored) {
    EXPECT_EQ(Call("ADD", {"2", "3", "junk"}).number, 5.0f);
}

TEST(Invocation, RandomBuiltinsStayInTheirRanges) {
    std::set<int> dice;
    for (int i = 0; i < 2000; ++i) dice.insert(static_cast<int>(Call("RANDOM_INT", {"1", "6"}).number));
    EXPECT_EQ(dice, (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Call("RANDOM_INT", {"9", "9"}).number, 9.0f);
    for (int i = 0; i < 2000; ++i) EXPECT_NE(Call("RANDOM_INT", {"5", "3"}).number, 4.0f);
    for (int i = 0; i < 500; ++i) {
        const float f = Call("RANDOM_FLOAT", {"2", "-2"}).number;
        EXPECT_TRUE(f >= -2.0f && f <= 2.0f) << f;
        const VariantValue v = Call("RANDOM_VEC3", {"0", "1"});
        EXPECT_TRUE(v.vec3.x >= 0 && v.vec3.x <= 1 && v.vec3.y >= 0 && v.vec3.y <= 1 && v.vec3.z >= 0 &&
                    v.vec3.z <= 1);
    }
    // The full range draws without looping forever.
    Call("RANDOM_INT", {"-2147483648", "2147483647"});
}

TEST(Invocation, ModelToolCommandsReachTheToolLibrary) {
    orvmc::ResetState();
    EXPECT_EQ(Call("EnableCutTool", {}).type, 0);
    EXPECT_EQ(orvmc::CurrentToolMode(), orvmc::ToolMode::Cut);
    EXPECT_TRUE(Call("IsToolModeActive", {}).flag);
    const VariantValue byName = Call("IsToolModeActiveByName", {"Cut"});
    EXPECT_EQ(byName.type, 1);
    EXPECT_TRUE(byName.flag);

    // A parameterless command given arguments does nothing.
    Call("DisableTools", {"extra"});
    EXPECT_EQ(orvmc::CurrentToolMode(), orvmc::ToolMode::Cut);
    Call("DisableTools", {});
    EXPECT_FALSE(Call("IsToolModeActive", {}).flag);

    Call("SetShape", {"sphere"});
    EXPECT_EQ(orvmc::CurrentShape(), "sphere");
    Call("SetShape", {"a", "b"});
    EXPECT_EQ(orvmc::CurrentShape(), "sphere");

    Call("ClearModifiedTriangles", {});
    Call("ApplyPontic", {});
    EXPECT_EQ(orvmc::OperationCount("ClearModifiedTriangles"), 1);
    EXPECT_EQ(orvmc::OperationCount("ApplyPontic"), 1);

    orvmc::SetMousePosition(Vec3{1.0f, 2.0f, 3.0f});
    const VariantValue mouse = Call("getMousePos", {});
    EXPECT_EQ(mouse.type, 3);
    EXPECT_EQ(Describe(mouse), "1,2,3");
}

}  // namespace
