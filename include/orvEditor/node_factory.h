// Node-building helpers beside the executor's own factories.
#pragma once

#include <cstdint>
#include <string>

#include "orvCore/registered_var.h"

class NodeGraphExecutor;
struct ImVec2;

// "max_value" -> "Max Value": first character upper-cased, every '_' a blank and the
// character after it upper-cased.
std::string PrettifyPinName(const std::string& identifier);

// "bool", "int", "float", "string", "vec3", "vec2", or "unknown" for other kinds.
std::string VarTypeToTypeName(VarType type);

// Adds a variable-get node for the registered variable to g_GraphExecutor at the node
// editor's new-node position; returns its id.
std::int32_t AddVariableGetNode(const std::string& name, const RegisteredVar& variable, bool isLocal);

// Adds a variable-get node of that type name and scope to executor at position; it
// registers nothing. Returns its id.
std::int32_t AddVariableGetNode(NodeGraphExecutor& executor, const std::string& name,
                                const std::string& typeName, bool isLocal, ImVec2 position);
