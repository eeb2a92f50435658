// What value an input pin carries while a graph runs: from a data link, from the
// executor's runtime values or from a constant in the node's properties, read by the
// pin's declared type ("input_type_" + pin, else "auto").
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "orvCore/expression.h"
#include "orvCore/variant_value.h"
#include "orvEditor/node_graph.h"
#include "orvEditor/runtime_value.h"

// Node ids already run or evaluated in one run; cuts exec and data-link cycles. A flat
// open-addressing set: a run inserts every node it passes, so a node costs a probe.
class VisitedSet {
public:
    VisitedSet() = default;
    VisitedSet(std::initializer_list<std::int32_t> ids) {
        for (std::int32_t id : ids) insert(id);
    }

    // The id and true when it was not in the set yet.
    std::pair<std::int32_t, bool> insert(std::int32_t id) {
        if ((size_ + 1) * 2 > slots_.size()) reserve(size_ + 1);
        std::int64_t& slot = slots_[Find(id)];
        if (slot != kEmpty) return {id, false};
        slot = id;
        ++size_;
        return {id, true};
    }
    std::size_t count(std::int32_t id) const { return size_ > 0 && slots_[Find(id)] != kEmpty ? 1 : 0; }
    std::size_t size() const { return size_; }
    // Room for count ids without growing.
    void reserve(std::size_t count);
    bool empty() const { return size_ == 0; }

private:
    static constexpr std::int64_t kEmpty = INT64_MIN;  // no 32-bit id

    // The slot holding id, else the empty slot where it would go.
    std::size_t Find(std::int32_t id) const {
        const std::size_t mask = slots_.size() - 1;
        std::size_t at = (static_cast<std::uint32_t>(id) * 2654435769u) & mask;
        while (slots_[at] != kEmpty && slots_[at] != id) at = (at + 1) & mask;
        return at;
    }

    std::vector<std::int64_t> slots_;  // a power of two long, at most half full
    std::size_t size_ = 0;
};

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
