// Value conversions of the node graph (see value_conversions.h).
#include "orvEditor/value_conversions.h"

#include <algorithm>
#include <iostream>
#include <locale>
#include <sstream>
#include <unordered_map>

#include "orvCore/number_text.h"
#include "orvEditor/function_registry.h"

namespace {

// The values joined by commas, each written by format.
std::string Join(const float* values, int count, std::string (*format)(double, int)) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        // The comma goes before each value except the first, so three values get two commas and a
        // count of zero gives empty text.
        if (i > 0) text += ',';
        text += format(values[i], 6);
    }
    return text;
}

// Extracts count floats from text with commas read as blanks; true only when every
// extraction worked and the last one ended exactly at the end of the text.
bool ExtractFloats(const std::string& text, int count, float* out) {
    std::string spaced = text;
    // Extraction skips blanks but would stop at a comma. Afterwards "1,2" and "1 2" look alike, so
    // callers that insist on commas must check for them beforehand.
    std::replace(spaced.begin(), spaced.end(), ',', ' ');
    std::istringstream stream(spaced);
    // Keeps '.' as the decimal point even if the process has set another global locale.
    stream.imbue(std::locale::classic());
    for (int i = 0; i < count; ++i) {
        // Values read before the failure are already in out, so a caller must discard the array on
        // false.
        if (!(stream >> out[i])) return false;
    }
    // The end is reached only if the last number ran up to it. For three floats "1,2,3" passes,
    // while "1,2,3,4" and "1,2,3 " with a trailing blank fail, because reading the 3 stops at the
    // blank after it.
    return stream.eof();
}

}  // namespace

// The type tag alone decides how ptr is read, so ptr must point to a live object of exactly that
// type; nothing here checks it.
std::string VarValueToString(const RegisteredVar& var) {
    switch (var.type) {
        case VarType::Bool:
            return *static_cast<const bool*>(var.ptr) ? "true" : "false";
        case VarType::Int:
            return std::to_string(*static_cast<const int*>(var.ptr));
        case VarType::Float:
            return orv::FormatFixed(*static_cast<const float*>(var.ptr));
        case VarType::String:
            return *static_cast<const std::string*>(var.ptr);
        case VarType::Vec3:
            // The vector is read as consecutive floats, so the registered storage must hold its
            // components side by side in order. The same holds for the two cases below.
            return Join(static_cast<const float*>(var.ptr), 3, orv::FormatFixed);
        case VarType::Vec2:
            return Join(static_cast<const float*>(var.ptr), 2, orv::FormatFixed);
        case VarType::Float4:
            return Join(static_cast<const float*>(var.ptr), 4, orv::FormatFixed);
        default:
            return "<unsupported>";
    }
}

// Uses FormatGeneral where VarValueToString uses FormatFixed, so the same vector may be written
// differently by the two; do not compare their texts.
std::string Vec3ToText(const Vec3& value) {
    const float parts[3] = {value.x, value.y, value.z};
    return Join(parts, 3, orv::FormatGeneral);
}

std::string Vec2ToText(const Vec2& value) {
    const float parts[2] = {value.x, value.y};
    return Join(parts, 2, orv::FormatGeneral);
}

std::string VariantToText(const VariantValue& value) {
    // The tags are 0 number, 1 boolean, 2 string, 3 Vec3 and 4 Vec2. VariantToRuntimeValue and
    // VariantTypeName rely on the same numbering, so a new tag has to be added in all three.
    switch (value.type) {
        case 0:
            return orv::FormatFixed(value.number);
        case 1:
            return value.flag ? "true" : "false";
        case 2:
            return value.text;
        case 3:
            return Vec3ToText(value.vec3);
        case 4:
            return Vec2ToText(value.vec2);
        default:
            return {};
    }
}

// Type names are compared exactly, in the short lower-case form NormalizeTypeName returns; a name
// not listed here, "string" included, keeps the text as a string. The int and float readers throw
// on text they cannot read, so callers must expect exceptions.
VariantValue ParseVariantFromText(const std::string& text, const std::string& typeName) {
    if (typeName == "bool") return VariantValue::FromBool(AutoParser<bool>(text));
    // A variant has a single float for numbers, which is exact for integers up to 16777216;
    // 16777217 becomes 16777216.
    if (typeName == "int") return VariantValue::FromNumber(static_cast<float>(orv::ParseInt(text)));
    if (typeName == "float") return VariantValue::FromNumber(orv::ParseFloat(text));
    if (typeName == "vec3") {
        // Starts at zero so that a component the scan does not fill stays 0.
        float parts[3] = {0.0f, 0.0f, 0.0f};
        orv::ScanCommaFloats(text, 3, parts);
        return VariantValue::FromVec3(Vec3{parts[0], parts[1], parts[2]});
    }
    if (typeName == "vec2") {
        float parts[2] = {0.0f, 0.0f};
        orv::ScanCommaFloats(text, 2, parts);
        return VariantValue::FromVec2(Vec2{parts[0], parts[1]});
    }
    return MakeStringVariant(text);
}

VariantValue VariantFromRegisteredValue(VarType type, const void* storage) {
    switch (type) {
        case VarType::Bool:
            return VariantValue::FromBool(*static_cast<const bool*>(storage));
        case VarType::Int:
            return VariantValue::FromNumber(static_cast<float>(*static_cast<const int*>(storage)));
        case VarType::Float:
            return VariantValue::FromNumber(*static_cast<const float*>(storage));
        case VarType::String:
            return MakeStringVariant(*static_cast<const std::string*>(storage));
        case VarType::Vec3: {
            const float* f = static_cast<const float*>(storage);
            return VariantValue::FromVec3(Vec3{f[0], f[1], f[2]});
        }
        case VarType::Vec2: {
            const float* f = static_cast<const float*>(storage);
            return VariantValue::FromVec2(Vec2{f[0], f[1]});
        }
        default:
            // Types without a case above, such as Float4, which VarValueToString can print, become
            // an empty string variant.
            return MakeStringVariant("");
    }
}

