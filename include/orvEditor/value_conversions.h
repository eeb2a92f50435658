// Conversions between the node graph's value forms: property text, VariantValue,
// RuntimeValue and registered-variable storage; the text parsers of the function
// registry; and the port-type normaliser. Stateless; safe from any thread.
#pragma once

#include <string>

#include "orvCore/registered_var.h"
#include "orvCore/variant_value.h"
#include "orvCore/vec_types.h"
#include "orvEditor/runtime_value.h"

// Text of a registered variable's value ("<unsupported>" for vector kinds).
std::string VarValueToString(const RegisteredVar& var);
// "x,y,z" / "x,y" in the stream's default number form.
std::string Vec3ToText(const Vec3& value);
std::string Vec2ToText(const Vec2& value);
std::string VariantToText(const VariantValue& value);
// Reads text by a port type name ("bool", "int", "float", "vec3", "vec2", else string).
// "int" and "float" throw std::invalid_argument / std::out_of_range like stoi/stof.
VariantValue ParseVariantFromText(const std::string& text, const std::string& typeName);
VariantValue VariantFromRegisteredValue(VarType type, const void* storage);
VariantValue MakeStringVariant(const std::string& text);
RuntimeValue VariantToRuntimeValue(const VariantValue& value);
VariantValue RuntimeValueToVariant(const RuntimeValue& value);
// Throws like stof for a string value that is not a number.
float RuntimeValueToFloat(const RuntimeValue& value);
// "Number", "Boolean", "String", "Vec3", "Vec2" or "Unknown".
const char* VariantTypeName(const VariantValue& value);

// Argument-text parsers of the function registry; they never throw.
template <typename T>
T AutoParser(const std::string& text);
template <>
bool AutoParser<bool>(const std::string& text);
template <>
Vec3 AutoParser<Vec3>(const std::string& text);
template <>
Vec2 AutoParser<Vec2>(const std::string& text);

// A registered function's type-name text -> port type ("int", "float", "bool", "char",
// "string", "vec3", "vec2" or "variant").
std::string NormalizeTypeName(const std::string& typeName);
