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

// A runtime value looked up once: found, or known absent until a name is added.
struct ReadSlot {
    std::string key;
    const RuntimeValue* value = nullptr;
    std::uint64_t checkedAt = UINT64_MAX;

    const RuntimeValue* Find(const RuntimeValueMap& values);
};

// A runtime value written in place once it exists.
struct WriteSlot {
    std::string key;
    RuntimeValue* value = nullptr;

    void Store(RuntimeValueMap& values, const RuntimeValue& v);
};

// One input pin of a compiled call, feeding one parameter.
struct CompiledPin {
    std::string type;   // the pin's declared type
    std::size_t param;  // index of the parameter it feeds
    bool linked = false;
    ReadSlot byName;                        // unlinked: a runtime value named after the pin wins
    std::optional<VariantValue> constant;   // unlinked: the node's constant, parsed once
    std::vector<ReadSlot> sources;          // linked: the first that exists gives the value
    bool present = false;                   // whether this run found a value
};

struct CompiledCall {
    const FunctionDescriptor* function = nullptr;
    std::string nodeName;
    std::string out;  // "output_var", else "result"
    bool returnsValue = false;
    std::vector<CompiledPin> pins;
    std::vector<VariantValue> args;  // one per parameter; "0" where nothing feeds it
    WriteSlot result;                // "result_" + node name
    WriteSlot output;                // out
    WriteSlot perNode;               // out + "_" + id, which data links read first
    std::vector<WriteSlot> passOn;   // the free pins of the nodes "then0" leads to
    std::string* typeProperty = nullptr;  // the node's "output_type_result" once written
};

struct PlanStep {
    std::vector<std::uint32_t> next[kExecPinCount];  // link targets by node position, in link order
    std::unique_ptr<CompiledCall> call;
};

struct ExecutionPlan {
    const NodeGraphExecutor* owner = nullptr;
    std::uint64_t edits = 0;
    std::uint64_t erasures = 0;
    std::size_t functions = 0;
    std::vector<PlanStep> steps;  // by node position

    bool IsCurrentFor(const NodeGraphExecutor& executor) const;
};

// The executor's plan, compiled anew when it is missing or stale.
std::shared_ptr<ExecutionPlan> CurrentPlan(NodeGraphExecutor& executor);

// Runs the node at position through its compiled call when the node is not yet visited
// and every input has its value now; false, with nothing changed, leaves the node to
// the general handler.
bool RunCompiledCall(NodeGraphExecutor& executor, const ExecutionPlan& plan, std::size_t position,
                     VisitedSet& visited);

// After a call_func node's function returned: the result under "result_" + name and,
// for a function with a result, under out and out + "_" + id, the node's result type,
// and the result handed to the free pins of the nodes "then0" leads to.
void StoreCallResult(NodeGraphExecutor& executor, std::int32_t nodeId, const std::string& nodeName,
                     const std::string& out, bool returnsValue, const VariantMap& inputs,
                     const VariantValue& result);

}  // namespace orv::nodegraph
