// Graph execution (see graph_execution.h). A run walks the executor's compiled plan
// with an explicit work list, so a chain of any length costs no stack; each node's
// handler does its work and names the exec pins to follow. Nodes are held by position
// and found again after anything that may edit the graph: a registered function may
// run scripts that add nodes, and the plan is then compiled anew.
#include "orvEditor/graph_execution.h"

#include <iostream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "graph_internal.h"
#include "graph_plan.h"
#include "orvCore/number_text.h"
#include "orvCore/variable_registry.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/frame_time.h"
#include "orvEditor/function_registry.h"
#include "orvEditor/value_conversions.h"
#include "std_number_errors.h"

namespace {

using orv::nodegraph::ExecPin;
using orv::nodegraph::JoinedKey;
using orv::nodegraph::PropertyText;
using orv::nodegraph::SetRunState;
using orv::nodegraph::Stof;
using orv::nodegraph::WithStdNumberErrors;

// The exec pins to follow after a handler, in order: up to two, packed in one byte.
class Next {
public:
    // Leaves bits_ at 0, so Count() is 0: the branch ends at this node.
    constexpr Next() = default;
    constexpr explicit Next(ExecPin pin) : bits_(static_cast<std::uint8_t>(1 | pin << 2)) {}
    // The count takes bits 0-1, the first pin bits 2-3 and the second bits 4-5. With pins numbered
    // 1 and 2 the byte is 2 | 4 | 32 = 38; Count() reads 38 & 3 = 2, Pin(0) reads (38 >> 2) & 3 =
    // 1 and Pin(1) reads (38 >> 4) & 3 = 2. A pin number must stay below 4, or it spills into the
    // neighbouring bits.
    constexpr Next(ExecPin pin, ExecPin then) : bits_(static_cast<std::uint8_t>(2 | pin << 2 | then << 4)) {}
    int Count() const { return bits_ & 3; }
    ExecPin Pin(int i) const { return static_cast<ExecPin>((bits_ >> (2 + 2 * i)) & 3); }

private:
    std::uint8_t bits_ = 0;
};

constexpr Next kStop{};
constexpr Next Follow(ExecPin pin) {
    return Next(pin);
}
constexpr Next Follow(ExecPin pin, ExecPin then) {
    return Next(pin, then);
}
constexpr ExecPin kExec = orv::nodegraph::kExecOut;
constexpr ExecPin kThen0 = orv::nodegraph::kThen0Out;
constexpr ExecPin kThen = orv::nodegraph::kThenOut;

bool HasExecLinkIn(const NodeGraphExecutor& executor, std::int32_t nodeId) {
    for (std::size_t position : executor.LinksTo(nodeId))
        if (executor.Links()[position].toPort == "exec") return true;
    return false;
}

// One exec link from a visited node is enough. Only the source's id is compared; which pin the
// source was left by plays no part.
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

// The flag is looked up per node, so node 7 reads "triggered_7". An entry that is absent, not a
// Bool or false stops the branch, and the flag is left as it was.
Next RunEvent(NodeGraphExecutor& executor, const Node& node) {
    const auto it = executor.runtimeValues.find("triggered_" + std::to_string(node.id));
    const bool fired =
        it != executor.runtimeValues.end() && it->second.code == RuntimeValue::Bool && it->second.scalar.b;
    return fired ? Follow(kExec) : kStop;
}

// Only arms the node: the walk goes no further from here in this run. Being reached again while
// active sets elapsed back to 0.0, unlike RunMoveTo, which ignores a second activation.
Next RunDelayInterp(NodeGraphExecutor& executor, Node& node, const VisitedSet& visited) {
    if (!ReachedByExec(executor, node.id, visited)) return kStop;
    SetRunState(node, "elapsed", "0.0");
    SetRunState(node, "active", "true");
    return kStop;
}

Next RunTimer(NodeGraphExecutor& executor, Node& node, const VisitedSet& visited) {
    // The countdown comes before the activation test, so a running timer counts down however it
    // was entered and an exec link cannot restart it. With 0.05 left and frames of 0.02 it follows
    // "then" at 0.03 and 0.01, then turns inactive below zero without following anything.
    if (node.get_property("active") == "true") {
        const float remaining = Stof(node.get_property("remaining_time")) - GetFrameDeltaTime();
        if (remaining <= 0.0f) {
            SetRunState(node, "active", "false");
            return kStop;
        }
        SetRunState(node, "remaining_time", orv::FormatFixed(remaining));
        return Follow(kThen);
    }
    // Starting takes no time off: the first frame delta is subtracted the next time the node is
    // entered. Writing remaining_time here also replaces what the last countdown left, since
    // expiry changes only "active".
    if (ReachedByExec(executor, node.id, visited)) {
        SetRunState(node, "remaining_time", node.PropertyOr("duration", "1.0"));
        SetRunState(node, "active", "true");
    }
    return kStop;
}

Next RunCondition(NodeGraphExecutor& executor, Node& node, const VisitedSet& visited) {
    if (!ReachedByExec(executor, node.id, visited)) return kStop;
    // Evaluation takes its set by reference. Giving it a copy keeps whatever it adds out of the
    // walk's own set, where it would make Enter turn away nodes that have not run yet.
    VisitedSet copy = visited;
    const std::optional<VariantValue> condition = EvaluateInputPin({executor, node}, "condition", copy);
    // The exec pin is followed either way; a true condition only puts the then0 branch in front of
    // it. No value, or a value that is not a bool, counts as false.
    if (condition && condition->type == VariantValue::kBool && condition->flag) return Follow(kThen0, kExec);
    return Follow(kExec);
}

Next RunMoveTo(NodeGraphExecutor& executor, Node& node, const VisitedSet& visited) {
    if (!ReachedByExec(executor, node.id, visited) || node.get_property("active") == "true") return kStop;
    std::cout << "[MoveTo] Activation triggered for node " << node.id << ", resetting value.\n";
    // An empty set lets A be evaluated regardless of which nodes this run has already visited.
    VisitedSet fresh;
    const std::optional<VariantValue> a = EvaluateInputPin({executor, node}, "A", fresh);
    const float start = a ? ToFloat(*a) : 0.0f;
    SetRunState(node, "value", orv::FormatFixed(start));
    executor.runtimeValues["result_" + std::to_string(node.id)] = RuntimeValue::FromFloat(start);
    // Set last, so an exception while A is evaluated or converted leaves the node inactive and
    // able to be triggered again.
    SetRunState(node, "active", "true");
    return kStop;
}

// Each run puts the variable back to its initial text. Parsing comes before the writes, so a parse
// that throws changes nothing. The runtime value is keyed by node name, so variable nodes with the
// same name share one entry.
Next RunVariable(NodeGraphExecutor& executor, Node& node) {
    const std::string initial = node.PropertyOr("initial", "0");
    const std::string type = node.PropertyOr("type", "float");
    const VariantValue value = ParseTyped(initial, type);
    const std::string text = VariantToText(value);
    const char* typeName = VariantTypeName(value);
    executor.runtimeValues[node.name] = VariantToRuntimeValue(value);
    SetRunState(node, "value", text);
    SetRunState(node, "output_type_value", typeName);
    std::cout << "[ExecuteNode] Variable '" << node.name << "' := " << text << " (type: " << typeName
              << ")\n";
    return Follow(kExec);
}

// The registered variable's value as a runtime value, local registry first.
std::optional<RuntimeValue> RegisteredValue(const std::string& name) {
    const RegisteredVar* var = g_GraphVariables.GetLocalVariable(name);
    if (!var) {
        const VarRegistry& globals = GetVarRegistry();
        const auto it = globals.find(name);
        if (it != globals.end()) var = &it->second;
    }
    // A name in neither registry and an entry without a pointer give the same empty result, which
    // RunBehavior takes as nothing to publish.
    if (!var || !var->ptr) return std::nullopt;
    return VariantToRuntimeValue(VariantFromRegisteredValue(var->type, var->ptr));
}

Next RunVariableSet(NodeGraphExecutor& executor, Node& node, const VariantMap& inputs,
                    const VisitedSet& visited) {
    // Both tests end the branch; they are separate only so that the log can tell a setter with no
    // exec link from one whose exec sources have not been visited.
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
    // An evaluated "value" input wins over the node's own text. Only the node's text is parsed
    // with input_type_value; an input keeps the type it came with.
    if (const auto it = inputs.find("value"); it != inputs.end()) {
        value = it->second;
    } else {
        // "value" when it holds text, else "default_value".
        const std::string& own = node.get_property("value");
        const std::string& text = own.empty() ? node.get_property("default_value") : own;
        // With no text in either property nothing is written, and then0 is not followed.
        if (text.empty()) return kStop;
        const std::string type = node.PropertyOr("input_type_value", "float");
        value = ParseTyped(text, type);
    }
    // One text form serves both the graph's nodes and the registries, so they are all set from the
    // same characters.
    const std::string text = VariantToText(value);
    executor.runtimeValues[name] = VariantToRuntimeValue(value);
    for (Node& other : executor.Nodes()) {
        const std::string& kind = other.get_property("kind");
        // The factory's variable-get nodes say "variable"; older graphs "variable_get".
        if (other.name == name && (kind == "variable_get" || kind == "variable"))
            SetRunState(other, "value", text);
    }
    WithStdNumberErrors([&] {
        // A local variable hides a global one of the same name, the same order RegisteredValue
        // reads in. A name in neither registry lives on only in runtimeValues and the matching
        // nodes.
        if (g_GraphVariables.GetLocalVariable(name))
            g_GraphVariables.SetLocalFromString(name, text);
        else if (GetVarRegistry().count(name))
            SetRegisteredFromString(name, text);
    });
    return Follow(kThen0);
}

}  // namespace

