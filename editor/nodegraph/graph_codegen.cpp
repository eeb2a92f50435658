// The code form of a graph: one ctx call per node, then one CreateLink per link, with
// the links naming the nodes by the Lua values their create calls returned.
#include "orvEditor/graph_codegen.h"

#include <algorithm>
#include <exception>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "graph_internal.h"
#include "orvEditor/lua_text.h"

namespace {

using orv::nodegraph::CoordinateText;

// Lua's limit of active locals in one function; ctx is one of them.
constexpr int kMaxLocals = 200;

// How a node is written.
enum class Form { Key, Mouse, Plain, Timed, VariableSet, VariableGet, Variable, Function, Unknown };

struct PlainKind {
    std::int32_t type;
    const char* create;                      // the ctx method that makes it
    std::initializer_list<const char*> set;  // properties set on it afterwards, when present
};

const PlainKind kPlainKinds[] = {
    {Tick, "CreateTickNode", {}},
    {Entry, "CreateEntryNode", {}},
    {Condition, "CreateConditionalPassNode", {}},
    {Timer, "CreateTimerNode", {"duration"}},
    {DelayInterp, "CreateDelayInterpNode", {"duration"}},
    {MoveTo, "CreateMoveToNode", {"duration", "value"}},
};

const PlainKind* PlainKindOf(std::int32_t type) {
    const auto it = std::find_if(std::begin(kPlainKinds), std::end(kPlainKinds),
                                 [type](const PlainKind& k) { return k.type == type; });
    return it == std::end(kPlainKinds) ? nullptr : it;
}

Form FormOf(const Node& node) {
    switch (static_cast<std::int32_t>(node.type)) {
        case KeyPress:
            return Form::Key;
        case MouseClick:
            return Form::Mouse;
        case Tick:
        case Entry:
        case Condition:
            return Form::Plain;
        case Timer:
        case DelayInterp:
        case MoveTo:
            return Form::Timed;
        case Variable:
            return Form::Variable;
        case 16:
            return Form::Function;
        case Behavior: {
            const std::string& behavior = node.get_property("behavior");
            const std::string& kind = node.get_property("kind");
            if (behavior == "variable_set" && node.has_property("var")) return Form::VariableSet;
            if (node.get_property("node_class") == "custom_variable" && node.has_property("varName"))
                return Form::VariableGet;
            if (kind == "variable") return Form::Variable;
            if (kind == "func" || behavior == "call_func") return Form::Function;
            return Form::Unknown;
        }
        default:
            return Form::Unknown;
    }
}

// (key, value) pairs of the node's properties among keys, in that order.
std::vector<std::pair<std::string, std::string>> PresentProperties(const Node& node,
                                                                   std::initializer_list<const char*> keys) {
    std::vector<std::pair<std::string, std::string>> present;
    for (const char* key : keys) {
        if (const std::string* value = node.FindProperty(key)) present.emplace_back(key, *value);
    }
    return present;
}

std::vector<std::pair<std::string, std::string>> SetterProperties(const Node& node) {
    return PresentProperties(node, {"input_type_value", "input_prop_value", "value"});
}

// Locals the one-local-per-node form declares for the node.
int LocalsOf(const Node& node) {
    switch (FormOf(node)) {
        case Form::Unknown:
            return 0;
        case Form::VariableSet:
            return 2;
        case Form::Timed:
            return PresentProperties(node, PlainKindOf(node.type)->set).empty() ? 1 : 2;
        default:
            return 1;
    }
}

bool NeedsNodeTable(const NodeGraphExecutor& executor) {
    int locals = 1;  // ctx
    for (const Node& node : executor.Nodes()) locals += LocalsOf(node);
    return locals > kMaxLocals;
}

// A value text that Lua reads as the same decimal number: digits, optionally signed, with
// an optional fraction.
bool IsPlainDecimal(std::string_view text) {
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    const auto digits = [](std::string_view part) {
        return !part.empty() &&
               std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos) return digits(text);
    return digits(text.substr(0, point)) && digits(text.substr(point + 1));
}

// The literal SetVariable receives: numbers of number types plain, everything else quoted
// (the binding reads a boolean literal as no text at all).
std::string VariableValueLiteral(const std::string& type, const std::string& value) {
    const bool quoted = type == "string" || type == "vec3" || type == "bool" || !IsPlainDecimal(value);
    return quoted ? LuaQuote(value) : value;
}

// An error message on one comment line.
std::string OneLine(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return text;
}

// Writes the lines of one graph's chunk.
class CodeWriter {
public:
    CodeWriter(std::string& out, bool nodeTable) : out_(out), nodeTable_(nodeTable) {}

    // The Lua expression that holds the k-th node's id.
    std::string VariableOf(std::size_t k) const {
        const std::string number = std::to_string(k);
        return nodeTable_ ? "n[" + number + "]" : "n" + number;
    }

    // Writes the node's lines; true when they create it (so links may name it).
    bool WriteNode(const Node& node, std::size_t k) {
        const std::string v = VariableOf(k);
        std::string lines;
        bool created = false;
        try {
            created = ComposeNode(lines, node, k, v);
        } catch (const std::exception& error) {
            lines = "    -- Exception exporting node: " + v + " \x97 " + OneLine(error.what()) + "\n";
        }
        out_ += lines;
        return created;
    }

private:
    // "<v> = ctx:<call>" as a new local or as the table's entry.
    std::string Assign(const std::string& v, const std::string& call) const {
        return (nodeTable_ ? "    " : "    local ") + v + " = ctx:" + call + "\n";
    }

