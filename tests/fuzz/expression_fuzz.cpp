// Fuzzes EvaluateExpression: the input holds left, operator and right texts separated by
// NUL bytes; operands also hit a small value map of every kind, so lookups and
// conversions of map values are exercised along with literal parsing.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "orvCore/expression.h"

namespace {

const VariantMap& Values() {
    static const VariantMap values = [] {
        VariantMap map;
        map["n"] = VariantValue::FromNumber(std::numeric_limits<float>::quiet_NaN());
        map["i"] = VariantValue::FromNumber(std::numeric_limits<float>::infinity());
        map["m"] = VariantValue::FromNumber(-2147483648.0f);
        map["b"] = VariantValue::FromBool(true);
        map["s"] = VariantValue("1e40");
        map["v"] = VariantValue::FromVec3(Vec3{1e30f, -0.0f, 3.0f});
        map["w"] = VariantValue::FromVec2(Vec2{std::numeric_limits<float>::denorm_min(), 2.0f});
        return map;
    }();
    return values;
}

// The next NUL-terminated piece of the input (the last piece runs to the end).
std::string Take(const char*& cursor, const char* end) {
    const char* start = cursor;
    while (cursor < end && *cursor != '\0') ++cursor;
    std::string piece(start, cursor);
    if (cursor < end) ++cursor;
    return piece;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* cursor = reinterpret_cast<const char*>(data);
    const char* end = cursor + size;
    std::string left = Take(cursor, end);
    std::string op = Take(cursor, end);
    std::string right = Take(cursor, end);
    const VariantValue result = EvaluateExpression(Expression("out", left, op, right), Values());
    // A kind outside the five is a fault; returning -1 would only drop the input silently.
    if (result.type < VariantValue::kNumber || result.type > VariantValue::kVec2) __builtin_trap();
    return 0;
}