namespace orv::nodegraph {

namespace {

// Hands the result to the first free data pin of each node that "then0" leads to. A pin
// is taken when inputs or the result (under out) already name it.
void PassResultOn(NodeGraphExecutor& executor, std::int32_t nodeId, const VariantMap& inputs,
                  const std::string& out, const RuntimeValue& result) {
    // Each target gets at most one pin, the first free one in its input order. With out "result"
    // and no inputs, a target with pins exec, result, speed gets the value under "speed".
    for (std::size_t position : executor.LinksFrom(nodeId)) {
        const NodeLink& link = executor.Links()[position];
        if (link.fromPort != "then0") continue;
        const Node* target = executor.GetNodeById(link.toNodeId);
        if (!target) continue;
        for (const NodePort& pin : target->inputs) {
            if (pin.name == "exec" || pin.name == out || inputs.count(pin.name)) continue;
            // A pin linked from a Variable node has its own source and is passed over; a link from
            // another type of node does not block it.
            bool fedByVariable = false;
            for (std::size_t in : executor.LinksTo(target->id)) {
                const NodeLink& feed = executor.Links()[in];
                const Node* source = executor.GetNodeById(feed.fromNodeId);
                if (feed.toPort == pin.name && source && source->type == Variable) fedByVariable = true;
            }
            if (fedByVariable) continue;
            // The key is the bare pin name, without a node id, so targets whose chosen pins share
            // a name also share this entry.
            executor.runtimeValues[pin.name] = result;
            break;
        }
    }
}

}  // namespace

// Takes the id and name instead of the node, because the called function may have moved or removed
// it. For node 12 with out "sum", a returned value goes under "sum" and "sum_12" as well as the
// key joined from "result_" and the node's name; a function that returns nothing writes only that
// last key.
void StoreCallResult(NodeGraphExecutor& executor, std::int32_t nodeId, const std::string& nodeName,
                     const std::string& out, bool returnsValue, const VariantMap& inputs,
                     const VariantValue& result) {
    const RuntimeValue value = VariantToRuntimeValue(result);
    executor.runtimeValues[JoinedKey("result_", nodeName).Text()] = value;
    if (!returnsValue) return;
    executor.runtimeValues[out] = value;
    executor.runtimeValues[out + "_" + std::to_string(nodeId)] = value;
    if (Node* again = executor.GetNodeById(nodeId))  // an edit when it changes: compiled calls rely on it
        orv::nodegraph::SetPropertyText(*again, "output_type_result", VariantTypeName(result));
    PassResultOn(executor, nodeId, inputs, out, value);
}

}  // namespace orv::nodegraph

