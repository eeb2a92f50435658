// Expression evaluator: operand resolution, every operator, and the guarded "/" and "%".
#include "orvCore/expression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "orvCore/number_text.h"

namespace {

// One readable form per kind, so a table row states kind and value together.
std::string Describe(const VariantValue& v) {
    switch (v.type) {
        case VariantValue::kNumber:
            return "num " + orv::FormatGeneral(v.number, 9);
        case VariantValue::kBool:
            return v.flag ? "bool true" : "bool false";
        case VariantValue::kString:
            return "str " + v.text;
        default:
            return "kind " + std::to_string(v.type);
    }
}

struct Case {
    std::string left, op, right, expected;
};

class ExpressionTest : public ::testing::Test {
protected:
    ExpressionTest() {
        Vec3 v3{1.5f, 2.0f, -3.0f};
        values["n"] = VariantValue::FromNumber(1.0f);
        values["s"] = VariantValue("1.000000");
        values["word"] = VariantValue("hello");
        values["yes"] = VariantValue::FromBool(true);
        values["v3"] = VariantValue::FromVec3(v3);
        values["v2"] = VariantValue::FromVec2(Vec2{0.5f, 4.0f});
        values["nan"] = VariantValue::FromNumber(std::numeric_limits<float>::quiet_NaN());
        // A map key wins over every literal reading of the same text.
        values["true"] = VariantValue::FromNumber(0.0f);
        values["42"] = VariantValue("answer");
    }
    void Check(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            const VariantValue result = EvaluateExpression(Expression("out", c.left, c.op, c.right), values);
            EXPECT_EQ(Describe(result), c.expected) << c.left << ' ' << c.op << ' ' << c.right;
        }
    }
    VariantMap values;
};

TEST_F(ExpressionTest, OperandsResolveFromMapThenLiteralsThenText) {
    Check({
        {"x", "+", "1", "str x1.000000"},    // bare word is a string: "+" concatenates
        {"true", "+", "1", "num 1"},         // map key "true" is the number 0
        {"false", "+", "1", "num 1"},        // bool counts as 0 in arithmetic
        {"42", "+", "", "str answer"},       // map key "42" beats the number 42
        {"  2.5e1xyz", "+", "0", "num 25"},  // stof prefix rules
        {"\"a b\"", "+", "", "str a b"},     // quotes stripped
        {"\"", "+", "", "str \""},           // a lone quote stays as it is
        {"\"\"", "==", "", "bool true"},     // two quotes give the empty text
        {"1e99", "+", "", "str 1e99"},       // out of float range: not a number
        {"word", "+", "s", "str hello1.000000"},
    });
}

TEST_F(ExpressionTest, ArithmeticAndConcatenation) {
    Check({
        {"n", "+", "2", "num 3"},
        {"s", "+", "2", "str 1.0000002.000000"},
        {"v3", "+", "word", "str 1.5,2,-3hello"},
        {"v2", "+", "word", "str 0.5,4hello"},
        {"yes", "+", "word", "str truehello"},
        {"s", "-", "0.5", "num 0.5"},  // numeric strings convert
        {"word", "*", "3", "num 0"},   // non-numeric strings are 0
        {"v3", "-", "1", "num -1"},    // vectors are 0
        {"3", "*", "-4", "num -12"},
        {"9", "/", "2", "num 4.5"},
        {"10", "/", "0", "num 0"},
        {"10", "/", "-0", "num 0"},
        {"10", "/", "word", "num 0"},
    });
}

TEST_F(ExpressionTest, RemainderTruncatesAndNeverFaults) {
    Check({
        {"7", "%", "-3", "num 1"},
        {"-7", "%", "3", "num -1"},
        {"7.9", "%", "2.9", "num 1"},  // 7 % 2
        {"5", "%", "0", "num 0"},
        {"5", "%", "0.5", "num 0"},           // right truncates to 0
        {"-2147483648", "%", "-1", "num 0"},  // INT_MIN % -1
        {"nan", "%", "3", "num 0"},
        {"3", "%", "nan", "num 0"},
        {"inf", "%", "3", "num 0"},
        {"3", "%", "-inf", "num 0"},
        {"3e9", "%", "7", "num 0"},
        {"7", "%", "3e9", "num 0"},
        {"2147483647", "%", "10", "num 0"},  // as a float it is 2^31: out of range
        {"-2147483648", "%", "10", "num -8"},
    });
}

TEST_F(ExpressionTest, ComparisonsAndEqualityByText) {
    Check({
        {"1", "==", "1.0", "bool true"},
        {"n", "==", "s", "bool true"},        // number equals its "%f" text
        {"yes", "==", "true", "bool false"},  // "true" is a map key (number 0)
        {"yes", "==", "\"true\"", "bool true"},
        {"word", "!=", "hello", "bool false"},
        {"v3", "==", "\"1.5,2,-3\"", "bool true"},
        {"2", ">", "1", "bool true"},
        {"2", ">=", "2", "bool true"},
        {"2", "<", "1", "bool false"},
        {"2", "<=", "2", "bool true"},
        {"nan", ">", "0", "bool false"},
        {"nan", "<=", "0", "bool false"},
    });
}

TEST_F(ExpressionTest, LogicUsesTruth) {
    Check({
        {"yes", "!", "ignored", "bool false"},
        {"0", "!", "", "bool true"},
        {"nan", "!", "", "bool false"},  // NaN is true
        {"word", "!", "", "bool true"},  // only the text "true" is true
        {"v3", "&&", "yes", "bool false"},
        {"yes", "&&", "2", "bool true"},
        {"v2", "||", "0", "bool false"},
        {"\"true\"", "||", "0", "bool true"},
    });
}

TEST_F(ExpressionTest, UnknownOperatorIsError) {
    Check({{"1", "", "2", "str error"}, {"1", "^", "2", "str error"}, {"1", "= =", "2", "str error"}});
}

TEST_F(ExpressionTest, NumbersPrintWithSixDecimalsInConcatenation) {
    Check({{"\"\"", "+", "1e7", "str 10000000.000000"}, {"\"\"", "+", "-0.0000004", "str -0.000000"}});
}

TEST(ExpressionRecord, FieldsKeepTheirRoles) {
    const Expression expr("result", "a", "+", "b");
    EXPECT_EQ(expr.output, "result");
    EXPECT_EQ(expr.left, "a");
    EXPECT_EQ(expr.op, "+");
    EXPECT_EQ(expr.right, "b");
    // The output name is never read as an operand.
    const VariantMap values{{"result", VariantValue("x")}};
    EXPECT_EQ(EvaluateExpression(Expression("result", "1", "+", "1"), values).number, 2.0f);
}

}  // namespace
