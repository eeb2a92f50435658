// The Lua environment of graph scripts (see script_environment.h).
#include "script_environment.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "orvCore/vec_types.h"
#include "orvEditor/function_registry.h"
#include "orvEditor/graph_variable_files.h"
#include "orvEditor/node_factory.h"
#include "orvEditor/script_runner.h"
#include "orvGameplay/gameplay.h"
#include "orvLua/orvlua.h"

namespace orv::nodegraph {
namespace {

// A position as scripts pass one: an ImVec2 or a node's position.
using PositionArg = std::variant<ImVec2, ScriptNodePosition>;

// A live position is read from its node at this moment, and raises if that node has left its
// graph; a plain ImVec2 is returned as it stands.
ImVec2 ValueOf(const PositionArg& position) {
    if (const auto* live = std::get_if<ScriptNodePosition>(&position)) return live->node.Get().position;
    return std::get<ImVec2>(position);
}

// A parameter as scripts pass it: positions in either form, the rest unchanged.
template <class A>
using ScriptParam = std::conditional_t<std::is_same_v<std::remove_cvref_t<A>, ImVec2>, PositionArg, A>;

// A has to be given explicitly, since it cannot be deduced through ScriptParam. Positions come
// back as a fresh ImVec2 by value; other arguments are forwarded with the reference kind the
// executor's method declares, so a const std::string& is passed through without a copy.
template <class A>
decltype(auto) FromScript(ScriptParam<A>&& arg) {
    if constexpr (std::is_same_v<ScriptParam<A>, PositionArg>)
        return ValueOf(arg);
    else
        return std::forward<A>(arg);
}

// A method of the executor as a method of ScriptGraph, with the same parameters.
template <class R, class... A>
auto OnGraph(R (NodeGraphExecutor::*method)(A...)) {
    // The wrapper's signature is built from the method's own. A method taking (const std::string&,
    // ImVec2) becomes a callable taking (ScriptGraph&, const std::string&, PositionArg), and the
    // position is converted just before the call.
    return [method](ScriptGraph& graph, ScriptParam<A>... args) -> R {
        return (graph.executor.get()->*method)(FromScript<A>(std::move(args))...);
    };
}
// A pointer to a const method is a different type that the overload above does not match, so const
// getters need this twin.
template <class R, class... A>
auto OnGraph(R (NodeGraphExecutor::*method)(A...) const) {
    return [method](ScriptGraph& graph, ScriptParam<A>... args) -> R {
        return (graph.executor.get()->*method)(FromScript<A>(std::move(args))...);
    };
}

void RegisterImVec2(orvlua::State& state) {
    orvlua::Usertype<ImVec2>(state, "ImVec2")
        .Property("x", &ImVec2::x)
        .Property("y", &ImVec2::y)
        .Constructor("ImVec2", [](std::optional<float> x, std::optional<float> y) {
            // Omitted coordinates are zero: ImVec2(5) gives (5, 0) and ImVec2() gives (0, 0).
            return ImVec2(x.value_or(0.0f), y.value_or(0.0f));
        });
}

void RegisterVec3(orvlua::State& state) {
    orvlua::Usertype<Vec3>(state, "Vec3")
        .Property("x", &Vec3::x)
        .Property("y", &Vec3::y)
        .Property("z", &Vec3::z)
        .Constructor("Vec3", [](std::optional<float> x, std::optional<float> y, std::optional<float> z) {
            // As with ImVec2, trailing arguments may be left out: Vec3(1, 2) gives (1, 2, 0).
            return Vec3{x.value_or(0.0f), y.value_or(0.0f), z.value_or(0.0f)};
        });
}

// The selected scene object's position; nothing is selected: (0, 0, 0) and no change.
void SetSelectedPosition(ScriptGraph&, Vec3 position) {
    // The graph parameter just makes this callable as a method of ctx. The target is whatever is
    // selected when the call runs, whichever graph it is called on.
    Component* object = orvgp::SelectedComponent();
    if (object) object->setPosition({position.x, position.y, position.z});
}
Vec3 GetSelectedPosition(ScriptGraph&) {
    const Component* object = orvgp::SelectedComponent();
    if (!object) return Vec3{};
    const glm::vec3 position = object->getPosition();
    return Vec3{position.x, position.y, position.z};
}

// The pointer to member picks the coordinate, so one pair of accessors serves both x and y. Reader
// and writer each go through Get, so they act on the node as it is now and raise once it is gone.
void AddAxis(orvlua::Usertype<ScriptNodePosition>& type, const char* name, float ImVec2::*axis) {
    type.Property(
        name, [axis](const ScriptNodePosition& position) { return position.node.Get().position.*axis; },
        [axis](ScriptNodePosition& position, float value) { position.node.Get().position.*axis = value; });
}

// No constructor is registered here; a script obtains a NodePosition by reading a node's position.
void RegisterNodePosition(orvlua::State& state) {
    orvlua::Usertype<ScriptNodePosition> type(state, "NodePosition");
    AddAxis(type, "x", &ImVec2::x);
    AddAxis(type, "y", &ImVec2::y);
}

// Each accessor looks the node up again through Get instead of holding a pointer, which the next
// added node could invalidate. The id has a getter and no setter, because the executor's index is
// keyed by it and the handle itself finds its node by it.
void RegisterNode(orvlua::State& state) {
    orvlua::Usertype<ScriptNode>(state, "Node")
        .Method("set_property", [](ScriptNode& node, const std::string& key,
                                   const std::string& value) { node.Get().set_property(key, value); })
        .Method("get_property",
                [](ScriptNode& node, const std::string& key) { return node.Get().get_property(key); })
        .Property(
            "type", [](const ScriptNode& node) { return static_cast<std::int32_t>(node.Get().type); },
            [](ScriptNode& node, std::int32_t type) { node.Get().type = static_cast<NodeType>(type); })
        .Property(
            "position",
            [](const ScriptNode& node) {
                node.Get();  // a node that is gone raises here already
                return ScriptNodePosition{node};
            },
            [](ScriptNode& node, const PositionArg& position) { node.Get().position = ValueOf(position); })
        .Property(
            "name", [](const ScriptNode& node) { return node.Get().name; },
            [](ScriptNode& node, const std::string& name) {
                node.Get().name = name;
                NoteGraphEdit();  // compiled calls know nodes by name
            })
        .Property("id", [](const ScriptNode& node) { return node.Get().id; });
}

// Methods whose C++ signature suits scripts once positions are converted go through OnGraph. The
// lambdas cover the rest: those that look something up first, translate an argument, return a
// handle or call a free function.
void RegisterExecutor(orvlua::State& state) {
    orvlua::Usertype<ScriptGraph>(state, "NodeGraphExecutor")
        .Method("SetVariable", OnGraph(&NodeGraphExecutor::SetVariable))
        .Method("GetVariable", OnGraph(&NodeGraphExecutor::GetVariable))
        .Method("SetVariableValue", OnGraph(&NodeGraphExecutor::SetVariableValue))
        .Method("UpdateNextIdFromNodes", OnGraph(&NodeGraphExecutor::UpdateNextIdFromNodes))
        .Method("CreateTimerNode", OnGraph(&NodeGraphExecutor::CreateTimerNode))
        .Method(
            "CreateNodeFromAutoFunction",
            [](ScriptGraph& graph, const std::string& funcName, const PositionArg& position) -> std::int32_t {
                // The descriptor is looked up by name on each call. An unknown name returns -1 to
                // the script instead of raising, so the script has to test the result.
                const FunctionDescriptor* function = FindNodeFunction(funcName);
                return function ? graph.executor->CreateNodeFromAutoFunction(*function, ValueOf(position))
                                : -1;
            })
        .Method("CreateVariableSetNode", OnGraph(&NodeGraphExecutor::CreateVariableSetNode))
        .Method("GetNodeById",
                [](ScriptGraph& graph, std::int32_t id) -> std::optional<ScriptNode> {
                    // An unknown id gives an empty result here, whereas a handle whose node
                    // disappears later raises when it is used.
                    if (!graph.executor->GetNodeById(id)) return std::nullopt;
                    // The handle shares ownership of the executor, so it keeps the graph alive
                    // even after the script is replaced.
                    return ScriptNode{graph.executor, id};
                })
        .Method("CreateVariableNode",
                [](ScriptGraph& graph, const std::string& name, const std::string& type,
                   const std::string& value, const PositionArg& position) {
                    return CreateVariableNode(*graph.executor, name, type, value, ValueOf(position));
                })
        // A Get node reads its variable where it lives: creating one declares nothing.
        .Method("CreateVariableGetNode",
                [](ScriptGraph& graph, const std::string& name, const std::string& type,
                   const std::string& scope, const PositionArg& position) {
                    // The comparison is exact: "local" selects the local scope, and other text,
                    // including "Local" or an empty string, passes false.
                    return AddVariableGetNode(*graph.executor, name, type, scope == "local",
                                              ValueOf(position));
                })
        .Method("CreateConditionalPassNode", OnGraph(&NodeGraphExecutor::CreateConditionalPassNode))
        .Method("CreateEntryNode", OnGraph(&NodeGraphExecutor::CreateEntryNode))
        .Method("CreateTickNode", OnGraph(&NodeGraphExecutor::CreateTickNode))
        .Method("CreateMouseClickNode", OnGraph(&NodeGraphExecutor::CreateMouseClickNode))
        .Method("CreateKeyPressNode", OnGraph(&NodeGraphExecutor::CreateKeyPressNode))
        .Method("CreateLink", OnGraph(&NodeGraphExecutor::CreateLink))
        .Method("CreateDelayInterpNode", OnGraph(&NodeGraphExecutor::CreateDelayInterpNode))
        .Method("CreateMoveToNode", OnGraph(&NodeGraphExecutor::CreateMoveToNode))
        .Method("CreateLerpNode",
                [](ScriptGraph& graph, const PositionArg& position) {
                    // The script gets just the id, which it can hand to GetNodeById for a usable
                    // node.
                    return graph.executor->CreateNodeOfKind(20, ValueOf(position)).id;
                })
        .Method("SetPosition", &SetSelectedPosition)
        .Method("GetPosition", &GetSelectedPosition);
}

}  // namespace

// A handle without an executor and an id that is no longer found end in the same exception. Use
// the returned reference at once and call Get again after anything that may add or remove nodes.
Node& ScriptNode::Get() const {
    Node* node = executor ? executor->GetNodeById(id) : nullptr;
    if (!node) throw std::runtime_error("Node " + std::to_string(id) + " is no longer in its graph");
    return *node;
}

// BuildAndRun calls this on the first script start, before it sets ctx, and keeps a flag so that
// later starts do not register everything again.
void RegisterScriptEnvironment(orvlua::State& state) {
    RegisterImVec2(state);
    RegisterVec3(state);
    RegisterNodePosition(state);
    RegisterNode(state);
    RegisterExecutor(state);
    orvlua::Bind(state, "RunScript", &LuaCall_RunScript);
    // The name still has to exist, since calling an undefined global is an error in Lua.
    orvlua::Bind(state, "StopScript", [] {});  // scripts stop only when replaced
    orvlua::Bind(state, "TriggerScriptNode", &LuaCall_TriggerScriptNode);
}

}  // namespace orv::nodegraph