namespace {

// Calls the function the node names, when one is registered, and stores its result.
void CallFunction(NodeGraphExecutor& executor, const Node& node, const VariantMap& inputs) {
    const std::string* func = node.FindProperty("func");
    if (!func) return;
    const FunctionDescriptor* function = FindCallableFunction(*func);
    if (!function) return;
    // Everything needed after the call is copied out now, since both node and the text func points
    // to belong to a graph the invoker may change.
    const std::int32_t nodeId = node.id;
    const std::string nodeName = node.name;
    const std::string out = node.PropertyOr("output_var", "result");
    const bool returnsValue = !function->returnType.empty() && function->returnType != "void";
    // Arguments follow the order of paramNames, not of the inputs. For parameters a and b with
    // only b supplied, the list is "0" followed by b's text, so later arguments keep their places.
    std::vector<std::string> args;
    args.reserve(function->paramNames.size());
    for (const std::string& param : function->paramNames) {
        const auto it = inputs.find(param);
        args.push_back(it == inputs.end() ? "0" : VariantToText(it->second));
    }
    const VariantValue result = function->invoker(args);  // may add nodes: node is stale from here
    orv::nodegraph::StoreCallResult(executor, nodeId, nodeName, out, returnsValue, inputs, result);
}

Next RunExpressions(NodeGraphExecutor& executor, const Node& node, const VariantMap& inputs) {
    static const std::string kPrefix = "output_expr_";
    // Properties are ordered by key, so the matching ones sit together: lower_bound finds the
    // first and the loop ends at the first key without the prefix. The key "output_expr_sum"
    // writes the output "sum". Expressions read only inputs, so one output never sees another
    // computed in the same loop.
    for (auto it = node.properties.lower_bound(kPrefix);
         it != node.properties.end() && it->first.compare(0, kPrefix.size(), kPrefix) == 0; ++it) {
        if (it->second.empty()) continue;
        const std::string output = it->first.substr(kPrefix.size());
        const Expression expr = orv::nodegraph::SplitExpression(output, it->second);
        // Stays default-made when the text has no operator and names no input; it is still stored
        // and replaces the output's earlier value.
        RuntimeValue value;
        if (!expr.op.empty()) {
            value = VariantToRuntimeValue(EvaluateExpression(expr, inputs));
        } else if (const auto found = inputs.find(expr.left); found != inputs.end()) {
            value = VariantToRuntimeValue(found->second);
        }
        executor.runtimeValues[output] = std::move(value);
    }
    return Follow(node.get_property("kind") == "execution" ? kThen0 : kExec);
}

Next RunBehavior(NodeGraphExecutor& executor, Node& node, VisitedSet& visited) {
    // Copied because node must not be used after CallFunction; the id is what finds it again.
    const std::int32_t id = node.id;
    static const std::string kValuePin = "value";
    const std::string behavior = PropertyText(node, "behavior");
    VariantMap inputs = EvaluateNodeInputs({executor, node}, visited, executor.runtimeValues);
    // Fallback for a "value" pin that evaluation left empty: take the runtime value stored under
    // the linked node's name. The loop does not stop at a match, so with several links the last
    // one that has a value wins.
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
    // Returns without storing anything when the function cannot be found, and the steps below go
    // on as after a call, so then0 is still followed for nodes of other kinds than "variable".
    CallFunction(executor, node, inputs);
    const Node* after = executor.GetNodeById(id);
    if (!after) return kStop;
    if (PropertyText(*after, "kind") != "variable") return Follow(kThen0);
    if (std::optional<RuntimeValue> value = RegisteredValue(PropertyText(*after, "varName")))
        executor.runtimeValues["value"] = std::move(*value);
    return kStop;
}

// One node's own work.
Next Handle(NodeGraphExecutor& executor, Node& node, VisitedSet& visited) {
    // ReadNode casts the type from a plain number in the file, so the default branch can also meet
    // values that match no named type.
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
            return Follow(kExec);
    }
}

