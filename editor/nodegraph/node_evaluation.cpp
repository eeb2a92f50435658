// Input-pin evaluation for running graphs (see node_evaluation.h).
#include "orvEditor/node_evaluation.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "graph_internal.h"
#include "orvCore/number_text.h"
#include "orvEditor/value_conversions.h"
#include "std_number_errors.h"

namespace orv::nodegraph {

namespace {
// Works out the value that reaches a node's input pin by walking data links backwards from the
// pin. EvaluateNodeInputs takes the ports one by one through EvaluateInputPin, which settles the
// pin's type, follows a link through FindInputValue into EvaluateNodeOutput, and reads what comes
// back by that type. An output defined by an expression evaluates the inputs of its own node in
// the same way, which closes the recursion. When the link yields nothing, stored results, variable
// values and constant properties are tried in turn. The caller's VisitedSet is shared by the whole
// walk, and this per-thread counter bounds its depth.
thread_local int t_depth = 0;
}

// The test comes before the increment because a constructor that throws gets no destructor call. A
// refused level therefore leaves the counter as it was, and the guards already on the stack unwind
// it to zero.
RecursionGuard::RecursionGuard() {
    if (t_depth >= kMaxGraphDepth) throw std::runtime_error("graph nesting deeper than the limit");
    ++t_depth;
}

RecursionGuard::~RecursionGuard() {
    --t_depth;
}

// Maps A to Z and leaves other bytes alone, whatever the locale, so multi-byte UTF-8 text passes
// through unchanged.
std::string LowerAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

// Cuts the text at whitespace into at most three words; words after the third are dropped and
// absent ones stay empty. "a + b" fills three parts, while "speed" fills the first and leaves two
// empty, a form that ExpressionValue treats as a plain reference to an input. Operators need
// spaces around them: "a+b" is one word.
Expression SplitExpression(const std::string& output, const std::string& text) {
    std::string parts[3];
    std::size_t count = 0, i = 0;
    while (count < 3) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        // Trailing blanks end up here, so they do not add an empty word.
        if (i >= text.size()) break;
        const std::size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        parts[count++] = text.substr(start, i - start);
    }
    return Expression(output, parts[0], parts[1], parts[2]);
}

}  // namespace orv::nodegraph

