// A graph compiled for execution: per node its exec successors by list position and,
// for function-call nodes whose inputs have simple sources, a call that reads and writes
// runtime values through cached entries and passes values rather than texts. A plan
// holds while no graph was edited, no runtime value was erased and no function was
// registered since it was made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orvCore/variant_value.h"
#include "orvEditor/node_evaluation.h"
#include "orvEditor/node_graph.h"

struct FunctionDescriptor;

namespace orv::nodegraph {

// The exec output pins a node may follow.
enum ExecPin : std::uint8_t { kExecOut, kThen0Out, kThenOut, kExecPinCount };

// A runtime value written in place once it exists.
struct WriteSlot {
    RuntimeValue* value = nullptr;
    std::string key;
};

// How a pin's declared type reads a number: whole numbers skip the text.
enum class PinNumber : std::uint8_t { Int, Float, Other };

// One input pin of a compiled call, feeding one parameter: what a run reads, kept small
// so a long chain's pins stay in cache. Its texts are the PinText of the same index.
struct CompiledPin {
    const RuntimeValue* found[3] = {};     // the sources' entries once they exist; the first wins
    std::uint64_t checkedAt = UINT64_MAX;  // when the absent ones were last looked up
    std::uint32_t param = 0;               // index of the parameter it feeds
    std::uint8_t sourceCount = 0;          // linked: the source's entries; unlinked: its name's
    PinNumber number = PinNumber::Other;
    bool linked = false;
    bool present = false;         // whether this run found a value
    bool numberConstant = false;  // unlinked: the constant is the number below
    float constantNumber = 0.0f;
};

struct PinText {
    std::string keys[3];                   // runtime value names of found
    std::string type;                      // the pin's declared type
    std::optional<VariantValue> constant;  // unlinked: the node's constant, parsed once
};

struct CompiledCall {
    const FunctionDescriptor* function = nullptr;
    RuntimeValue* result = nullptr;   // "result_" + node name, once written
    RuntimeValue* output = nullptr;   // out
    RuntimeValue* perNode = nullptr;  // out + "_" + id, which data links read first
    std::int32_t typeWritten = -1;    // the kind whose name this call last wrote to "output_type_result"
    std::uint32_t pinBegin = 0, pinEnd = 0;        // its pins in the plan
    std::uint32_t passOnBegin = 0, passOnEnd = 0;  // the free pins of the nodes "then0" leads to
    bool returnsValue = false;
    std::vector<VariantValue> args;  // one per parameter; "0" where nothing feeds it
};

struct CallText {
    std::string nodeName;
    std::string out;  // "output_var", else "result"
    std::string resultKey, perNodeKey;
};

inline constexpr std::uint32_t kNoCall = UINT32_MAX;

struct PlanStep {
    std::int32_t id = 0;
    NodeType type = KeyPress;
    std::uint32_t call = kNoCall;                   // index into the plan's calls
    std::uint32_t targets[kExecPinCount + 1] = {};  // pin p's link targets: [targets[p], targets[p + 1])
};

struct ExecutionPlan {
    const NodeGraphExecutor* owner = nullptr;
    std::uint64_t edits = 0;
    std::uint64_t erasures = 0;
    std::size_t functions = 0;
    std::uint64_t maxBehaviorRuns = 0;   // runs of one Behavior node within one run
    std::vector<PlanStep> steps;         // by node position
    std::vector<std::uint32_t> targets;  // node positions, in link order per step and pin
    std::vector<CompiledCall> calls;
    std::vector<CallText> callTexts;  // by call
    std::vector<CompiledPin> pins;
    std::vector<PinText> pinTexts;  // by pin
    std::vector<WriteSlot> passOn;

    // Whether nothing was edited or erased since; functions are checked once per run.
    bool IsCurrentFor(const NodeGraphExecutor& executor) const {
        return owner == &executor && edits == GraphEditCount() &&
               erasures == executor.runtimeValues.Erasures();
    }
    bool IsCurrentForRun(const NodeGraphExecutor& executor) const;
};

// The executor's plan, compiled anew when it is missing or stale.
std::shared_ptr<ExecutionPlan> CurrentPlan(NodeGraphExecutor& executor);

enum class CallRun { NotRun, Ran, RanAndEdited };

// Runs the node at position through its compiled call when the node is not yet visited
// and every input has its value now; NotRun, with nothing changed, leaves the node to
// the general handler. RanAndEdited: the function edited a graph, so the plan is stale.
CallRun RunCompiledCall(NodeGraphExecutor& executor, ExecutionPlan& plan, std::size_t position,
                        VisitedSet& visited);

// After a call_func node's function returned: the result under "result_" + name and,
// for a function with a result, under out and out + "_" + id, the node's result type,
// and the result handed to the free pins of the nodes "then0" leads to.
void StoreCallResult(NodeGraphExecutor& executor, std::int32_t nodeId, const std::string& nodeName,
                     const std::string& out, bool returnsValue, const VariantMap& inputs,
                     const VariantValue& result);

}  // namespace orv::nodegraph