    // Looks the node up and sets the properties on it. In the table form the lookup's local
    // lives in a do block, so large graphs never pile up locals.
    std::string PropertyBlock(const std::string& v, const std::string& ref,
                              const std::vector<std::pair<std::string, std::string>>& properties) const {
        const std::string indent = nodeTable_ ? "        " : "    ";
        std::string block = nodeTable_ ? "    do\n" : "";
        block += indent + "local " + ref + " = ctx:GetNodeById(" + v + ")\n";
        block += indent + "if " + ref + " then\n";
        for (const auto& [key, value] : properties)
            block +=
                indent + "    " + ref + ":set_property(" + LuaQuote(key) + ", " + LuaQuote(value) + ")\n";
        block += indent + "end\n";
        if (nodeTable_) block += "    end\n";
        return block;
    }

    static std::string Position(const Node& node) {
        return "ImVec2(" + CoordinateText(node.position.x) + ", " + CoordinateText(node.position.y) + ")";
    }

    // An event node: its watched key or button and a kind among valid, else the first valid.
    std::string EventNode(const Node& node, const std::string& v, const char* create, const char* what,
                          const char* watchedKey, const char* watchedDefault,
                          std::initializer_list<std::string_view> valid) const {
        const std::string watched = node.PropertyOr(watchedKey, watchedDefault);
        std::string kind = node.PropertyOr("kind", *valid.begin());
        std::string lines;
        if (std::find(valid.begin(), valid.end(), kind) == valid.end()) {
            lines += "    -- Warning: invalid " + std::string(what) + " kind: " + LuaQuote(kind) +
                     ", fallback to '" + std::string(*valid.begin()) + "'\n";
            kind = *valid.begin();
        }
        return lines + Assign(v, std::string(create) + "(" + LuaQuote(watched) + ", " + LuaQuote(kind) +
                                     ", " + Position(node) + ")");
    }

    bool ComposeNode(std::string& lines, const Node& node, std::size_t k, const std::string& v) const {
        const std::string position = Position(node);
        switch (FormOf(node)) {
            case Form::Key:
                lines = EventNode(node, v, "CreateKeyPressNode", "key", "key", "A",
                                  {"key_down", "key_held", "key_up"});
                return true;
            case Form::Mouse:
                lines = EventNode(node, v, "CreateMouseClickNode", "mouse", "button", "Left",
                                  {"mouse_down", "mouse_held", "mouse_up"});
                return true;
            case Form::Plain:
            case Form::Timed: {
                const PlainKind& kind = *PlainKindOf(node.type);
                lines = Assign(v, std::string(kind.create) + "(" + position + ")");
                const auto properties = PresentProperties(node, kind.set);
                if (!properties.empty()) lines += PropertyBlock(v, "node", properties);
                return true;
            }
            case Form::VariableSet:
                lines = Assign(
                    v, "CreateVariableSetNode(" + LuaQuote(node.get_property("var")) + ", " + position + ")");
                lines += PropertyBlock(v, "noden" + std::to_string(k), SetterProperties(node));
                return true;
            case Form::VariableGet:
                lines = Assign(v, "CreateVariableGetNode(" + LuaQuote(node.get_property("varName")) + ", " +
                                      LuaQuote(node.get_property("type")) + ", " +
                                      LuaQuote(node.get_property("scope")) + ", " + position + ")");
                return true;
            case Form::Variable: {
                const std::string type = node.PropertyOr("type", "string");
                const std::string& value = node.get_property("value");
                lines = Assign(v, "CreateVariableNode(" + LuaQuote(node.name) + ", " + LuaQuote(type) + ", " +
                                      LuaQuote(value) + ", " + position + ")");
                lines += "    ctx:SetVariable(" + LuaQuote(node.name) + ", " +
                         VariableValueLiteral(type, value) + ")\n";
                return true;
            }
            case Form::Function: {
                const std::string* function = node.FindProperty("func");
                lines = Assign(v, "CreateNodeFromAutoFunction(" + LuaQuote(function ? *function : node.name) +
                                      ", " + position + ")");
                return true;
            }
            case Form::Unknown:
                lines = "    -- Unknown node: " + LuaQuote(node.name) +
                        " (type = " + std::to_string(static_cast<std::int32_t>(node.type)) + ")\n";
                return false;
        }
        return false;
    }

    std::string& out_;
    bool nodeTable_;
};

}  // namespace

std::string GraphCodeText(const NodeGraphExecutor& executor) {
    std::string out = "function BuildGraph(ctx)\n";
    const bool nodeTable = NeedsNodeTable(executor);
    if (nodeTable) out += "    local n = {}\n";
    CodeWriter writer(out, nodeTable);

    std::unordered_map<std::int32_t, std::string> idToVar;
    std::size_t k = 0;
    for (const Node& node : executor.Nodes()) {
        ++k;
        // The first node of an id is the one links reach, as in the executor.
        if (writer.WriteNode(node, k)) idToVar.emplace(node.id, writer.VariableOf(k));
    }
    for (const NodeLink& link : executor.Links()) {
        const auto from = idToVar.find(link.fromNodeId);
        const auto to = idToVar.find(link.toNodeId);
        if (from == idToVar.end()) {
            out += "    -- Warning: Missing fromNodeId in idToVar: " + std::to_string(link.fromNodeId) + "\n";
        } else if (to == idToVar.end()) {
            out += "    -- Warning: Missing toNodeId in idToVar: " + std::to_string(link.toNodeId) + "\n";
        } else {
            out += "    ctx:CreateLink(" + from->second + ", " + LuaQuote(link.fromPort) + ", " + to->second +
                   ", " + LuaQuote(link.toPort) + ")\n";
        }
    }
    out += "end\n";
    return out;
}

bool BuildGraph(const NodeGraphExecutor& executor, const std::string& path) {
    return orv::nodegraph::WriteGraphFile(path, GraphCodeText(executor));
}