VariantValue MakeStringVariant(const std::string& text) {
    return VariantValue::FromString(text);
}

RuntimeValue VariantToRuntimeValue(const VariantValue& value) {
    switch (value.type) {
        case 0:
            // Numbers come back as Float whatever they were before: an Int 7 sent through
            // RuntimeValueToVariant and then through here returns as Float 7.0.
            return RuntimeValue::FromFloat(value.number);
        case 1:
            return RuntimeValue::FromBool(value.flag);
        case 2:
            return RuntimeValue::FromString(value.text);
        case 3:
            return RuntimeValue::FromVec3(value.vec3);
        case 4:
            return RuntimeValue::FromVec2(value.vec2);
        default:
            return RuntimeValue{};
    }
}

VariantValue RuntimeValueToVariant(const RuntimeValue& value) {
    switch (value.code) {
        case RuntimeValue::Bool:
            return VariantValue::FromBool(value.scalar.b);
        case RuntimeValue::Int:
            return VariantValue::FromNumber(static_cast<float>(value.scalar.i));
        case RuntimeValue::Float:
            return VariantValue::FromNumber(value.scalar.f);
        case RuntimeValue::String:
            return MakeStringVariant(value.text);
        case RuntimeValue::Vec3Value:
            return VariantValue::FromVec3(value.vec3);
        case RuntimeValue::Vec2Value:
            return VariantValue::FromVec2(value.vec2);
        default:
            return MakeStringVariant("");
    }
}

// Booleans count as 1 or 0, and vectors and unknown codes as 0. A string is parsed, so text that
// is not a number throws instead of giving 0.
float RuntimeValueToFloat(const RuntimeValue& value) {
    switch (value.code) {
        case RuntimeValue::Float:
            return value.scalar.f;
        case RuntimeValue::Int:
            return static_cast<float>(value.scalar.i);
        case RuntimeValue::Bool:
            return value.scalar.b ? 1.0f : 0.0f;
        case RuntimeValue::String:
            return orv::ParseFloat(value.text);
        default:
            return 0.0f;
    }
}

const char* VariantTypeName(const VariantValue& value) {
    static const char* const kNames[] = {"Number", "Boolean", "String", "Vec3", "Vec2"};
    // The names stand in tag order, and the range test keeps an unknown tag from indexing past the
    // table.
    return value.type >= 0 && value.type <= 4 ? kNames[value.type] : "Unknown";
}

template <>
bool AutoParser<bool>(const std::string& text) {
    // The match is exact and does not fail: "True", "yes" and " 1" are all simply false.
    return text == "true" || text == "1";
}

template <>
Vec3 AutoParser<Vec3>(const std::string& text) {
    if (text.empty()) {
        std::cerr << "[AutoParser<Vec3>] Empty input string\n";
        return Vec3{0.0f, 0.0f, 0.0f};
    }
    // ExtractFloats cannot tell commas from blanks, so "1 2 3" is turned away here. Extra commas
    // pass this test, and "1,2,3,4" is then refused there for its leftover text.
    if (std::count(text.begin(), text.end(), ',') < 2) return Vec3{0.0f, 0.0f, 0.0f};
    // Left uninitialised, which is fine because it is read only after all three extractions have
    // succeeded.
    float parts[3];
    if (!ExtractFloats(text, 3, parts)) return Vec3{0.0f, 0.0f, 0.0f};
    return Vec3{parts[0], parts[1], parts[2]};
}

template <>
Vec2 AutoParser<Vec2>(const std::string& text) {
    // One comma is enough to go on; "1,2,3" gets past this and fails in ExtractFloats, giving (0,
    // 0).
    if (text.find(',') == std::string::npos) return Vec2{0.0f, 0.0f};
    float parts[2];
    if (!ExtractFloats(text, 2, parts)) return Vec2{0.0f, 0.0f};
    return Vec2{parts[0], parts[1]};
}

// Tries the exact names from TypeNameText first, then a lower-cased copy for strings and vectors,
// and returns "variant" for the rest. The results for int, float, bool and char come from the
// exact table alone, so another spelling of those ends as "variant".
std::string NormalizeTypeName(const std::string& typeName) {
    static const std::unordered_map<std::string, std::string> kTable = {
        {TypeNameText<int>(), "int"},
        {TypeNameText<float>(), "float"},
        {TypeNameText<bool>(), "bool"},
        {TypeNameText<char>(), "char"},
        {TypeNameText<std::string>(), "string"},
        {TypeNameText<Vec3>(), "vec3"},
        {TypeNameText<Vec2>(), "vec2"},
    };
    if (const auto it = kTable.find(typeName); it != kTable.end()) return it->second;
    std::string lower = typeName;
    // ASCII only, whatever the process locale.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    if (lower == "string" || lower == "std::string") return "string";
    // A substring is enough, so qualified or prefixed names work: "glm::vec3" gives "vec3" and
    // "ImVec2", lower-cased to "imvec2", gives "vec2" on the next line. A name containing both
    // counts as "vec3", as that test runs first.
    if (lower.find("vec3") != std::string::npos || lower.find("float3") != std::string::npos) return "vec3";
    if (lower.find("vec2") != std::string::npos || lower.find("float2") != std::string::npos) return "vec2";
    return "variant";
}