// One node whose exec pins are still being followed.
struct Frame {
    Frame(std::uint32_t at, std::int32_t nodeId, Next pins) : position(at), id(nodeId), next(pins) {}
    std::uint32_t position;  // in the node list
    // What identifies the node across an edit; Refresh corrects position whenever the two no
    // longer agree.
    std::int32_t id;
    std::uint32_t link = 0;  // index into the plan's targets of the current pin
    Next next;
    std::uint8_t pin = 0;  // index into next
};

// The buffers of one run, reused by later runs; a run started inside a function call
// takes buffers of its own. Frame thread only.
struct RunBuffers {
    std::vector<Frame> frames;
    std::vector<std::uint32_t> behaviorRuns;  // by node position
};
// Works as a stack: each Walk takes the last entry or starts with empty buffers, and its
// destructor puts them back. It therefore holds about as many entries as runs have ever been
// nested.
std::vector<RunBuffers> spareBuffers;

// Walks depth first: everything behind one target is finished before the next target of the same
// pin, and the first pin before the second. Enter hands back a lone successor directly, and only
// nodes with more to follow leave a Frame on the work list. The caller's visited set is not
// cleared, so nodes already in it, other than Behavior nodes, are not run again.
class Walk {
public:
    Walk(NodeGraphExecutor& executor, VisitedSet& visited)
        : executor_(executor), visited_(visited), plan_(orv::nodegraph::CurrentPlan(executor)) {
        if (!spareBuffers.empty()) {
            buffers_ = std::move(spareBuffers.back());
            spareBuffers.pop_back();
        }
        // A run ended by an exception returns its buffers with frames still in them, so they are
        // emptied here. The counters restart too, which makes the Behavior limit count per run.
        buffers_.frames.clear();
        buffers_.behaviorRuns.assign(executor.Nodes().size(), 0);
        visited.reserve(executor.Nodes().size());
    }
    ~Walk() { spareBuffers.push_back(std::move(buffers_)); }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

