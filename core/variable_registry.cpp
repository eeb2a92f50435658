// The global variable registry and the text-to-storage rules both registries share.
#include "orvCore/variable_registry.h"

#include <iostream>
#include <locale>
#include <sstream>
#include <vector>

#include "orvCore/number_text.h"

namespace {

// Pieces between commas; a trailing comma (or an empty text) adds no last piece.
std::vector<std::string> SplitAtCommas(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return pieces;
}

// Each piece read as one stream extraction; pieces that do not start with a number are dropped.
template <typename T>
std::vector<T> ParseNumberList(const std::string& text) {
    std::vector<T> values;
    for (const std::string& piece : SplitAtCommas(text)) {
        std::istringstream stream(piece);
        stream.imbue(std::locale::classic());
        T value{};
        if (stream >> value) values.push_back(value);
    }
    return values;
}

// sscanf "%f,%f[,%f]": all count numbers must be read before any is stored.
bool StoreCommaFloats(void* storage, const std::string& text, int count) {
    float parsed[3] = {};
    if (orv::ScanCommaFloats(text, count, parsed) != count) return false;
    float* out = static_cast<float*>(storage);
    for (int i = 0; i < count; ++i) out[i] = parsed[i];
    return true;
}

}  // namespace

const char* VarTypeText(VarType type) {
    switch (type) {
        case VarType::Bool:
            return "bool";
        case VarType::Int:
            return "int";
        case VarType::Float:
            return "float";
        case VarType::String:
            return "string";
        case VarType::VectorInt:
            return "vector<int>";
        case VarType::VectorFloat:
            return "vector<float>";
        case VarType::VectorString:
            return "vector<string>";
        case VarType::Vec3:
            return "vec3";
        case VarType::Vec2:
            return "vec2";
        default:
            return "";
    }
}

bool StoreVariableFromText(const RegisteredVar& var, const std::string& text) {
    if (!var.ptr) return false;
    switch (var.type) {
        case VarType::Bool:
            *static_cast<bool*>(var.ptr) = text == "true" || text == "1";
            return true;
        case VarType::Int:
            *static_cast<int*>(var.ptr) = orv::ParseInt(text);
            return true;
        case VarType::Float:
            *static_cast<float*>(var.ptr) = orv::ParseFloat(text);
            return true;
        case VarType::String:
            *static_cast<std::string*>(var.ptr) = text;
            return true;
        case VarType::VectorInt:
            *static_cast<std::vector<int>*>(var.ptr) = ParseNumberList<int>(text);
            return true;
        case VarType::VectorFloat:
            *static_cast<std::vector<float>*>(var.ptr) = ParseNumberList<float>(text);
            return true;
        case VarType::VectorString:
            *static_cast<std::vector<std::string>*>(var.ptr) = SplitAtCommas(text);
            return true;
        case VarType::Vec3:
            return StoreCommaFloats(var.ptr, text, 3);
        case VarType::Vec2:
            return StoreCommaFloats(var.ptr, text, 2);
        default:
            return false;
    }
}

void SetVariableFromString(const RegisteredVar& var, const std::string& name, const std::string& value,
                           const char* who) {
    if (!var.ptr || StoreVariableFromText(var, value)) return;
    if (var.type != VarType::Vec3 && var.type != VarType::Vec2) return;
    std::cerr << who << ' ' << VarTypeText(var.type) << " parse failed for '" << name << "' = \"" << value
              << "\"\n";
}

VarRegistry& GetVarRegistry() {
    return g_VarRegistry;
}

void RegisterVariable(const std::string& name, void* storage, VarType type) {
    g_VarRegistry[name] = RegisteredVar{storage, type};
}

void SetRegisteredFromString(const std::string& name, const std::string& value) {
    const auto it = g_VarRegistry.find(name);
    if (it == g_VarRegistry.end()) return;
    SetVariableFromString(it->second, name, value, "[SetRegisteredFromString]");
}
