// Node creation: ids, the built-in kinds' default pins and properties, call_func,
// variable_set and variable-get nodes.
#include "orvEditor/node_factory.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <iostream>
#include <utility>

#include "orvCore/variable_registry.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/function_registry.h"
#include "orvEditor/internal_id.h"
#include "orvEditor/node_graph.h"
#include "orvEditor/value_conversions.h"

namespace {

// Builds graph nodes and hands them to the executor, which stores them and gives back their ids.
// Built-in kinds are filled in from a constant table by CreateNodeOfKind, and the small Create
// functions wrap it; nodes for function calls and for getting or setting variables are put
// together by hand from a descriptor or a registered variable. The factory and the evaluation code
// meet in the property keys: names such as "input_type_" plus a pin, "kind" and "input_prop_" are
// written here as text and looked up again when pins are evaluated, so both sides must spell them
// alike.
struct PinDefault {
    const char* name;
    float x, y;
};

using PropertyDefault = std::pair<const char*, const char*>;

// The lists do not own their elements, they refer to arrays that live as long as the table below.
// An entry built from braces inside a function and returned from it would be left with dangling
// lists.
struct KindDefaults {
    std::int32_t kind;
    const char* name;
    std::initializer_list<PinDefault> inputs;
    std::initializer_list<PinDefault> outputs;
    std::initializer_list<PropertyDefault> properties;
};

// Keys that start with "input_type_" or "output_type_" must end in the exact name of a pin in the
// same entry, as "input_type_duration" does for "duration"; an input without one is read as
// "auto". Values are text, numbers and flags included.
const KindDefaults kKinds[] = {
    {KeyPress,
     "KeyPress",
     {},
     {{"exec", 250, 10}, {"triggered", 250, 40}},
     {{"key", "A"},
      {"event", "key_down"},
      {"output_type_triggered", "bool"},
      {"output_type_exec", "exec"},
      {"kind", "execution"}}},
    {MouseClick,
     "MouseClick",
     {},
     {{"exec", 250, 10}, {"triggered", 250, 40}},
     {{"button", "Left"},
      {"event", "mouse_down"},
      {"output_type_triggered", "bool"},
      {"output_type_exec", "exec"},
      {"kind", "execution"}}},
    {Tick, "Tick", {}, {{"exec", 250, 10}}, {{"output_type_exec", "exec"}, {"kind", "execution"}}},
    {Entry, "Entry", {}, {{"exec", 250, 10}}, {{"output_type_exec", "exec"}, {"kind", "execution"}}},
    {DelayInterp,
     "DelayInterp",
     {{"exec", -80, 10}, {"duration", -80, 40}},
     {{"then", 250, 10}, {"progress", 250, 40}},
     {{"input_type_duration", "float"},
      {"output_type_then", "exec"},
      {"output_type_progress", "float"},
      {"kind", "execution"},
      {"elapsed", "0.0"},
      {"active", "false"}}},
    {Timer,
     "Timer",
     {{"exec", -80, 10}, {"duration", -80, 40}},
     {{"then", 250, 10}},
     {{"input_type_duration", "float"},
      {"output_type_then", "exec"},
      {"kind", "execution"},
      {"remaining_time", "0.0"},
      {"active", "false"}}},
    {Condition,
     "Condition",
     {{"exec", -80, 10}, {"condition", -80, 40}},
     {{"then0", 250, 10}},
     {{"input_type_condition", "bool"}, {"kind", "execution"}}},
    {MoveTo,
     "MoveTo",
     {{"exec", -80, 0}, {"A", -80, 30}, {"B", -80, 60}, {"duration", -80, 90}},
     {{"then", 250, 0}, {"done", 250, 30}, {"result", 250, 60}},
     {{"input_type_A", "float"},
      {"input_type_B", "float"},
      {"input_type_duration", "float"},
      {"output_type_result", "float"},
      {"output_type_then", "exec"},
      {"output_type_done", "exec"},
      {"value", "0.0"},
      {"active", "false"}}},
};

// Callers pass direction 0 for inputs and 1 for outputs. The strings are taken by value and moved
// into the port.
NodePort Port(std::string name, std::int32_t direction, ImVec2 offset, std::string description = {},
              std::string label = {}) {
    NodePort port;
    port.name = std::move(name);
    port.direction = direction;
    port.offset = offset;
    port.description = std::move(description);
    port.label = std::move(label);
    return port;
}

Node MakeNode(std::int32_t id, std::string name, NodeType type, ImVec2 position) {
    Node node;
    node.id = id;
    node.name = std::move(name);
    node.type = type;
    node.position = position;
    return node;
}

// The texts have the form that the pin type expects, with two or three comma-separated numbers for
// the vectors. Strings and list types start out empty.
const char* DefaultValueOf(VarType type) {
    switch (type) {
        case VarType::Bool:
            return "false";
        case VarType::Int:
        case VarType::Float:
            return "0";
        case VarType::Vec2:
            return "0.0,0.0";
        case VarType::Vec3:
            return "0.0,0.0,0.0";
        default:
            return "";
    }
}

// The variable of that name, graph-local first.
const RegisteredVar* FindAnyVariable(const std::string& name) {
    // A graph-local variable hides a global one of the same name. The result points into the
    // registry that owns the variable, so it is meant for immediate use.
    if (const RegisteredVar* local = g_GraphVariables.GetLocalVariable(name)) return local;
    const VarRegistry& globals = GetVarRegistry();
    const auto it = globals.find(name);
    return it == globals.end() ? nullptr : &it->second;
}

char Upper(char c) {
    // The cast to unsigned char is needed because std::toupper is undefined for negative values,
    // which a plain char may hold for non-ASCII bytes.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

}  // namespace

// Turns an identifier into a label: "move_speed" becomes "Move Speed".
std::string PrettifyPinName(const std::string& identifier) {
    std::string label = identifier;
    if (label.empty()) return label;
    label[0] = Upper(label[0]);
    // Starts at the second character, so a leading underscore is kept: "_x" stays "_x". A trailing
    // one becomes a space, and the bounds test below keeps the step to the next letter inside the
    // string.
    for (std::size_t i = 1; i < label.size(); ++i) {
        if (label[i] != '_') continue;
        label[i] = ' ';
        if (i + 1 < label.size()) label[i + 1] = Upper(label[i + 1]);
    }
    return label;
}

// The node kinds know the scalar and vector types only; the list types are "unknown" to them.
std::string VarTypeToTypeName(VarType type) {
    // Types are let through by name, so a newly added VarType reads as "unknown" until it gets a
    // case here.
    switch (type) {
        case VarType::Bool:
        case VarType::Int:
        case VarType::Float:
        case VarType::String:
        case VarType::Vec3:
        case VarType::Vec2:
            return VarTypeText(type);
        default:
            return "unknown";
    }
}

// The node bears the variable's name because evaluation looks up a variable's runtime value under
// the name of its node.
std::int32_t AddVariableGetNode(NodeGraphExecutor& executor, const std::string& name,
                                const std::string& typeName, bool isLocal, ImVec2 position) {
    Node node = MakeNode(executor.nextId++, name, Behavior, position);
    // "kind" set to "variable" is what makes evaluation treat the node as a variable, and "type"
    // decides how its text is read. The same type is declared for the output pin, so that a
    // "variant" input linked to it can adopt it.
    node.properties = {{"kind", "variable"},
                       {"type", typeName},
                       {"output_type_value", typeName},
                       {"_internal_id", MakeInternalId()},
                       {"varName", name},
                       {"scope", isLocal ? "local" : "global"},
                       {"node_class", "custom_variable"}};
    // The pin has to be called "value": SourceOfOutput recognises a variable's output by that name
    // together with the kind.
    node.outputs.push_back(Port("value", 1, ImVec2(250, 20)));
    return executor.AddNode(std::move(node)).id;
}

// Takes just the type from the registered variable; its current value is not passed on. The node
// goes into the global graph at the position the editor state holds for new nodes.
std::int32_t AddVariableGetNode(const std::string& name, const RegisteredVar& variable, bool isLocal) {
    return AddVariableGetNode(g_GraphExecutor, name, VarTypeToTypeName(variable.type), isLocal,
                              g_NodeEditorState.newNodePosition);
}

// Steps over ids already in use and moves nextId past the one it returns. With nextId at 5 and
// nodes 5 and 6 present, it returns 7 and leaves nextId at 8. The id counts as handed out even if
// no node is added for it.
std::int32_t NodeGraphExecutor::NextNodeId() {
    std::int32_t id = nextId;
    while (!NodesWithId(id).empty()) ++id;
    nextId = id + 1;
    return id;
}

// Continues after the highest id and does not fill gaps: ids 2 and 9 give 10. An empty graph gives
// 1, as the search starts from 0.
void NodeGraphExecutor::UpdateNextIdFromNodes() {
    std::int32_t highest = 0;
    for (const Node& node : nodes_) highest = std::max(highest, node.id);
    nextId = highest + 1;
}

// Returns the stored node, so that callers can adjust it after the defaults are in place.
Node& NodeGraphExecutor::CreateNodeOfKind(std::int32_t kind, ImVec2 position) {
    const auto defaults = std::find_if(std::begin(kKinds), std::end(kKinds),
                                       [kind](const KindDefaults& s) { return s.kind == kind; });
    // A kind missing from the table is not an error: it still yields a node of that type, named
    // "Unknown", without pins or properties.
    const bool known = defaults != std::end(kKinds);
    Node node =
        MakeNode(NextNodeId(), known ? defaults->name : "Unknown", static_cast<NodeType>(kind), position);
    if (known) {
        for (const PinDefault& pin : defaults->inputs)
            node.inputs.push_back(Port(pin.name, 0, ImVec2(pin.x, pin.y)));
        for (const PinDefault& pin : defaults->outputs)
            node.outputs.push_back(Port(pin.name, 1, ImVec2(pin.x, pin.y)));
        // The table's C strings are copied into the node, which can then be edited without
        // touching the defaults.
        for (const auto& [key, value] : defaults->properties) node.properties[key] = value;
    }
    return AddNode(std::move(node));
}

std::int32_t NodeGraphExecutor::CreateNodeFromAutoFunction(const FunctionDescriptor& function,
                                                           ImVec2 position) {
    Node node = MakeNode(nextId++, function.name, Behavior, position);
    // The name is stored in "func" as well as in the node's name, so the function to call is
    // recorded apart from the name.
    node.properties = {{"kind", "execution"}, {"behavior", "call_func"}, {"func", function.name}};
    node.inputs.push_back(Port("exec", 0, ImVec2(0, 10), {}, "Exec"));
    node.properties["input_type_exec"] = "exec";
    // The parameter names set the number of pins. The lists of types and defaults may be shorter,
    // and missing entries count as empty text.
    for (std::size_t i = 0; i < function.paramNames.size(); ++i) {
        const std::string& param = function.paramNames[i];
        const std::string type =
            NormalizeTypeName(i < function.paramTypes.size() ? function.paramTypes[i] : "");
        // The default value is carried as the pin's description, not as a property, so it is not a
        // constant that pin evaluation would find.
        const std::string description = i < function.paramDefaults.size() ? function.paramDefaults[i] : "";
        // The pins are stacked 25 units apart below "exec": the first three sit at y = 40, 65 and
        // 90.
        node.inputs.push_back(
            Port(param, 0, ImVec2(0, 40 + 25 * static_cast<float>(i)), description, PrettifyPinName(param)));
        node.properties["input_type_" + param] = type;
    }
    // Functions that return nothing get no result pin and no "output_var".
    if (!function.returnType.empty() && function.returnType != "void") {
        // The pin name is derived from the function, so "add" gives "out_add". "output_var"
        // records it, and the type text doubles as the pin's label.
        const std::string pin = "out_" + function.name;
        const std::string type = NormalizeTypeName(function.returnType);
        node.outputs.push_back(Port(pin, 1, ImVec2(250, 40), "Function result", type));
        node.properties["output_type_" + pin] = type;
        node.properties["output_var"] = pin;
    }
    // Added after the result pin, so "then0" is last in the list although it is drawn above it, at
    // y = 10 against 40.
    node.outputs.push_back(Port("then0", 1, ImVec2(250, 10), {}, "Then"));
    node.properties["output_type_then0"] = "exec";
    return AddNode(std::move(node)).id;
}

std::int32_t NodeGraphExecutor::CreateNodeFromAutoFunction(const std::string& funcName, ImVec2 position) {
    const FunctionDescriptor* function = FindFunction(funcName);
    // An unknown function name gives -1, and neither a node nor an id is used up.
    return function ? CreateNodeFromAutoFunction(*function, position) : -1;
}

std::int32_t NodeGraphExecutor::CreateVariableSetNode(const std::string& varName, ImVec2 position) {
    const RegisteredVar* variable = FindAnyVariable(varName);
    // Leaves before NextNodeId is called, so a failed request does not change the graph or its id
    // counter.
    if (!variable) {
        std::cerr << "Error: Variable not found in local or global registry: " << varName << "\n";
        return -1;
    }
    const std::string typeName = VarTypeToTypeName(variable->type);
    Node node = MakeNode(NextNodeId(), varName, Behavior, position);
    // "input_prop_value" tells evaluation that the "value" pin, when nothing is linked to it,
    // takes its constant from the "value" property. That text starts out empty, which reads as 0
    // for a number and as false for a "bool". The type's default text is kept apart in
    // "default_value".
    node.properties = {{"behavior", "variable_set"},
                       {"var", varName},
                       {"input_type_value", typeName},
                       {"output_type_result", typeName},
                       {"default_value", DefaultValueOf(variable->type)},
                       {"value", ""},
                       {"input_prop_value", "value"}};
    node.inputs = {Port("exec", 0, ImVec2(0, 10)), Port("value", 0, ImVec2(0, 40))};
    node.outputs = {Port("then0", 1, ImVec2(250, 10)), Port("result", 1, ImVec2(250, 40))};
    return AddNode(std::move(node)).id;
}

// Like the wrappers that follow, this returns the id instead of the node reference, so callers
// hold nothing that depends on where the graph stores its nodes.
std::int32_t NodeGraphExecutor::CreateTimerNode(ImVec2 position) {
    return CreateNodeOfKind(Timer, position).id;
}

std::int32_t NodeGraphExecutor::CreateConditionalPassNode(ImVec2 position) {
    return CreateNodeOfKind(Condition, position).id;
}

std::int32_t NodeGraphExecutor::CreateEntryNode(ImVec2 position) {
    return CreateNodeOfKind(Entry, position).id;
}

std::int32_t NodeGraphExecutor::CreateTickNode(ImVec2 position) {
    return CreateNodeOfKind(Tick, position).id;
}

std::int32_t NodeGraphExecutor::CreateDelayInterpNode(ImVec2 position) {
    return CreateNodeOfKind(DelayInterp, position).id;
}

std::int32_t NodeGraphExecutor::CreateMoveToNode(ImVec2 position) {
    return CreateNodeOfKind(MoveTo, position).id;
}

std::int32_t NodeGraphExecutor::CreateKeyPressNode(const std::string& key, const std::string& kind,
                                                   ImVec2 position) {
    Node& node = CreateNodeOfKind(KeyPress, position);
    // Runs after the table defaults are in place and replaces them: the key "A" and the kind
    // "execution" give way to the arguments, even if those are empty.
    node.set_property("key", key);
    node.set_property("kind", kind);
    return node.id;
}

std::int32_t NodeGraphExecutor::CreateMouseClickNode(const std::string& button, const std::string& kind,
                                                     ImVec2 position) {
    Node& node = CreateNodeOfKind(MouseClick, position);
    // As with key presses, the arguments replace the defaults, here the button "Left" and the kind
    // "execution".
    node.set_property("button", button);
    node.set_property("kind", kind);
    return node.id;
}

// Ids and pin names are passed on as given. Evaluation compares toPort with the pin name character
// by character, so a link to "Value" does not reach a pin called "value".
void NodeGraphExecutor::CreateLink(std::int32_t fromNodeId, const std::string& fromPort,
                                   std::int32_t toNodeId, const std::string& toPort) {
    AddLink(NodeLink{fromNodeId, fromPort, toNodeId, toPort});
}
