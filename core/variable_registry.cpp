// The global variable registry and the text-to-storage rules both registries share.
#include "orvCore/variable_registry.h"

#include <algorithm>
#include <iostream>
#include <locale>
#include <sstream>
#include <string_view>
#include <vector>

#include "orvCore/file_io.h"
#include "orvCore/logger.h"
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

std::string VariableValueText(const RegisteredVar& var) {
    if (!var.ptr) return "";
    switch (var.type) {
        case VarType::Bool:
            return *static_cast<const bool*>(var.ptr) ? "true" : "false";
        case VarType::Int:
            return std::to_string(*static_cast<const int*>(var.ptr));
        case VarType::Float:
            return orv::FormatGeneral(*static_cast<const float*>(var.ptr));
        case VarType::String:
            return *static_cast<const std::string*>(var.ptr);
        default:
            return "";
    }
}

namespace {

constexpr std::string_view kLogLinePrefix = "[VAR] ";
constexpr std::string_view kLogLineEquals = " = ";

std::set<std::string> NamesIn(std::string_view log) {
    std::set<std::string> names;
    for (std::size_t start = 0; start < log.size();) {
        std::size_t end = log.find('\n', start);
        if (end == std::string_view::npos) end = log.size();
        const std::string_view line = log.substr(start, end - start);
        start = end + 1;
        if (!line.starts_with(kLogLinePrefix)) continue;
        const std::size_t equals = line.find(kLogLineEquals, kLogLinePrefix.size());
        if (equals != std::string_view::npos)
            names.emplace(line.substr(kLogLinePrefix.size(), equals - kLogLinePrefix.size()));
    }
    return names;
}

}  // namespace

std::set<std::string> RegistryLogNames() {
    std::string log;
    if (!orv::ReadRegularFile(kRegistryLogFile, log)) return {};
    return NamesIn(log);
}

void LogRegisteredVariables(const std::vector<std::string>& names) {
    std::string log;
    orv::ReadRegularFile(kRegistryLogFile, log);
    std::set<std::string> logged = NamesIn(log);
    const std::size_t before = log.size();
    for (const std::string& name : names) {
        const auto found = g_VarRegistry.find(name);
        // A name the log could not give back is not recorded.
        const bool readable = name.find_first_of("\r\n") == std::string::npos &&
                              name.find(kLogLineEquals) == std::string::npos;
        if (!readable || found == g_VarRegistry.end() || !logged.insert(name).second) continue;
        std::string value = VariableValueText(found->second);
        std::replace_if(value.begin(), value.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
        if (!log.empty() && log.back() != '\n') log += '\n';
        log.append(kLogLinePrefix).append(name).append(kLogLineEquals).append(value).append("\n");
    }
    if (log.size() != before && !orv::WriteFileAtomically(kRegistryLogFile, log))
        LOG.Warning(std::string("[Variables] Cannot write ") + kRegistryLogFile, 0, "variable_registry.cpp",
                    __LINE__);
}

void LogRegisteredVariable(const std::string& name) {
    LogRegisteredVariables({name});
}