    void Run(std::int32_t nodeId) {
        // An unknown id does nothing; when several nodes share the id, the first in the list is
        // run.
        const NodeGraphExecutor::Positions& at = executor_.NodesWithId(nodeId);
        if (at.empty()) return;
        EnterChain(at.front());
        std::vector<Frame>& frames = buffers_.frames;
        while (!frames.empty()) {
            Frame& top = frames.back();
            if (top.pin >= top.next.Count()) {
                frames.pop_back();
                continue;
            }
            // A step holds offsets into the plan's shared target list, and a pin's targets lie
            // between its own offset and the next one. Offsets 4 and 6 mean targets[4] and
            // targets[5]; equal offsets mean the pin leads nowhere. The range is read afresh on
            // each turn because EnterChain may have replaced the plan.
            const std::uint32_t* range = plan_->steps[top.position].targets + top.next.Pin(top.pin);
            if (top.link >= range[1] - range[0]) {
                ++top.pin;
                top.link = 0;
                continue;
            }
            // The index moves on before the target runs, so the frame already points at the next
            // target when control returns to it.
            const std::uint32_t target = plan_->targets[range[0] + top.link++];
            // A frame with nothing after this target goes first, so chains keep no frame.
            if (top.link == range[1] - range[0] && top.pin + 1 == top.next.Count()) frames.pop_back();
            EnterChain(target);  // may push: top is stale from here
        }
    }

private:
    static constexpr std::uint32_t kNoNode = UINT32_MAX;

    // Runs the node and, while each leads to exactly one node, the nodes after it.
    void EnterChain(std::uint32_t position) {
        while (position != kNoNode) position = Enter(position);
    }

