// Shared inside the node graph: the nesting bound, expression texts, the allocation-free
// key and property helpers of the per-node run path, and the number and file helpers of
// the two graph file forms.
#pragma once

#include <string>
#include <string_view>

#include "orvCore/expression.h"
#include "orvCore/variant_value.h"
#include "orvEditor/node_graph.h"

namespace orv::nodegraph {

// One bound on how deep data evaluation (expression nodes feeding each other) and runs
// started inside runs may nest on this thread, so a data cycle the visited set does not
// cut ends the run instead of the stack. Within the main thread's 8 MiB stack under
// AddressSanitizer (an evaluation level takes about 2.4 KiB there).
inline constexpr int kMaxGraphDepth = 2000;

// Counts one level while alive; throws std::runtime_error past kMaxGraphDepth.
class RecursionGuard {
public:
    RecursionGuard();
    ~RecursionGuard();
    RecursionGuard(const RecursionGuard&) = delete;
    RecursionGuard& operator=(const RecursionGuard&) = delete;
};

// The declared type of an input pin: "input_type_" + pin, else "auto".
const std::string& TypeOfInput(const Node& node, const std::string& pin);
// A runtime value found for an input pin, read by the pin's type.
VariantValue ParseFound(const RuntimeValue& value, const std::string& type);
// Where the value of a source node's output pin comes from.
enum class OutputSource { VariableValue, TriggerFlag, Expression, Stored };
OutputSource SourceOfOutput(const Node& source, const std::string& pin);

// The text with A-Z made a-z (type names compare case-blind where sources declare them).
std::string LowerAscii(std::string text);

// "left op right" split at white space into an expression writing output; a single
// operand leaves op and right empty.
Expression SplitExpression(const std::string& output, const std::string& text);

// Texts joined on the stack for lookups, so building a key allocates nothing. The
// parts are short names, copied in line rather than through a library call.
class JoinedKey {
public:
    JoinedKey(std::string_view a, std::string_view b, std::string_view c = {}) {
        if (a.size() + b.size() + c.size() > sizeof stack_) {
            heap_.append(a).append(b).append(c);
            view_ = heap_;
            return;
        }
        char* end = Copy(Copy(Copy(stack_, a), b), c);
        view_ = std::string_view(stack_, static_cast<std::size_t>(end - stack_));
    }
    JoinedKey(const JoinedKey&) = delete;
    JoinedKey& operator=(const JoinedKey&) = delete;
    // For the property map's string_view lookups; lives for the full expression.
    operator std::string_view() const { return view_; }
    // For the runtime values, whose map takes only std::string keys.
    std::string Text() const { return std::string(view_); }

private:
    static char* Copy(char* out, std::string_view part) {
        for (char c : part) *out++ = c;
        return out;
    }

    char stack_[64];
    std::string heap_;
    std::string_view view_;
};

// The value under key, or "" when absent; never inserts (get_property without a
// temporary key).
const std::string& PropertyText(const Node& node, std::string_view key);
// properties[key] = value, allocating only for a new key or a longer value; an edit
// when the value changes.
void SetPropertyText(Node& node, std::string_view key, std::string_view value);
// The same for run state that no compiled step reads (timers, interpolations, results'
// types, variable nodes' values), so running a graph does not make its plan stale.
void SetRunState(Node& node, std::string_view key, std::string_view value);
// The value under key, inserted empty when absent; run state as above.
std::string& RunStateProperty(Node& node, const std::string& key);

}  // namespace orv::nodegraph

namespace orv::nodegraph {

// A coordinate in the general-6 style ("1.5", "100", "1e+07"); non-finite values as "0",
// which Lua cannot otherwise read back.
std::string CoordinateText(float value);

// Writes bytes to path whole or not at all; false and a line naming path on standard
// error when that fails.
bool WriteGraphFile(const std::string& path, const std::string& bytes);

}  // namespace orv::nodegraph
