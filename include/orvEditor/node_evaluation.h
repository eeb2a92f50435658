// What value an input pin carries while a graph runs: from a data link, from the
// executor's runtime values or from a constant in the node's properties, read by the
// pin's declared type ("input_type_" + pin, else "auto").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>

#include "orvCore/expression.h"
#include "orvCore/variant_value.h"
#include "orvEditor/node_graph.h"
#include "orvEditor/runtime_value.h"

// Node ids already run or evaluated in one run; cuts exec and data-link cycles.
using VisitedSet = std::unordered_set<std::int32_t>;

// One evaluation request: the node asked about and the executor holding it. Evaluation
// never adds or removes nodes, so the reference holds for the request.
struct EvaluationContext {
    NodeGraphExecutor& executor;
    Node& node;
};

// The pin's value by its declared type, or nothing. A "variant" pin takes (for good)
// the output type of the pins that feed it.
std::optional<VariantValue> EvaluateInputPin(const EvaluationContext& context, const std::string& pin,
                                             VisitedSet& visited);
// Every input pin's value by pin name; empty when the node is already in visited, else
// the node is added. Throws std::runtime_error("Invalid vec3 format") for a bad vector
// text and the standard stoi/stof errors for a bad number text from a source's "value".
VariantMap EvaluateNodeInputs(const EvaluationContext& context, VisitedSet& visited,
                              NodeGraphExecutor::RuntimeValues& runtimeValues);
// The value a data link into the pin carries, else the runtime value named after the pin.
std::optional<RuntimeValue> FindInputValue(const EvaluationContext& context, const std::string& pin,
                                           VisitedSet& visited);
// The value of a source node's output pin: a variable's value, an event's trigger flag,
// an "output_expr_" expression over the source's inputs, else the runtime value under
// pin + "_" + id, "result_" + node name, or the pin name.
std::optional<RuntimeValue> EvaluateNodeOutput(const EvaluationContext& context, std::int32_t sourceId,
                                               const std::string& pin, VisitedSet& visited);
// Text by a pin type ("int", "float"/"number", "bool", "string", "char", else string);
// never throws: a number that does not read gives the String "invalid".
VariantValue ParsePinValue(const std::string& text, const std::string& type);
// "true"/"false", decimal int, fixed-6 float, the string, general-6 vectors; "" for none.
std::string RuntimeValueToText(const RuntimeValue& value);
