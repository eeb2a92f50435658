// The expression evaluator: one operator over two operands resolved from a value map.
#include "orvCore/expression.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "orvCore/number_text.h"

namespace {

// std::stof semantics without letting its exceptions out.
bool PrefixFloat(const std::string& text, float& out) {
    // On failure out is left alone, so the zero the callers put there stays. std::logic_error is
    // the common base of std::invalid_argument and std::out_of_range, the two that std::stof
    // throws.
    try {
        out = orv::ParseFloat(text);
        return true;
    } catch (const std::logic_error&) {
        return false;
    }
}

// The first match wins, so a map entry whose key is "true" or "5" hides the literal.
VariantValue Resolve(const std::string& operand, const VariantMap& values) {
    const auto it = values.find(operand);
    if (it != values.end()) return it->second;
    if (operand == "true" || operand == "false") return VariantValue::FromBool(operand == "true");
    float number = 0.0f;
    // A numeric prefix is enough: 12abc becomes the number 12. A quoted "12" starts with a quote,
    // fails here and stays a string.
    if (PrefixFloat(operand, number)) return VariantValue::FromNumber(number);
    // The size check keeps front() and back() off an empty operand and leaves a lone quote as
    // plain text.
    if (operand.size() >= 2 && operand.front() == '"' && operand.back() == '"')
        return VariantValue(operand.substr(1, operand.size() - 2));
    return VariantValue(operand);
}

// Strings count by their numeric prefix, while booleans and vectors give 0, so true > 0 is false.
float AsNumber(const VariantValue& value) {
    if (value.type == VariantValue::kNumber) return value.number;
    float number = 0.0f;
    if (value.type == VariantValue::kString && PrefixFloat(value.text, number)) return number;
    return 0.0f;
}

bool Truth(const VariantValue& value) {
    switch (value.type) {
        case VariantValue::kBool:
            return value.flag;
        case VariantValue::kNumber:
            return value.number != 0.0f;  // NaN counts as true
        case VariantValue::kString:
            // Only the exact text counts: the strings "1" and "True" are false.
            return value.text == "true";
        default:
            return false;
    }
}

// Besides joining strings, this decides == and !=, so values of different types are equal when
// their texts match: the boolean true equals the string "true".
std::string AsText(const VariantValue& value) {
    switch (value.type) {
        case VariantValue::kNumber:
            return orv::FormatFixed(value.number);
        case VariantValue::kBool:
            return value.flag ? "true" : "false";
        case VariantValue::kString:
            return value.text;
        case VariantValue::kVec3:
            return orv::FormatGeneral(value.vec3.x) + "," + orv::FormatGeneral(value.vec3.y) + "," +
                   orv::FormatGeneral(value.vec3.z);
        case VariantValue::kVec2:
            return orv::FormatGeneral(value.vec2.x) + "," + orv::FormatGeneral(value.vec2.y);
        default:
            return {};
    }
}

// Truncation toward zero into 32 bits, or false when the value has no such form.
bool TruncateToInt32(float value, std::int32_t& out) {
    // NaN has to be refused here, because both range comparisons below are false for it and the
    // cast would be undefined.
    if (!std::isfinite(value)) return false;
    const double truncated = std::trunc(static_cast<double>(value));
    // Both bounds are exact as doubles: -2147483648 passes, 2147483648 does not.
    if (truncated < -2147483648.0 || truncated >= 2147483648.0) return false;
    out = static_cast<std::int32_t>(truncated);
    return true;
}

// Integer remainder with the left operand's sign; 0 wherever the C++ remainder would
// be undefined (zero divisor, INT_MIN % -1) or an operand is not a 32-bit integer.
float Remainder(float left, float right) {
    std::int32_t a = 0;
    std::int32_t b = 0;
    // Operands are truncated before dividing: 7.9 % 3.9 is 7 % 3 = 1, and 5 % 0.5 has divisor 0
    // and gives 0.
    if (!TruncateToInt32(left, a) || !TruncateToInt32(right, b)) return 0.0f;
    if (b == 0 || b == -1) return 0.0f;  // x % -1 is 0 anyway; INT_MIN % -1 overflows
    return static_cast<float>(a % b);
}

using Operator = VariantValue (*)(const VariantValue&, const VariantValue&);

VariantValue Number(float value) {
    return VariantValue::FromNumber(value);
}
VariantValue Flag(bool value) {
    return VariantValue::FromBool(value);
}

VariantValue Plus(const VariantValue& l, const VariantValue& r) {
    // One string operand turns the sum into a join: a quoted "2" + 3 joins texts, though "2" * 3
    // is 6. Two booleans add up to 0.
    if (l.type == VariantValue::kString || r.type == VariantValue::kString)
        return VariantValue(AsText(l) + AsText(r));
    return Number(AsNumber(l) + AsNumber(r));
}

VariantValue Divide(const VariantValue& l, const VariantValue& r) {
    const float divisor = AsNumber(r);
    // A divisor that AsNumber reads as 0, such as a word or a boolean, also gives 0 instead of an
    // infinity or NaN.
    return Number(divisor == 0.0f ? 0.0f : AsNumber(l) / divisor);
}

struct OperatorEntry {
    const char* name;
    // A plain function pointer, so a lambda in the table can't capture anything.
    Operator apply;
};

// Names are compared whole, so ">" can't match ">=" and the order of entries is free. "!" ignores
// its right operand.
const OperatorEntry kOperators[] = {
    {"!", [](const VariantValue& l, const VariantValue&) { return Flag(!Truth(l)); }},
    {"+", Plus},
    {"-", [](const VariantValue& l, const VariantValue& r) { return Number(AsNumber(l) - AsNumber(r)); }},
    {"*", [](const VariantValue& l, const VariantValue& r) { return Number(AsNumber(l) * AsNumber(r)); }},
    {"/", Divide},
    {"%", [](const VariantValue& l,
             const VariantValue& r) { return Number(Remainder(AsNumber(l), AsNumber(r))); }},
    {"==", [](const VariantValue& l, const VariantValue& r) { return Flag(AsText(l) == AsText(r)); }},
    {"!=", [](const VariantValue& l, const VariantValue& r) { return Flag(AsText(l) != AsText(r)); }},
    {">", [](const VariantValue& l, const VariantValue& r) { return Flag(AsNumber(l) > AsNumber(r)); }},
    {">=", [](const VariantValue& l, const VariantValue& r) { return Flag(AsNumber(l) >= AsNumber(r)); }},
    {"<", [](const VariantValue& l, const VariantValue& r) { return Flag(AsNumber(l) < AsNumber(r)); }},
    {"<=", [](const VariantValue& l, const VariantValue& r) { return Flag(AsNumber(l) <= AsNumber(r)); }},
    {"&&", [](const VariantValue& l, const VariantValue& r) { return Flag(Truth(l) && Truth(r)); }},
    {"||", [](const VariantValue& l, const VariantValue& r) { return Flag(Truth(l) || Truth(r)); }},
};

}  // namespace

VariantValue EvaluateExpression(const Expression& expr, const VariantMap& values) {
    // Both operands are resolved before the operator is looked up, so && and || skip no lookup.
    const VariantValue left = Resolve(expr.left, values);
    const VariantValue right = Resolve(expr.right, values);
    for (const OperatorEntry& entry : kOperators)
        if (expr.op == entry.name) return entry.apply(left, right);
    // An unknown operator yields the ordinary string "error", which callers can't tell from a
    // computed one.
    return VariantValue("error");
}
