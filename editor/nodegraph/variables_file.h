// The variables file format shared by its readers and writers.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvLua/ref.h"

class GraphVariableRegistry;

namespace orv::nodegraph {

// The value of one element as the file gives it.
struct FileValue {
    orvlua::Type type = orvlua::Type::Nil;
    bool boolean = false;
    double number = 0.0;
    std::string text;
    std::array<std::optional<double>, 3> components;  // elements 1-3 of a table value that are numbers
};

// One element of the table variables.
struct FileVariable {
    std::optional<std::string> name;  // a string, or a number in Lua's form
    std::optional<std::string> type;
    FileValue value;
};

// Outcome of reading one file.
struct VariablesRead {
    bool ok = false;
    std::string error;                    // when not ok
    std::vector<FileVariable> variables;  // in table order (up to the first nil); none without a table
};

// Runs bytes as a text chunk in a fresh state with only the base library, under the Lua
// layer's data limits, and reads its global table variables.
VariablesRead ReadVariablesChunk(std::string_view bytes, const std::string& chunkName);

// Registers the chunk's variables in registry when the whole file reads; else nothing,
// and the error in error.
bool RegisterVariablesChunk(std::string_view bytes, const std::string& chunkName,
                            GraphVariableRegistry& registry, std::string& error);

// One entry of a rewrite: name, type name and value text.
struct VarsEntry {
    std::string name;
    std::string type;
    std::string value;
};

// The whole file for these entries: names and texts quoted, numbers only when the text is a
// complete finite number, vec3 and vec2 as {x, y, z} and {x, y}.
std::string FormatVarsFile(const std::vector<VarsEntry>& entries);

}  // namespace orv::nodegraph