namespace {

using orv::nodegraph::JoinedKey;
using orv::nodegraph::PropertyText;
using orv::nodegraph::Stof;
using orv::nodegraph::Stoi;
using orv::nodegraph::TypeOfInput;
using RuntimeValues = NodeGraphExecutor::RuntimeValues;

// The result points into the map, so callers copy the value out before anything can change the
// map. Null means the key is absent.
const RuntimeValue* FindRuntime(const NodeGraphExecutor::RuntimeValues& values, const std::string& key) {
    const auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

bool IsEventNode(const Node& node) {
    return node.type == KeyPress || node.type == MouseClick;
}

// Calls visit(link) for each link into node's pin, in list order, until it returns true.
template <typename Visit>
void ForLinksInto(const NodeGraphExecutor& executor, std::int32_t nodeId, const std::string& pin,
                  Visit visit) {
    // LinksTo gives positions in Links(), not links, so a visitor must not add or remove links
    // while the walk runs.
    for (std::size_t position : executor.LinksTo(nodeId)) {
        const NodeLink& link = executor.Links()[position];
        if (link.toPort == pin && visit(link)) return;
    }
}

// A source's "value" text read by the type its output pin declares.
[[gnu::noinline]] void StoreSourceValue(VariantMap& map, const std::string& pin, const std::string& text,
                                        const std::string& declared) {
    // Lowered first, so a declared "Int" or "BOOL" still finds its branch. ParsePinValue, in
    // contrast, compares type names exactly as written.
    const std::string type = orv::nodegraph::LowerAscii(declared);
    if (type == "bool") {
        map[pin] = VariantValue::FromBool(text == "true" || text == "1");
    } else if (type == "int") {
        // Numbers are held as float, so whole numbers beyond 2^24 may round: 16777217 is stored as
        // 16777216.
        map[pin] = VariantValue::FromNumber(static_cast<float>(Stoi(text)));
    } else if (type == "float") {
        map[pin] = VariantValue::FromNumber(Stof(text));
    } else if (type == "vec3" || type == "vec2") {
        const int count = type == "vec3" ? 3 : 2;
        float parts[3] = {0.0f, 0.0f, 0.0f};
        // Too few readable numbers raise an error instead of leaving zeros in the missing
        // components; "1,2" under "vec3" throws.
        if (orv::ScanCommaFloats(text, count, parts) != count)
            throw std::runtime_error("Invalid vec3 format");
        if (count == 2) {
            map[pin] = VariantValue::FromVec2(Vec2{parts[0], parts[1]});
            return;
        }
        map[pin] = VariantValue::FromVec3(Vec3{parts[0], parts[1], parts[2]});
        // The components also get entries of their own, so an expression can name one as an
        // operand: pin "pos" with "1,2,3" adds "pos.x" = 1, "pos.y" = 2 and "pos.z" = 3. The vec2
        // branch has returned by now and adds none.
        map[pin + ".x"] = VariantValue::FromNumber(parts[0]);
        map[pin + ".y"] = VariantValue::FromNumber(parts[1]);
        map[pin + ".z"] = VariantValue::FromNumber(parts[2]);
    } else {
        map[pin] = MakeStringVariant(text);
    }
}

// Reads the variable from the node's own "type" and "value" properties, without looking at the
// runtime values.
[[gnu::noinline]] std::optional<RuntimeValue> VariableNodeValue(const Node& node) {
    const std::string& type = PropertyText(node, "type");
    const std::string& text = PropertyText(node, "value");
    if (type == "int" || type == "float") {
        const float f = orv::nodegraph::WithStdNumberErrors(
            [&] { return RuntimeValueToFloat(RuntimeValue::FromString(text)); });
        // An "int" goes through float and is then cut toward zero, so 3.7 becomes 3 and -3.7
        // becomes -3.
        return type == "int" ? RuntimeValue::FromInt(static_cast<std::int32_t>(f))
                             : RuntimeValue::FromFloat(f);
    }
    if (type == "bool") return RuntimeValue::FromBool(text == "true" || text == "1");
    // Vector types come through here too and leave as plain text; how that text is read is up to
    // the receiving pin's type in ParseFound.
    return RuntimeValue::FromString(text);
}

}  // namespace

// Grows the table by doubling from 32 slots until it is at most half full for count ids, and never
// shrinks it. With 20 ids, 40 exceeds 32, so the capacity becomes 64.
void VisitedSet::reserve(std::size_t count) {
    std::size_t capacity = slots_.empty() ? 32 : slots_.size();
    while (count * 2 > capacity) capacity *= 2;
    if (capacity == slots_.size()) return;
    std::vector<std::int64_t> old(capacity, kEmpty);
    // After the swap slots_ is the new empty table and old holds the previous entries. Ids have to
    // be inserted again, not copied across, and size_ restarts at zero because insert counts them
    // anew.
    old.swap(slots_);
    size_ = 0;
    for (std::int64_t id : old)
        if (id != kEmpty) insert(static_cast<std::int32_t>(id));
}

std::string RuntimeValueToText(const RuntimeValue& value) {
    switch (value.code) {
        case RuntimeValue::Bool:
            return value.scalar.b ? "true" : "false";
        case RuntimeValue::Int:
            return std::to_string(value.scalar.i);
        case RuntimeValue::Float:
            return orv::FormatFixed(value.scalar.f);
        case RuntimeValue::String:
            return value.text;
        case RuntimeValue::Vec3Value:
            return Vec3ToText(value.vec3);
        case RuntimeValue::Vec2Value:
            return Vec2ToText(value.vec2);
        default:
            // A code without a case gives empty text. ParseFound tests the code before calling, so
            // it substitutes its own marker for such values.
            return {};
    }
}

// Reads text by a pin's type name. Type names that are not handled here, including "auto" and the
// vector types, keep the text as a string, so "1,2,3" under "vec3" stays text.
VariantValue ParsePinValue(const std::string& text, const std::string& type) {
    const bool isInt = type == "int";
    const bool isFloat = type == "float" || type == "number";
    // Empty text is settled before parsing, so an unset number reads as 0 and not as "invalid".
    if (text.empty()) {
        if (isInt || isFloat) return VariantValue::FromNumber(0.0f);
        if (type == "bool") return VariantValue::FromBool(false);
        return MakeStringVariant("");
    }
    try {
        if (isInt) return VariantValue::FromNumber(static_cast<float>(orv::ParseInt(text)));
        if (isFloat) return VariantValue::FromNumber(orv::ParseFloat(text));
    } catch (const std::logic_error&) {  // invalid_argument and out_of_range
        // A number that cannot be read becomes the string "invalid" and evaluation goes on. Since
        // this still counts as a value, the caller does not move on to a fallback constant.
        return MakeStringVariant("invalid");
    }
    if (type == "bool") return VariantValue::FromBool(text == "true" || text == "1");
    if (type == "char") return MakeStringVariant(text.substr(0, 1));
    return MakeStringVariant(text);
}

namespace {

// Evaluation recurses through data links (FindInputValue -> EvaluateNodeOutput ->
// EvaluateNodeInputs -> EvaluateInputPin). The functions on that path stay thin; the
// work with many temporaries lives in the out-of-line helpers below, which never
// recurse, so one level of a long data chain costs little stack.

// Steps 1 and 2: the declared type, which a "variant" pin takes from its sources.
[[gnu::noinline]] std::string InputTypeOf(const EvaluationContext& context, const std::string& pin) {
    NodeGraphExecutor& executor = context.executor;
    Node& node = context.node;
    // Copied out of the reference, because the write to "input_type_" below may replace the very
    // property it refers to.
    std::string type = TypeOfInput(node, pin);
    if (type != "variant") return type;
    ForLinksInto(executor, node.id, pin, [&](const NodeLink& link) {
        const Node* source = executor.GetNodeById(link.fromNodeId);
        const std::string* declared =
            source ? source->FindProperty(JoinedKey("output_type_", link.fromPort)) : nullptr;
        if (declared) {
            type = *declared;
            // Storing the type on the node lets the next evaluation return early above, unless the
            // source itself declared "variant". It also means that evaluating a pin can change its
            // node.
            orv::nodegraph::SetPropertyText(node, JoinedKey("input_type_", pin), type);
        }
        // Returning false keeps the walk going, so with several typed sources the last one in list
        // order decides.
        return false;
    });
    return type;
}

// What the text of a whole number (an Int, or a Float with no fraction, within int
// range) reads as under an "int", "float" or "number" pin, without printing it: that
// text is exact ("-3", "7.000000"), so it reads back as the same whole number.
std::optional<VariantValue> WholeNumberRead(const RuntimeValue& value, const std::string& type) {
    const bool isInt = type == "int";
    if (!isInt && type != "float" && type != "number") return std::nullopt;
    if (value.code == RuntimeValue::Int) return VariantValue::FromNumber(static_cast<float>(value.scalar.i));
    if (value.code != RuntimeValue::Float) return std::nullopt;
    const float f = value.scalar.f;
    // The negated range test also turns away NaN, for which every comparison is false. The upper
    // bound is exclusive because 2147483647 has no exact float, and the range must hold before the
    // cast to int32 below. So 7.0 passes, while 2.5 goes the slower way through text.
    if (!(f >= -2147483648.0f && f < 2147483648.0f) || f != std::trunc(f)) return std::nullopt;
    // For an "int" pin the trip through int32 also drops the sign of -0.0, as reading its text as
    // a whole number would.
    return VariantValue::FromNumber(isInt ? static_cast<float>(static_cast<std::int32_t>(f)) : f);
}

}  // namespace

namespace orv::nodegraph {

// Returns a reference, so the fallback has to be static to outlive the call. A reference to a
// property stays good only until that property is changed.
const std::string& TypeOfInput(const Node& node, const std::string& pin) {
    static const std::string kAuto = "auto";
    const std::string* type = node.FindProperty(JoinedKey("input_type_", pin));
    return type ? *type : kAuto;
}

// Gives the same answer as printing the value and parsing the text by type, but skips the printing
// for whole numbers and strings. An Int 1 under "bool" prints as "1" and reads as true.
VariantValue ParseFound(const RuntimeValue& value, const std::string& type) {
    if (std::optional<VariantValue> whole = WholeNumberRead(value, type)) return std::move(*whole);
    if (value.code == RuntimeValue::String) return ParsePinValue(value.text, type);
    // Depends on the enumerators from Bool to Vec2Value being contiguous. Codes outside that span
    // read as "<undefined>", which gives false under "bool" and stays as text under "auto".
    const bool known = value.code >= RuntimeValue::Bool && value.code <= RuntimeValue::Vec2Value;
    return ParsePinValue(known ? RuntimeValueToText(value) : "<undefined>", type);
}

// The order of the tests sets the priority: the "value" pin of a variable and the "triggered" pin
// of an event node win over an "output_expr_" property for the same pin. Other pins of those nodes
// go on to the later tests.
OutputSource SourceOfOutput(const Node& source, const std::string& pin) {
    if (pin == "value" && PropertyText(source, "kind") == "variable") return OutputSource::VariableValue;
    if (pin == "triggered" && IsEventNode(source)) return OutputSource::TriggerFlag;
    if (source.FindProperty(JoinedKey("output_expr_", pin))) return OutputSource::Expression;
    return OutputSource::Stored;
}

}  // namespace orv::nodegraph

namespace {

using orv::nodegraph::OutputSource;
using orv::nodegraph::ParseFound;
using orv::nodegraph::SourceOfOutput;

// Steps 4 to 7: a source's stored result or variable value, else a constant read by
// the pin's type (what InputTypeOf found: nothing on the way here rewrites it).
[[gnu::noinline]] std::optional<VariantValue> InputWithoutLinkValue(const EvaluationContext& context,
                                                                    const std::string& pin,
                                                                    const std::string& type) {
    const NodeGraphExecutor& executor = context.executor;
    const Node& node = context.node;
    std::optional<VariantValue> fromSource;
    ForLinksInto(executor, node.id, pin, [&](const NodeLink& link) {
        // Several nodes may share an id, so each is tried until one has a value, where GetNodeById
        // would give a single node.
        for (std::size_t at : executor.NodesWithId(link.fromNodeId)) {
            const Node& source = executor.Nodes()[at];
            const RuntimeValues& values = executor.runtimeValues;
            if (const RuntimeValue* result = FindRuntime(values, JoinedKey("result_", source.name).Text())) {
                fromSource = RuntimeValueToVariant(*result);
                return true;
            }
            // A stored "result_" entry wins over the variable's value, which is kept in the
            // runtime values under the bare node name.
            if (PropertyText(source, "kind") == "variable") {
                if (const RuntimeValue* value = FindRuntime(values, source.name)) {
                    fromSource = RuntimeValueToVariant(*value);
                    return true;
                }
            }
        }
        return false;
    });
    if (fromSource) return fromSource;
    // "input_prop_" plus the pin holds the name of another property, and that one holds the
    // constant. If either is missing, the node's plain "value" property is used instead.
    const std::string* named = node.FindProperty(JoinedKey("input_prop_", pin));
    const std::string* constant = named ? node.FindProperty(*named) : nullptr;
    if (!constant) constant = node.FindProperty("value");
    if (constant) return ParsePinValue(*constant, type);
    // No value at all sends EvaluateNodeInputs on to StoreFromSources.
    return std::nullopt;
}

// EvaluateNodeInputs step 3: the first source with a stored result or a "value".
[[gnu::noinline]] void StoreFromSources(const EvaluationContext& context, const std::string& pin,
                                        VariantMap& map, const RuntimeValues& runtimeValues) {
    const NodeGraphExecutor& executor = context.executor;
    ForLinksInto(executor, context.node.id, pin, [&](const NodeLink& link) {
        const Node* source = executor.GetNodeById(link.fromNodeId);
        if (!source) return false;
        // Searches the map that was passed in, which a caller may choose to be other than
        // executor.runtimeValues.
        if (const RuntimeValue* result =
                FindRuntime(runtimeValues, JoinedKey("result_", source->name).Text())) {
            map[pin] = RuntimeValueToVariant(*result);
            return true;
        }
        const std::string* value = source->FindProperty("value");
        if (!value) return false;
        const std::string* type = source->FindProperty(JoinedKey("output_type_", link.fromPort));
        // The type declared for the linked output pin comes first, then the node's general "type",
        // and with neither the text is kept as a string.
        if (!type) type = source->FindProperty("type");
        StoreSourceValue(map, pin, *value, type ? *type : "string");
        return true;
    });
}

[[gnu::noinline]] std::optional<RuntimeValue> ExpressionValue(const Node& source, const std::string& pin,
                                                              const VariantMap& inputs) {
    const Expression expr =
        orv::nodegraph::SplitExpression(pin, PropertyText(source, JoinedKey("output_expr_", pin)));
    // Without an operator the expression just names an input and hands its value on: "A" gives
    // whatever pin "A" received. If that pin got nothing, the output has no value either, and this
    // is not an error.
    if (!expr.op.empty()) return VariantToRuntimeValue(EvaluateExpression(expr, inputs));
    const auto it = inputs.find(expr.left);
    if (it == inputs.end()) return std::nullopt;
    return VariantToRuntimeValue(it->second);
}

// A runtime value under pin + "_" + id (timed nodes), "result_" + name, or the pin.
[[gnu::noinline]] std::optional<RuntimeValue> StoredOutput(const NodeGraphExecutor& executor,
                                                           const Node& source, const std::string& pin,
                                                           OutputSource kind) {
    const RuntimeValues& values = executor.runtimeValues;
    // Twelve characters hold the longest int32, "-2147483648" with its 11, so the conversion
    // cannot run out of room. No terminator is written, hence the view with an explicit length.
    char digits[12];
    const char* end = std::to_chars(digits, digits + sizeof digits, source.id).ptr;
    const std::string_view id(digits, static_cast<std::size_t>(end - digits));
    if (kind == OutputSource::TriggerFlag) {
        const RuntimeValue* flag = FindRuntime(values, JoinedKey("triggered_", id).Text());
        // A missing flag ends the search; the general keys below are not tried for a trigger.
        return flag ? std::optional<RuntimeValue>(*flag) : std::nullopt;
    }
    // Goes from the most specific key to the least. For pin "progress" of node 7 named "Fade" the
    // keys are "progress_7", "result_Fade" and then "progress".
    const RuntimeValue* value = FindRuntime(values, JoinedKey(pin, "_", id).Text());
    if (!value) value = FindRuntime(values, JoinedKey("result_", source.name).Text());
    if (!value) value = FindRuntime(values, pin);
    return value ? std::optional<RuntimeValue>(*value) : std::nullopt;
}

}  // namespace

std::optional<RuntimeValue> FindInputValue(const EvaluationContext& context, const std::string& pin,
                                           VisitedSet& visited) {
    const NodeGraphExecutor& executor = context.executor;
    for (std::size_t position : executor.LinksTo(context.node.id)) {
        const NodeLink& link = executor.Links()[position];
        // The first link into the pin decides, even when its source has no value. Later links and
        // the runtime value stored under the pin's name are then not consulted here.
        if (link.toPort == pin) return EvaluateNodeOutput(context, link.fromNodeId, link.fromPort, visited);
    }
    if (const RuntimeValue* value = FindRuntime(executor.runtimeValues, pin)) return *value;
    return std::nullopt;
}

std::optional<VariantValue> EvaluateInputPin(const EvaluationContext& context, const std::string& pin,
                                             VisitedSet& visited) {
    // The type is settled before the link is followed, and this copy then serves both the linked
    // value and the constant.
    const std::string type = InputTypeOf(context, pin);
    if (const std::optional<RuntimeValue> value = FindInputValue(context, pin, visited))
        return ParseFound(*value, type);
    return InputWithoutLinkValue(context, pin, type);
}

VariantMap EvaluateNodeInputs(const EvaluationContext& context, VisitedSet& visited,
                              NodeGraphExecutor::RuntimeValues& runtimeValues) {
    VariantMap map;
    const Node& node = context.node;
    // A node's inputs are expanded once per visited set. This ends cycles, and it also means that
    // a node reached again by a second path gets an empty map.
    if (!visited.insert(node.id).second) return map;
    map.reserve(node.inputs.size());
    for (const NodePort& port : node.inputs) {
        // A pin for which neither step finds a value gets no entry, so a missing key means "no
        // value" and not zero.
        if (std::optional<VariantValue> value = EvaluateInputPin(context, port.name, visited))
            map[port.name] = std::move(*value);
        else
            StoreFromSources(context, port.name, map, runtimeValues);
    }
    return map;
}

std::optional<RuntimeValue> EvaluateNodeOutput(const EvaluationContext& context, std::int32_t sourceId,
                                               const std::string& pin, VisitedSet& visited) {
    // Taken before any other work, so each nested output counts as one level. The visited set
    // stops repeats but not a long chain of distinct nodes; this limit does, by throwing.
    orv::nodegraph::RecursionGuard guard;
    NodeGraphExecutor& executor = context.executor;
    Node* source = executor.GetNodeById(sourceId);
    // A link whose source node is gone counts as having no value, which lets the pin fall back to
    // its constant.
    if (!source) return std::nullopt;
    const OutputSource kind = SourceOfOutput(*source, pin);
    if (kind == OutputSource::VariableValue) return VariableNodeValue(*source);
    if (kind != OutputSource::Expression) return StoredOutput(executor, *source, pin, kind);
    // The source becomes the node of a new context while the visited set carries over. The source
    // pointer is used again after this call, so nothing on the evaluation path may add or remove
    // nodes.
    const VariantMap inputs = EvaluateNodeInputs({executor, *source}, visited, executor.runtimeValues);
    return ExpressionValue(*source, pin, inputs);
}
