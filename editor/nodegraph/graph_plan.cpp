// Compiling a graph for execution and running its compiled calls (see graph_plan.h).
// A call is compiled only where running it from cached entries does exactly what the
// general evaluation would: anything with side effects or rare sources (variant pins,
// expressions, variable values, pins that feed no parameter) stays with the general
// handler, and so does any run where a compiled input finds none of its sources.
#include "graph_plan.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <span>
#include <string_view>

#include "graph_internal.h"
#include "orvCore/settings_values.h"
#include "orvEditor/function_registry.h"
#include "orvEditor/value_conversions.h"

namespace orv::nodegraph {

bool ExecutionPlan::IsCurrentForRun(const NodeGraphExecutor& executor) const {
    return IsCurrentFor(executor) && functions == GetFunctionRegistry().size();
}

namespace {

const VariantValue kMissingArg = VariantValue::FromString("0");

std::optional<ExecPin> ExecPinNamed(std::string_view name) {
    if (name == "exec") return kExecOut;
    if (name == "then0") return kThen0Out;
    if (name == "then") return kThenOut;
    return std::nullopt;
}

bool IsVariableLike(const Node& node) {
    const std::string& kind = PropertyText(node, "kind");
    return node.type == Variable || kind == "variable" || kind == "variable_get";
}

// The links into the node's pin, in list order.
std::vector<const NodeLink*> LinksInto(const NodeGraphExecutor& executor, std::int32_t id,
                                       const std::string& pin) {
    std::vector<const NodeLink*> found;
    for (std::size_t position : executor.LinksTo(id))
        if (executor.Links()[position].toPort == pin) found.push_back(&executor.Links()[position]);
    return found;
}

// Whether evaluating the "exec" pin can neither be seen (no parameter reads it) nor do
// anything (rewrite a type, evaluate an expression, fail on a source's "value").
bool ExecPinUnseen(const NodeGraphExecutor& executor, const Node& node, const FunctionDescriptor& function) {
    const auto& params = function.paramNames;
    if (std::find(params.begin(), params.end(), "exec") != params.end()) return false;
    if (TypeOfInput(node, "exec") == "variant") return false;
    const std::vector<const NodeLink*> links = LinksInto(executor, node.id, "exec");
    for (std::size_t i = 0; i < links.size(); ++i) {
        const Node* source = executor.GetNodeById(links[i]->fromNodeId);
        if (!source) continue;
        if (IsVariableLike(*source)) return false;
        const OutputSource kind = SourceOfOutput(*source, links[i]->fromPort);
        if (i == 0 && (kind == OutputSource::VariableValue || kind == OutputSource::Expression)) return false;
        if (!source->FindProperty("value")) continue;
        const std::string* type = source->FindProperty(JoinedKey("output_type_", links[i]->fromPort));
        if (!type) type = source->FindProperty("type");
        const std::string lowered = LowerAscii(type ? *type : "string");
        if (lowered == "int" || lowered == "float" || lowered == "vec3" || lowered == "vec2") return false;
    }
    return true;
}

// The source entries of a linked pin, or false when its first link is not simple.
bool CompileLinked(const NodeGraphExecutor& executor, const NodeLink& link, CompiledPin& pin, PinText& text) {
    const Node* source = executor.GetNodeById(link.fromNodeId);
    if (!source) return false;
    const std::string id = std::to_string(source->id);
    switch (SourceOfOutput(*source, link.fromPort)) {
        case OutputSource::TriggerFlag:
            text.keys[0] = "triggered_" + id;
            pin.sourceCount = 1;
            return true;
        case OutputSource::Stored:
            text.keys[0] = link.fromPort + "_" + id;
            text.keys[1] = "result_" + source->name;
            text.keys[2] = link.fromPort;
            pin.sourceCount = 3;
            return true;
        default:
            return false;
    }
}

// An unlinked pin: its constant ("input_prop_" names the property, else "value").
bool CompileConstant(const Node& node, const std::string& name, CompiledPin& pin, PinText& text) {
    text.keys[0] = name;
    pin.sourceCount = 1;
    const std::string* named = node.FindProperty(JoinedKey("input_prop_", name));
    if (named && *named == "output_type_result") return false;  // run state, not a constant
    const std::string* constant = named ? node.FindProperty(*named) : nullptr;
    if (!constant) constant = node.FindProperty("value");
    if (!constant) return true;
    text.constant = ParsePinValue(*constant, text.type);
    pin.numberConstant = text.constant->type == VariantValue::kNumber;
    pin.constantNumber = text.constant->number;
    return true;
}

PinNumber NumberRead(const std::string& type) {
    if (type == "int") return PinNumber::Int;
    if (type == "float" || type == "number") return PinNumber::Float;
    return PinNumber::Other;
}

bool CompilePins(const NodeGraphExecutor& executor, const Node& node, const FunctionDescriptor& function,
                 std::vector<CompiledPin>& pins, std::vector<PinText>& texts) {
    const auto& params = function.paramNames;
    for (std::size_t i = 0; i < params.size(); ++i)
        if (std::find(params.begin(), params.begin() + static_cast<std::ptrdiff_t>(i), params[i]) !=
            params.begin() + static_cast<std::ptrdiff_t>(i))
            return false;
    const bool skipExec = ExecPinUnseen(executor, node, function);
    bool hasValuePin = false;
    for (std::size_t i = 0; i < node.inputs.size(); ++i) {
        const std::string& name = node.inputs[i].name;
        for (std::size_t j = 0; j < i; ++j)
            if (node.inputs[j].name == name) return false;
        hasValuePin = hasValuePin || name == "value";
        if (name == "exec" && skipExec) continue;
        const auto param = std::find(params.begin(), params.end(), name);
        if (param == params.end()) return false;
        CompiledPin pin;
        PinText text;
        text.type = TypeOfInput(node, name);
        if (text.type == "variant") return false;
        pin.number = NumberRead(text.type);
        pin.param = static_cast<std::uint32_t>(param - params.begin());
        const std::vector<const NodeLink*> links = LinksInto(executor, node.id, name);
        pin.linked = !links.empty();
        if (pin.linked ? !CompileLinked(executor, *links.front(), pin, text)
                       : !CompileConstant(node, name, pin, text))
            return false;
        pins.push_back(pin);
        texts.push_back(std::move(text));
    }
    // Links into "value" with no such pin fill "value" from their sources' names.
    return hasValuePin || LinksInto(executor, node.id, "value").empty();
}

// Whether a pin of that name certainly holds a value in the call's inputs; nothing when
// that depends on the run (an unlinked pin without a constant).
std::optional<bool> InputsHold(const FunctionDescriptor& function, std::span<const CompiledPin> pins,
                               std::span<const PinText> texts, const std::string& name) {
    for (std::size_t i = 0; i < pins.size(); ++i) {
        if (function.paramNames[pins[i].param] != name) continue;
        if (pins[i].linked || texts[i].constant) return true;
        return std::nullopt;
    }
    return false;
}

bool FedByVariable(const NodeGraphExecutor& executor, const Node& target, const std::string& pin) {
    for (std::size_t in : executor.LinksTo(target.id)) {
        const NodeLink& feed = executor.Links()[in];
        const Node* source = executor.GetNodeById(feed.fromNodeId);
        if (feed.toPort == pin && source && source->type == Variable) return true;
    }
    return false;
}

// The pins that take the result when the call is done, as StoreCallResult picks them.
bool CompilePassOn(const NodeGraphExecutor& executor, const Node& node, const FunctionDescriptor& function,
                   const std::string& out, std::span<const CompiledPin> pins, std::span<const PinText> texts,
                   std::vector<WriteSlot>& passOn) {
    for (std::size_t position : executor.LinksFrom(node.id)) {
        const NodeLink& link = executor.Links()[position];
        if (link.fromPort != "then0") continue;
        const Node* target = executor.GetNodeById(link.toNodeId);
        if (!target) continue;
        for (const NodePort& pin : target->inputs) {
            if (pin.name == "exec" || pin.name == out) continue;
            const std::optional<bool> held = InputsHold(function, pins, texts, pin.name);
            if (!held) return false;
            if (*held || FedByVariable(executor, *target, pin.name)) continue;
            passOn.push_back({nullptr, pin.name});
            break;
        }
    }
    return true;
}

// Appends the node's compiled call and its pins to the plan; false, with the plan as it
// was, when the node stays with the general handler.
bool CompileCall(const NodeGraphExecutor& executor, const Node& node, ExecutionPlan& plan) {
    if (node.type != Behavior || PropertyText(node, "behavior") != "call_func") return false;
    if (IsVariableLike(node)) return false;
    const std::string* func = node.FindProperty("func");
    const FunctionDescriptor* function = func ? FindCallableFunction(*func) : nullptr;
    if (!function || !function->valueInvoker) return false;
    CallText text{node.name, node.PropertyOr("output_var", "result"), "result_" + node.name, {}};
    text.perNodeKey = text.out + "_" + std::to_string(node.id);
    CompiledCall call;
    call.function = function;
    call.returnsValue = !function->returnType.empty() && function->returnType != "void";
    std::vector<CompiledPin> pins;
    std::vector<PinText> pinTexts;
    std::vector<WriteSlot> passOn;
    if (!CompilePins(executor, node, *function, pins, pinTexts)) return false;
    if (call.returnsValue && !CompilePassOn(executor, node, *function, text.out, pins, pinTexts, passOn))
        return false;
    call.args.assign(function->paramNames.size(), kMissingArg);
    call.pinBegin = static_cast<std::uint32_t>(plan.pins.size());
    call.pinEnd = static_cast<std::uint32_t>(call.pinBegin + pins.size());
    call.passOnBegin = static_cast<std::uint32_t>(plan.passOn.size());
    call.passOnEnd = static_cast<std::uint32_t>(call.passOnBegin + passOn.size());
    plan.pins.insert(plan.pins.end(), pins.begin(), pins.end());
    std::move(pinTexts.begin(), pinTexts.end(), std::back_inserter(plan.pinTexts));
    std::move(passOn.begin(), passOn.end(), std::back_inserter(plan.passOn));
    plan.calls.push_back(std::move(call));
    plan.callTexts.push_back(std::move(text));
    return true;
}

std::uint64_t MaxBehaviorRuns() {
    constexpr std::uint64_t kDefault = 10000;
    return orv::PositiveSetting("graph_max_behavior_runs", std::numeric_limits<std::uint32_t>::max())
        .value_or(kDefault);
}

std::shared_ptr<ExecutionPlan> Compile(NodeGraphExecutor& executor) {
    auto plan = std::make_shared<ExecutionPlan>();
    plan->owner = &executor;
    plan->edits = GraphEditCount();
    plan->erasures = executor.runtimeValues.Erasures();
    plan->functions = GetFunctionRegistry().size();
    plan->maxBehaviorRuns = MaxBehaviorRuns();
    const std::span<const Node> nodes = executor.Nodes();
    plan->steps.resize(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        PlanStep& step = plan->steps[i];
        step.id = nodes[i].id;
        step.type = nodes[i].type;
        for (std::uint8_t pin = 0; pin < kExecPinCount; ++pin) {
            step.targets[pin] = static_cast<std::uint32_t>(plan->targets.size());
            for (std::size_t position : executor.LinksFrom(step.id)) {
                const NodeLink& link = executor.Links()[position];
                const NodeGraphExecutor::Positions& target = executor.NodesWithId(link.toNodeId);
                const std::optional<ExecPin> named = ExecPinNamed(link.fromPort);
                if (named && *named == pin && !target.empty())
                    plan->targets.push_back(static_cast<std::uint32_t>(target.front()));
            }
        }
        step.targets[kExecPinCount] = static_cast<std::uint32_t>(plan->targets.size());
        if (CompileCall(executor, nodes[i], *plan))
            step.call = static_cast<std::uint32_t>(plan->calls.size() - 1);
    }
    return plan;
}

// v = VariantValue::FromNumber(x) without a temporary.
void SetNumber(VariantValue& v, float x) {
    if (v.type == VariantValue::kNumber && v.text.empty()) {  // numbers keep their other fields clear
        v.number = x;
        return;
    }
    v.type = VariantValue::kNumber;
    v.number = x;
    v.flag = false;
    v.text.clear();
    v.vec3 = Vec3{0.0f, 0.0f, 0.0f};
    v.vec2 = Vec2{0.0f, 0.0f};
}

// A found runtime value read by the pin's type into arg; a whole Int or Float under a
// number type reads as itself (as its text would), anything else through its text.
void ReadFound(VariantValue& arg, const RuntimeValue& found, const CompiledPin& pin, const PinText& text) {
    if (pin.number != PinNumber::Other) {
        if (found.code == RuntimeValue::Int) return SetNumber(arg, static_cast<float>(found.scalar.i));
        const float f = found.scalar.f;
        if (found.code == RuntimeValue::Float && f >= -2147483648.0f && f < 2147483648.0f) {
            const float whole = static_cast<float>(static_cast<std::int32_t>(f));  // -0 reads as 0 under "int"
            if (f == whole) return SetNumber(arg, pin.number == PinNumber::Int ? whole : f);
        }
    }
    arg = ParseFound(found, text.type);
}

// Looks up the pin's absent entries again when a name was added since it last did.
void Refind(const RuntimeValueMap& values, CompiledPin& pin, const PinText& text) {
    pin.checkedAt = values.Insertions();
    for (std::uint8_t i = 0; i < pin.sourceCount; ++i) {
        if (pin.found[i]) continue;
        const auto it = values.find(text.keys[i]);
        if (it != values.end()) pin.found[i] = &it->second;
    }
}

// This run's value of a compiled pin into its argument; false when no source has one.
bool ReadPin(const RuntimeValueMap& values, CompiledPin& pin, const PinText& text, VariantValue& arg) {
    if (pin.checkedAt != values.Insertions()) Refind(values, pin, text);
    pin.present = true;
    for (std::uint8_t i = 0; i < pin.sourceCount; ++i)
        if (const RuntimeValue* found = pin.found[i]) {
            ReadFound(arg, *found, pin, text);
            return true;
        }
    if (pin.linked) return false;
    if (pin.numberConstant) {
        SetNumber(arg, pin.constantNumber);
    } else if (text.constant) {
        arg = *text.constant;
    } else {
        arg = kMissingArg;
        pin.present = false;
    }
    return true;
}

// to = VariantToRuntimeValue(from) without a temporary.
void StoreVariant(RuntimeValue& to, const VariantValue& from) {
    if (from.type != VariantValue::kNumber || !to.text.empty()) {
        to = VariantToRuntimeValue(from);
        return;
    }
    to.code = RuntimeValue::Float;
    to.scalar.f = from.number;
    to.vec3 = Vec3{0.0f, 0.0f, 0.0f};
    to.vec2 = Vec2{0.0f, 0.0f};
}

// The entry, made when first written.
RuntimeValue& Entry(RuntimeValueMap& values, RuntimeValue*& cached, const std::string& key) {
    if (!cached) cached = &values[key];
    return *cached;
}

// The inputs as the general evaluation would have handed them over.
VariantMap InputsOf(const ExecutionPlan& plan, const CompiledCall& call) {
    VariantMap inputs;
    for (std::uint32_t i = call.pinBegin; i < call.pinEnd; ++i) {
        const CompiledPin& pin = plan.pins[i];
        if (pin.present) inputs[call.function->paramNames[pin.param]] = call.args[pin.param];
    }
    return inputs;
}

}  // namespace

std::shared_ptr<ExecutionPlan> CurrentPlan(NodeGraphExecutor& executor) {
    std::shared_ptr<ExecutionPlan>& cached = executor.CachedPlan();
    if (!cached || !cached->IsCurrentForRun(executor)) cached = Compile(executor);
    return cached;
}

CallRun RunCompiledCall(NodeGraphExecutor& executor, ExecutionPlan& plan, std::size_t position,
                        VisitedSet& visited) {
    const PlanStep& step = plan.steps[position];
    CompiledCall& call = plan.calls[step.call];
    RuntimeValueMap& values = executor.runtimeValues;
    CompiledPin* pins = plan.pins.data();
    const PinText* texts = plan.pinTexts.data();
    VariantValue* args = call.args.data();
    for (std::uint32_t i = call.pinBegin; i < call.pinEnd; ++i)
        if (!ReadPin(values, pins[i], texts[i], args[pins[i].param])) return CallRun::NotRun;
    if (!visited.insert(step.id).second) return CallRun::NotRun;  // evaluation would find no inputs
    const VariantValue result = call.function->valueInvoker(call.args);
    const CallText& text = plan.callTexts[step.call];
    if (!plan.IsCurrentFor(executor)) {  // the function changed the graph: no cached entry holds
        StoreCallResult(executor, step.id, text.nodeName, text.out, call.returnsValue, InputsOf(plan, call),
                        result);
        return CallRun::RanAndEdited;
    }
    // Each entry is written from the result, not copied from another just written: a
    // read of fresh stores would wait for them.
    StoreVariant(Entry(values, call.result, text.resultKey), result);
    if (!call.returnsValue) return CallRun::Ran;
    StoreVariant(Entry(values, call.output, text.out), result);
    StoreVariant(Entry(values, call.perNode, text.perNodeKey), result);
    // The property holds the last type written here: any other write to it is an edit.
    if (result.type != call.typeWritten) {
        SetRunState(executor.Nodes()[position], "output_type_result", VariantTypeName(result));
        call.typeWritten = result.type;
    }
    for (std::uint32_t i = call.passOnBegin; i < call.passOnEnd; ++i)
        StoreVariant(Entry(values, plan.passOn[i].value, plan.passOn[i].key), result);
    return CallRun::Ran;
}

}  // namespace orv::nodegraph
