// Conversions between property text, VariantValue, RuntimeValue and variable storage.
#include "orvEditor/value_conversions.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "orvEditor/function_registry.h"

namespace {

// Pushes values through the conversion functions and compares the results mostly as text. Text
// joins a variant's type name and its content, so one string such as "Vec3:1,2,0" checks both the
// kind chosen and the value. The tests cover property text to variants, registered storage to text
// and variants, variants to RuntimeValue and back, then the AutoParser and type-name helpers. They
// share no state, so their order does not matter.
std::string Text(const VariantValue& v) { return std::string(VariantTypeName(v)) + ":" + VariantToText(v); }

TEST(ValueConversions, ParseVariantFromTextReadsByTypeName) {
    // A number is read from the front and the rest ignored, so " 2.5e1x" gives 25, and "int" keeps
    // the fraction of 3.7. Missing vector parts become 0. Type names match by case: "Float" is not
    // "float", so its text stays a String.
    const struct {
        const char* text;
        const char* type;
        const char* expected;
    } cases[] = {
        {"3.7", "int", "Number:3.000000"},
        {"12abc", "int", "Number:12.000000"},
        {" 2.5e1x", "float", "Number:25.000000"},
        {"1", "bool", "Boolean:true"},
        {"True", "bool", "Boolean:false"},
        {"1,2", "vec3", "Vec3:1,2,0"},
        {"1.5,2,0.25", "vec3", "Vec3:1.5,2,0.25"},
        {"", "vec2", "Vec2:0,0"},
        {"x", "Float", "String:x"},
    };
    for (const auto& c : cases) EXPECT_EQ(Text(ParseVariantFromText(c.text, c.type)), c.expected) << c.text;
    EXPECT_THROW(ParseVariantFromText("abc", "int"), std::invalid_argument);
    // 1e60 is a well-formed number but lies beyond the range of float, which ends near 3.4e38.
    EXPECT_THROW(ParseVariantFromText("1e60", "float"), std::out_of_range);
}

TEST(ValueConversions, RegisteredStorageToTextAndVariant) {
    bool b = true;
    int i = -4;
    float f = 0.1f;
    std::string s = "hi";
    float v3[3] = {1.5f, 2.0f, 0.25f};
    float v4[4] = {1, 2, 3, 4};
    std::vector<int> ints;
    // Each argument pairs an untyped address with a tag. The tag alone decides how the memory is
    // read, so it must match the variable.
    EXPECT_EQ(VarValueToString({&b, VarType::Bool}), "true");
    EXPECT_EQ(VarValueToString({&i, VarType::Int}), "-4");
    EXPECT_EQ(VarValueToString({&f, VarType::Float}), "0.100000");
    EXPECT_EQ(VarValueToString({&s, VarType::String}), "hi");
    EXPECT_EQ(VarValueToString({v3, VarType::Vec3}), "1.500000,2.000000,0.250000");
    EXPECT_EQ(VarValueToString({v4, VarType::Float4}), "1.000000,2.000000,3.000000,4.000000");
    EXPECT_EQ(VarValueToString({&ints, VarType::VectorInt}), "<unsupported>");

    EXPECT_EQ(Text(VariantFromRegisteredValue(VarType::Int, &i)), "Number:-4.000000");
    EXPECT_EQ(Text(VariantFromRegisteredValue(VarType::Vec3, v3)), "Vec3:1.5,2,0.25");
    // Float4 has a text form, as shown above, but no variant kind, so it falls back to a String
    // without content.
    EXPECT_EQ(Text(VariantFromRegisteredValue(VarType::Float4, v4)), "String:");
}

TEST(ValueConversions, RuntimeValuesRoundTrip) {
    // Int is left out because a variant has a single Number kind, which comes back as Float; its
    // one-way conversion is checked below the loop.
    const RuntimeValue values[] = {RuntimeValue::FromBool(true), RuntimeValue::FromFloat(2.5f),
                                   RuntimeValue::FromString("abc"), RuntimeValue::FromVec3({1, 2, 3}),
                                   RuntimeValue::FromVec2({4, 5})};
    for (const RuntimeValue& r : values) {
        const RuntimeValue back = VariantToRuntimeValue(RuntimeValueToVariant(r));
        EXPECT_EQ(back.code, r.code);
        EXPECT_EQ(VariantToText(RuntimeValueToVariant(back)), VariantToText(RuntimeValueToVariant(r)));
    }
    EXPECT_EQ(Text(RuntimeValueToVariant(RuntimeValue::FromInt(7))), "Number:7.000000");
    EXPECT_EQ(Text(RuntimeValueToVariant(RuntimeValue{})), "String:");
    EXPECT_EQ(RuntimeValueToFloat(RuntimeValue::FromString("2.5px")), 2.5f);
    EXPECT_EQ(RuntimeValueToFloat(RuntimeValue::FromBool(true)), 1.0f);
    EXPECT_THROW(RuntimeValueToFloat(RuntimeValue::FromString("px")), std::invalid_argument);
    VariantValue unknown;
    // 7 is no kind the converters know. They answer "Unknown" and None and do not throw.
    unknown.type = 7;
    EXPECT_STREQ(VariantTypeName(unknown), "Unknown");
    EXPECT_EQ(VariantToRuntimeValue(unknown).code, RuntimeValue::None);
}

TEST(ValueConversions, RuntimeValueCopiesEveryFieldAndMovesItsText) {
    // Fills text and both vectors although the code says Float, so a copy that followed the code
    // alone would lose them.
    RuntimeValue mixed = RuntimeValue::FromFloat(1.5f);
    mixed.text = "a text long enough to live outside the small-string buffer";
    mixed.vec3 = {1, 2, 3};
    mixed.vec2 = {4, 5};
    const RuntimeValue copy = mixed;  // whatever the code, all five fields
    EXPECT_EQ(copy.code, RuntimeValue::Float);
    EXPECT_EQ(copy.scalar.f, 1.5f);
    EXPECT_EQ(copy.text, mixed.text);
    // Different buffers show that the copy owns its text and does not share it.
    EXPECT_NE(copy.text.data(), mixed.text.data());
    EXPECT_EQ(copy.vec3.z, 3.0f);
    EXPECT_EQ(copy.vec2.y, 5.0f);

    // Both lengths matter: a short text sits inside the string object and a long one on the heap,
    // so they move in different ways. The standard does not promise that a moved-from string is
    // empty, yet RuntimeValue has to leave it so.
    for (const char* text : {"short", "a text long enough to live outside the small-string buffer"}) {
        RuntimeValue source = RuntimeValue::FromString(text);
        const std::optional<RuntimeValue> moved = std::move(source);
        EXPECT_EQ(moved->text, text);
        EXPECT_TRUE(source.text.empty()) << text;  // NOLINT(bugprone-use-after-move)
    }
    const RuntimeValue fromFloat = RuntimeValue::FromFloat(2.0f);
    EXPECT_TRUE(fromFloat.text.empty());
    EXPECT_EQ(fromFloat.vec3.x + fromFloat.vec3.y + fromFloat.vec3.z + fromFloat.vec2.x + fromFloat.vec2.y, 0.0f);
}

TEST(ValueConversions, VectorParsersNeedTheWholeText) {
    // Unlike ParseVariantFromText, anything but a full match gives all zeros: "1,2" is not padded
    // and the trailing space in "1,2,3 " spoils it. Spaces before a number and an empty part, as
    // in "1,,2,3", are accepted.
    const struct {
        const char* text;
        float x, y, z;
    } vec3Cases[] = {
        {"1,2,3", 1, 2, 3}, {"1, 2, 3", 1, 2, 3}, {"1,,2,3", 1, 2, 3}, {"-1e1,0.5,+2", -10, 0.5f, 2},
        {"1,2", 0, 0, 0},   {"1,2,3 ", 0, 0, 0},  {"1,2,3,4", 0, 0, 0}, {"(1,2,3)", 0, 0, 0},
        {"a,b,c", 0, 0, 0},
    };
    for (const auto& c : vec3Cases) {
        const Vec3 v = AutoParser<Vec3>(c.text);
        EXPECT_EQ(v.x, c.x) << c.text;
        EXPECT_EQ(v.y, c.y) << c.text;
        EXPECT_EQ(v.z, c.z) << c.text;
    }
    const Vec2 v = AutoParser<Vec2>("4,5");
    EXPECT_EQ(v.x, 4.0f);
    EXPECT_EQ(v.y, 5.0f);
    for (const char* bad : {"4", "4,5,", "", "4,5 "}) {
        const Vec2 zero = AutoParser<Vec2>(bad);
        EXPECT_EQ(zero.x, 0.0f) << bad;
        EXPECT_EQ(zero.y, 0.0f) << bad;
    }
    // Only the exact texts "1" and "true" count as true; a capital letter or a leading space makes
    // the result false.
    for (const char* no : {"True", "yes", " 1", ""}) EXPECT_FALSE(AutoParser<bool>(no)) << no;
    EXPECT_TRUE(AutoParser<bool>("1"));
    EXPECT_TRUE(AutoParser<bool>("true"));
}

TEST(ValueConversions, NormalizeTypeNameAgreesWithTheRegistryTexts) {
    // The input comes from TypeNameText, the same source the function registry uses for parameter
    // types, so the test holds whatever spelling it gives.
    EXPECT_EQ(NormalizeTypeName(TypeNameText<int>()), "int");
    EXPECT_EQ(NormalizeTypeName(TypeNameText<float>()), "float");
    EXPECT_EQ(NormalizeTypeName(TypeNameText<bool>()), "bool");
    EXPECT_EQ(NormalizeTypeName(TypeNameText<char>()), "char");
    EXPECT_EQ(NormalizeTypeName(TypeNameText<std::string>()), "string");
    EXPECT_EQ(NormalizeTypeName(TypeNameText<Vec3>()), "vec3");
    EXPECT_EQ(NormalizeTypeName(TypeNameText<Vec2>()), "vec2");
    // "myvec2type" shows that a vector name is found inside a longer one. Case is not treated
    // alike throughout: "String" is accepted but "Int" becomes "variant", as does every other
    // unknown name here.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"std::string", "string"}, {"String", "string"}, {"Float3", "vec3"}, {"myvec2type", "vec2"},
                 {"double", "variant"},     {"Int", "variant"},   {"", "variant"}};
    for (const auto& c : cases) EXPECT_EQ(NormalizeTypeName(c.in), c.out) << c.in;
}

}  // namespace
