// One unary or binary operation over named values, as graph nodes write them.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>

#include "orvCore/variant_value.h"

// Named values an expression's operands are looked up in.
using VariantMap = std::unordered_map<std::string, VariantValue>;

// `output` names where the caller stores the result; the evaluator reads only
// `left`, `op` and `right`. All four must be given, so no brace list of three
// strings can slip into the wrong fields.
struct Expression {
    std::string output;
    std::string left;
    std::string op;
    std::string right;

    Expression() = default;
    Expression(std::string output, std::string left, std::string op, std::string right)
        : output(std::move(output)), left(std::move(left)), op(std::move(op)), right(std::move(right)) {}
};

// Applies expr.op to the resolved operands ("!" "+" "-" "*" "/" "%" "==" "!="
// ">" ">=" "<" "<=" "&&" "||"); any other operator gives the string "error".
// Never modifies values and never throws; "/" and "%" by zero give 0.
VariantValue EvaluateExpression(const Expression& expr, const VariantMap& values);
