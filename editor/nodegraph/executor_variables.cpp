// The executor's variable operations: SetVariable, SetVariableValue, GetVariable.
#include <cstring>

#include "orvCore/number_text.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/node_graph.h"
#include "orvEditor/value_conversions.h"
#include "std_number_errors.h"

namespace {

using orv::nodegraph::Stof;
using orv::nodegraph::Stoi;

// Supplies the text SetVariable parses when it is given an empty value. A type not listed,
// "string" included, yields empty text.
std::string DefaultTextOf(const std::string& type) {
    if (type == "vec3") return "0,0,0";
    if (type == "vec2" || type == "float") return "0.0";
    if (type == "int") return "0";
    if (type == "bool") return "false";
    return {};
}

template <int N>
RuntimeValue ScannedVector(const std::string& text) {
    // Zeroed first, so a component the scan leaves unwritten stays 0.
    float parts[3] = {0.0f, 0.0f, 0.0f};
    orv::ScanCommaFloats(text, N, parts);
    if constexpr (N == 3) return RuntimeValue::FromVec3(Vec3{parts[0], parts[1], parts[2]});
    return RuntimeValue::FromVec2(Vec2{parts[0], parts[1]});
}

// Matches on the "kind" property and accepts either the node's name or its "varName". SetVariable
// instead matches on the node type and the name alone, so the two setters can reach different
// nodes.
bool NamesVariable(const Node& node, const std::string& name) {
    return node.get_property("kind") == "variable" &&
           (node.name == name || node.get_property("varName") == name);
}

// A graph-local vector variable of the value's own kind receives the vector; storage of
// any other kind is left alone, since the bytes would not fit it.
void CopyVectorToLocal(const std::string& name, const RuntimeValue& value) {
    RegisteredVar* local = g_GraphVariables.GetLocalVariable(name);
    if (!local || !local->ptr) return;
    // Both the value's code and the registered type must agree before any bytes are copied,
    // because ptr carries no size of its own.
    if (value.code == RuntimeValue::Vec3Value && local->type == VarType::Vec3)
        std::memcpy(local->ptr, &value.vec3, sizeof(float) * 3);
    else if (value.code == RuntimeValue::Vec2Value && local->type == VarType::Vec2)
        std::memcpy(local->ptr, &value.vec2, sizeof(float) * 2);
}

}  // namespace

void NodeGraphExecutor::SetVariable(const std::string& name, const std::string& value) {
    std::string type = "string";
    // The last matching node that has a "type" decides; one without it keeps the type found so
    // far. With no match the value is stored as a string.
    for (const Node& node : nodes_)
        if (node.name == name && node.type == Variable) type = node.PropertyOr("type", type);
    const std::string text = value.empty() ? DefaultTextOf(type) : value;
    RuntimeValue parsed;
    if (type == "float")
        parsed = RuntimeValue::FromFloat(Stof(text));
    else if (type == "int")
        parsed = RuntimeValue::FromInt(Stoi(text));
    else if (type == "bool")
        parsed = RuntimeValue::FromBool(AutoParser<bool>(text));
    else if (type == "vec3")
        parsed = RuntimeValue::FromVec3(AutoParser<Vec3>(text));
    else if (type == "vec2")
        parsed = RuntimeValue::FromVec2(AutoParser<Vec2>(text));
    else
        parsed = RuntimeValue::FromString(text);
    // Stored only after parsing, so a conversion that throws leaves both the map and the nodes as
    // they were.
    runtimeValues[name] = std::move(parsed);
    // Nodes receive the filled-in text: an empty value for an "int" variable stores integer 0 and
    // writes "0" here.
    for (Node& node : nodes_)
        if (node.name == name && node.type == Variable) node.set_property("value", text);
}

void NodeGraphExecutor::SetVariableValue(const std::string& name, const std::string& value) {
    // Type first and parse before any write, so a failed conversion changes nothing.
    std::string type;
    // The last match alone decides the type. With no match it stays empty and the value is stored
    // as a string.
    for (const Node& node : nodes_)
        if (NamesVariable(node, name)) type = node.get_property("type");
    RuntimeValue parsed;
    if (type == "bool" || type == "boolean")
        parsed = RuntimeValue::FromBool(AutoParser<bool>(value));
    else if (type == "int")
        parsed = RuntimeValue::FromInt(Stoi(value));
    else if (type == "float")
        parsed = RuntimeValue::FromFloat(Stof(value));
    else if (type == "vec3")
        parsed = ScannedVector<3>(value);
    else if (type == "vec2")
        parsed = ScannedVector<2>(value);
    else
        parsed = RuntimeValue::FromString(value);
    for (Node& node : nodes_)
        if (NamesVariable(node, name)) node.set_property("value", value);
    // Must run before the next line, which moves parsed away.
    CopyVectorToLocal(name, parsed);
    runtimeValues[name] = std::move(parsed);
}

// Reads the runtime map only, never the nodes' "value" properties. The event runtime keeps its
// results in the same map, so a variable named "progress_12" would share its entry with node 12.
std::string NodeGraphExecutor::GetVariable(const std::string& name) const {
    const auto it = runtimeValues.find(name);
    return it == runtimeValues.end() ? std::string() : VariantToText(RuntimeValueToVariant(it->second));
}