    // Runs one node; the one node it leads to, or kNoNode after pushing a frame for its
    // successors (or when it has none).
    std::uint32_t Enter(std::uint32_t position) {
        const orv::nodegraph::PlanStep& step = plan_->steps[position];
        const std::int32_t id = step.id;
        // Entering a node once per visited set is also what ends a loop of links. Behavior nodes
        // may be entered repeatedly, so the counter bounds them instead: with a limit of 3 the
        // fourth entry throws, which ends the whole run.
        if (step.type != Behavior) {
            if (!visited_.insert(id).second) return kNoNode;
        } else if (++buffers_.behaviorRuns[position] > plan_->maxBehaviorRuns) {
            throw std::runtime_error("node " + std::to_string(id) + " ran more than " +
                                     std::to_string(plan_->maxBehaviorRuns) + " times in one run");
        }
        using orv::nodegraph::CallRun;
        // NotRun covers both a step without a compiled call and a compiled call that declined;
        // either way Handle does the work. A compiled call that ran leads to then0.
        const CallRun call = step.call == orv::nodegraph::kNoCall
                                 ? CallRun::NotRun
                                 : orv::nodegraph::RunCompiledCall(executor_, *plan_, position, visited_);
        const Next next = call != CallRun::NotRun ? Follow(kThen0)
                                                  : Handle(executor_, executor_.Nodes()[position], visited_);
        // A compiled call that ran has checked the plan after its function returned.
        const bool edited =
            call == CallRun::RanAndEdited || (call == CallRun::NotRun && !plan_->IsCurrentFor(executor_));
        // Even with nothing to follow, the plan must be renewed after an edit, because frames
        // lower in the list still hold old positions.
        if (next.Count() == 0) {
            if (edited) Refresh();
            return kNoNode;
        }
        const std::uint32_t* range = step.targets + next.Pin(0);
        // This shortcut lets a long chain run without growing the work list. It is barred after an
        // edit, since the target is a position from the old plan and may now belong to another
        // node.
        if (!edited && next.Count() == 1 && range[1] - range[0] == 1) return plan_->targets[range[0]];
        // Pushed before Refresh so that this node's own position is corrected along with the
        // others. step and range point into the old plan and must not be used once Refresh has
        // replaced it.
        buffers_.frames.emplace_back(position, id, next);
        if (edited) Refresh();
        return kNoNode;
    }

    // After an edit during the run: a new plan, and every frame's node found again.
    void Refresh() {
        plan_ = orv::nodegraph::CurrentPlan(executor_);
        const std::span<const Node> nodes = executor_.Nodes();
        // resize keeps the counts so far, so an edit does not restart the limit; added positions
        // begin at 0.
        buffers_.behaviorRuns.resize(nodes.size(), 0);
        for (Frame& frame : buffers_.frames) {
            if (frame.position < nodes.size() && nodes[frame.position].id == frame.id) continue;
            const NodeGraphExecutor::Positions& at = executor_.NodesWithId(frame.id);
            if (at.empty())
                frame.pin = static_cast<std::uint8_t>(frame.next.Count());  // gone: nothing more to follow
            else
                frame.position = static_cast<std::uint32_t>(at.front());
        }
    }

    NodeGraphExecutor& executor_;
    VisitedSet& visited_;
    // Shared ownership keeps the plan alive while its steps are in use, even if a nested run makes
    // the executor take up a new one.
    std::shared_ptr<orv::nodegraph::ExecutionPlan> plan_;
    RunBuffers buffers_;
};

}  // namespace

// A standard exception is logged and goes no further, so the caller is not told that the run was
// cut short. What the nodes did before it, and the ids added to visited, stay.
void ExecuteNode(NodeGraphExecutor& executor, std::int32_t nodeId, VisitedSet& visited) {
    try {
        // Declared inside the try, so an exception from the guard is reported like one from a
        // node, and before walk, so it outlives the walk it covers.
        orv::nodegraph::RecursionGuard guard;  // runs nest through functions that run scripts
        Walk walk(executor, visited);
        walk.Run(nodeId);
    } catch (const std::exception& e) {
        std::cerr << "[ExecuteNode] Run stopped at an error: " << e.what() << "\n";
    }
}
