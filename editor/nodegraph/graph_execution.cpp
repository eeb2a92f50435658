// Graph execution (see graph_execution.h). Nodes are held by id and looked up again
// after anything that may add nodes: a registered function may run scripts that do.
// Each kind's handler does its work and names the pins to follow; the recursion along
// exec links happens only after the handler has returned, so every level of a long
// chain costs a small frame rather than a handler's locals.
#include "orvEditor/graph_execution.h"

#include <iostream>
#include <stdexcept>

#include "graph_internal.h"
#include "orvCore/number_text.h"
#include "orvCore/variable_registry.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/frame_time.h"
#include "orvEditor/function_registry.h"
#include "orvEditor/value_conversions.h"
#include "std_number_errors.h"

namespace {

using orv::nodegraph::JoinedKey;
using orv::nodegraph::PropertyText;
using orv::nodegraph::Stof;
using orv::nodegraph::WithStdNumberErrors;

void Run(NodeGraphExecutor& executor, std::int32_t nodeId, VisitedSet& visited);

// The exec pins to follow after a handler, in order; null entries end the list.
struct Next {
    const char* pins[2] = {nullptr, nullptr};
};

constexpr Next kStop{};
constexpr Next Follow(const char* pin, const char* then = nullptr) {
    return Next{{pin, then}};
}

// Runs the target of every link leaving the node on pin, in list order. The position
// list is fetched anew each step, so a run that changes links cannot leave it dangling.
void FollowExec(NodeGraphExecutor& executor, std::int32_t nodeId, const char* pin, VisitedSet& visited) {
    for (std::size_t k = 0;; ++k) {
        const NodeGraphExecutor::Positions& out = executor.LinksFrom(nodeId);
        if (k >= out.size()) return;
        const NodeLink& link = executor.Links()[out[k]];
        if (link.fromPort == pin) Run(executor, link.toNodeId, visited);
    }
}

bool HasExecLinkIn(const NodeGraphExecutor& executor, std::int32_t nodeId) {
    for (std::size_t position : executor.LinksTo(nodeId))
        if (executor.Links()[position].toPort == "exec") return true;
    return false;
}

bool ReachedByExec(const NodeGraphExecutor& executor, std::int32_t nodeId, const VisitedSet& visited) {
    for (std::size_t position : executor.LinksTo(nodeId)) {
        const NodeLink& link = executor.Links()[position];
        if (link.toPort == "exec" && visited.count(link.fromNodeId)) return true;
    }
    return false;
}

VariantValue ParseTyped(const std::string& text, const std::string& type) {
    return WithStdNumberErrors([&] { return ParseVariantFromText(text, type); });
}

float ToFloat(const VariantValue& value) {
    return WithStdNumberErrors([&] { return RuntimeValueToFloat(VariantToRuntimeValue(value)); });
}

Next RunEvent(NodeGraphExecutor& executor, const Node& node) {
    const auto it = executor.runtimeValues.find("triggered_" + std::to_string(node.id));
    const bool fired =
        it != executor.runtimeValues.end() && it->second.code == RuntimeValue::Bool && it->second.scalar.b;
    return fired ? Follow("exec") : kStop;
}

Next RunDelayInterp(NodeGraphExecutor& executor, Node& node, const VisitedSet& visited) {
    if (!ReachedByExec(executor, node.id, visited)) return kStop;
    node.set_property("elapsed", "0.0");
    node.set_property("active", "true");
    return kStop;
}

Next RunTimer(NodeGraphExecutor& executor, Node& node, const VisitedSet& visited) {
    if (node.get_property("active") == "true") {
        const float remaining = Stof(node.get_property("remaining_time")) - GetFrameDeltaTime();
        if (remaining <= 0.0f) {
            node.set_property("active", "false");
            return kStop;
        }
        node.set_property("remaining_time", orv::FormatFixed(remaining));
        return Follow("then");
    }
    if (ReachedByExec(executor, node.id, visited)) {
        node.set_property("remaining_time", node.PropertyOr("duration", "1.0"));
        node.set_property("active", "true");
    }
    return kStop;
}

Next RunCondition(NodeGraphExecutor& executor, Node& node, const VisitedSet& visited) {
    if (!ReachedByExec(executor, node.id, visited)) return kStop;
    VisitedSet copy = visited;
    const std::optional<VariantValue> condition = EvaluateInputPin({executor, node}, "condition", copy);
    if (condition && condition->type == VariantValue::kBool && condition->flag)
        return Follow("then0", "exec");
    return Follow("exec");
}

Next RunMoveTo(NodeGraphExecutor& executor, Node& node, const VisitedSet& visited) {
    if (!ReachedByExec(executor, node.id, visited) || node.get_property("active") == "true") return kStop;
    std::cout << "[MoveTo] Activation triggered for node " << node.id << ", resetting value.\n";
    VisitedSet fresh;
    const std::optional<VariantValue> a = EvaluateInputPin({executor, node}, "A", fresh);
    const float start = a ? ToFloat(*a) : 0.0f;
    node.set_property("value", orv::FormatFixed(start));
    executor.runtimeValues["result_" + std::to_string(node.id)] = RuntimeValue::FromFloat(start);
    node.set_property("active", "true");
    return kStop;
}

Next RunVariable(NodeGraphExecutor& executor, Node& node) {
    const std::string initial = node.PropertyOr("initial", "0");
    const std::string type = node.PropertyOr("type", "float");
    const VariantValue value = ParseTyped(initial, type);
    const std::string text = VariantToText(value);
    const char* typeName = VariantTypeName(value);
    executor.runtimeValues[node.name] = VariantToRuntimeValue(value);
    node.set_property("value", text);
    node.set_property("output_type_value", typeName);
    std::cout << "[ExecuteNode] Variable '" << node.name << "' := " << text << " (type: " << typeName
              << ")\n";
    return Follow("exec");
}

// The registered variable's value as a runtime value, local registry first.
std::optional<RuntimeValue> RegisteredValue(const std::string& name) {
    const RegisteredVar* var = g_GraphVariables.GetLocalVariable(name);
    if (!var) {
        const VarRegistry& globals = GetVarRegistry();
        const auto it = globals.find(name);
        if (it != globals.end()) var = &it->second;
    }
    if (!var || !var->ptr) return std::nullopt;
    return VariantToRuntimeValue(VariantFromRegisteredValue(var->type, var->ptr));
}

Next RunVariableSet(NodeGraphExecutor& executor, Node& node, const VariantMap& inputs,
                    const VisitedSet& visited) {
    if (!HasExecLinkIn(executor, node.id)) {
        std::cout << "[SETTER SKIPPED] no exec connected: " << node.name << "\n";
        return kStop;
    }
    if (!ReachedByExec(executor, node.id, visited)) {
        std::cout << "[SETTER SKIPPED] has exec, but not triggered: " << node.name << "\n";
        return kStop;
    }
    const std::string name = node.get_property("var");
    VariantValue value;
    if (const auto it = inputs.find("value"); it != inputs.end()) {
        value = it->second;
    } else {
        // "value" when it holds text, else "default_value".
        const std::string& own = node.get_property("value");
        const std::string& text = own.empty() ? node.get_property("default_value") : own;
        if (text.empty()) return kStop;
        const std::string type = node.PropertyOr("input_type_value", "float");
        value = ParseTyped(text, type);
    }
    const std::string text = VariantToText(value);
    executor.runtimeValues[name] = VariantToRuntimeValue(value);
    for (Node& other : executor.Nodes()) {
        const std::string& kind = other.get_property("kind");
        // The factory's variable-get nodes say "variable"; older graphs "variable_get".
        if (other.name == name && (kind == "variable_get" || kind == "variable"))
            other.set_property("value", text);
    }
    WithStdNumberErrors([&] {
        if (g_GraphVariables.GetLocalVariable(name))
            g_GraphVariables.SetLocalFromString(name, text);
        else if (GetVarRegistry().count(name))
            SetRegisteredFromString(name, text);
    });
    return Follow("then0");
}

// Hands the result to the first free data pin of each node that "then0" leads to. A pin
// is taken when inputs or the result (under out) already name it.
void PassResultOn(NodeGraphExecutor& executor, std::int32_t nodeId, const VariantMap& inputs,
                  const std::string& out, const RuntimeValue& result) {
    for (std::size_t position : executor.LinksFrom(nodeId)) {
        const NodeLink& link = executor.Links()[position];
        if (link.fromPort != "then0") continue;
        const Node* target = executor.GetNodeById(link.toNodeId);
        if (!target) continue;
        for (const NodePort& pin : target->inputs) {
            if (pin.name == "exec" || pin.name == out || inputs.count(pin.name)) continue;
            bool fedByVariable = false;
            for (std::size_t in : executor.LinksTo(target->id)) {
                const NodeLink& feed = executor.Links()[in];
                const Node* source = executor.GetNodeById(feed.fromNodeId);
                if (feed.toPort == pin.name && source && source->type == Variable) fedByVariable = true;
            }
            if (fedByVariable) continue;
            executor.runtimeValues[pin.name] = result;
            break;
        }
    }
}

// Calls the function the node names, when one is registered, and stores its result.
void CallFunction(NodeGraphExecutor& executor, const Node& node, const VariantMap& inputs) {
    const std::string* func = node.FindProperty("func");
    if (!func) return;
    const FunctionDescriptor* function = FindFunction(*func);
    if (!function || !function->invoker) return;
    const std::int32_t nodeId = node.id;
    const std::string nodeName = node.name;
    const std::string out = node.PropertyOr("output_var", "result");
    const bool returnsValue = !function->returnType.empty() && function->returnType != "void";
    std::vector<std::string> args;
    args.reserve(function->paramNames.size());
    for (const std::string& param : function->paramNames) {
        const auto it = inputs.find(param);
        args.push_back(it == inputs.end() ? "0" : VariantToText(it->second));
    }
    const VariantValue result = function->invoker(args);  // may add nodes: node is stale from here
    const RuntimeValue value = VariantToRuntimeValue(result);
    executor.runtimeValues[JoinedKey("result_", nodeName).Text()] = value;
    if (!returnsValue) return;
    executor.runtimeValues[out] = value;
    if (Node* again = executor.GetNodeById(nodeId))
        orv::nodegraph::SetPropertyText(*again, "output_type_result", VariantTypeName(result));
    PassResultOn(executor, nodeId, inputs, out, value);
}

Next RunExpressions(NodeGraphExecutor& executor, const Node& node, const VariantMap& inputs) {
    static const std::string kPrefix = "output_expr_";
    for (auto it = node.properties.lower_bound(kPrefix);
         it != node.properties.end() && it->first.compare(0, kPrefix.size(), kPrefix) == 0; ++it) {
        if (it->second.empty()) continue;
        const std::string output = it->first.substr(kPrefix.size());
        const Expression expr = orv::nodegraph::SplitExpression(output, it->second);
        RuntimeValue value;
        if (!expr.op.empty()) {
            value = VariantToRuntimeValue(EvaluateExpression(expr, inputs));
        } else if (const auto found = inputs.find(expr.left); found != inputs.end()) {
            value = VariantToRuntimeValue(found->second);
        }
        executor.runtimeValues[output] = std::move(value);
    }
    return Follow(node.get_property("kind") == "execution" ? "then0" : "exec");
}

Next RunBehavior(NodeGraphExecutor& executor, Node& node, VisitedSet& visited) {
    const std::int32_t id = node.id;
    static const std::string kValuePin = "value";
    const std::string behavior = PropertyText(node, "behavior");
    VariantMap inputs = EvaluateNodeInputs({executor, node}, visited, executor.runtimeValues);
    if (!inputs.count(kValuePin)) {
        for (std::size_t position : executor.LinksTo(id)) {
            const NodeLink& link = executor.Links()[position];
            if (link.toPort != "value") continue;
            const Node* source = executor.GetNodeById(link.fromNodeId);
            if (!source) continue;
            const auto it = executor.runtimeValues.find(source->name);
            if (it != executor.runtimeValues.end()) inputs[kValuePin] = RuntimeValueToVariant(it->second);
        }
    }
    if (behavior == "variable_set") return RunVariableSet(executor, node, inputs, visited);
    if (behavior != "call_func") return RunExpressions(executor, node, inputs);
    CallFunction(executor, node, inputs);
    const Node* after = executor.GetNodeById(id);
    if (!after) return kStop;
    if (PropertyText(*after, "kind") != "variable") return Follow("then0");
    if (std::optional<RuntimeValue> value = RegisteredValue(PropertyText(*after, "varName")))
        executor.runtimeValues["value"] = std::move(*value);
    return kStop;
}

// One node's own work; kept out of line so its locals are gone before Run recurses.
[[gnu::noinline]] Next Handle(NodeGraphExecutor& executor, Node& node, VisitedSet& visited) {
    switch (node.type) {
        case KeyPress:
        case MouseClick:
            return RunEvent(executor, node);
        case DelayInterp:
            return RunDelayInterp(executor, node, visited);
        case Timer:
            return RunTimer(executor, node, visited);
        case Condition:
            return RunCondition(executor, node, visited);
        case MoveTo:
            return RunMoveTo(executor, node, visited);
        case Variable:
            return RunVariable(executor, node);
        case Behavior:
            return RunBehavior(executor, node, visited);
        default:  // Tick, Entry and the reserved numbers
            return Follow("exec");
    }
}

void Run(NodeGraphExecutor& executor, std::int32_t nodeId, VisitedSet& visited) {
    orv::nodegraph::RecursionGuard guard;
    Node* node = executor.GetNodeById(nodeId);
    if (!node) return;
    if (node->type != Behavior && !visited.insert(nodeId).second) return;
    const Next next = Handle(executor, *node, visited);  // node may be stale from here
    for (const char* pin : next.pins)
        if (pin) FollowExec(executor, nodeId, pin, visited);
}

}  // namespace

void ExecuteNode(NodeGraphExecutor& executor, std::int32_t nodeId, VisitedSet& visited) {
    try {
        Run(executor, nodeId, visited);
    } catch (const std::exception& e) {
        std::cerr << "[ExecuteNode] Run stopped at an error: " << e.what() << "\n";
    }
}
