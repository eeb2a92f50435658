// The event runtime (see event_runtime.h). Firings may add nodes, so each pass walks a
// snapshot of the nodes taken when it starts and finds every node again before using
// it; nothing refers to a node across a firing.
#include "orvEditor/event_runtime.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <iostream>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "graph_internal.h"
#include "orvCore/number_text.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/frame_time.h"
#include "orvEditor/graph_execution.h"
#include "orvEditor/node_evaluation.h"
#include "orvLua/unwind.h"

std::unordered_map<int, bool> g_MouseButtonWasDown;

namespace {

using orv::nodegraph::RunStateProperty;

// Property keys, made once so reading them costs no string construction.
const std::string kKey = "key";
const std::string kKind = "kind";
const std::string kButton = "button";
const std::string kActive = "active";
const std::string kRemainingTime = "remaining_time";
const std::string kElapsed = "elapsed";
const std::string kValue = "value";

struct SnapshotEntry {
    std::int32_t id;
    NodeType type;
    std::size_t position;  // where the node was when the pass began
};

using Snapshot = std::vector<SnapshotEntry>;

// The buffer passes reuse; they run on the frame thread only (a thread_local costs a
// lookup per use in a shared library). A pass started from inside a firing takes a
// buffer of its own, since the outer pass still walks this one.
Snapshot snapshotBuffer;

class SnapshotLease {
public:
    explicit SnapshotLease(const NodeGraphExecutor& executor) : entries(std::exchange(snapshotBuffer, {})) {
        entries.clear();
        const std::span<const Node> nodes = executor.Nodes();
        for (std::size_t i = 0; i < nodes.size(); ++i) entries.push_back({nodes[i].id, nodes[i].type, i});
    }
    ~SnapshotLease() { snapshotBuffer = std::move(entries); }
    SnapshotLease(const SnapshotLease&) = delete;
    SnapshotLease& operator=(const SnapshotLease&) = delete;

    Snapshot entries;
};

// The node of the entry if it still exists with its kind: at its old place, else by id.
Node* Resolve(NodeGraphExecutor& executor, const SnapshotEntry& entry) {
    const std::span<Node> nodes = executor.Nodes();
    Node* node = entry.position < nodes.size() && nodes[entry.position].id == entry.id
                     ? &nodes[entry.position]
                     : executor.GetNodeById(entry.id);
    return node && node->type == entry.type ? node : nullptr;
}

void Report(std::int32_t nodeId, const char* what) {
    std::cerr << "[UpdateEventNodes] node " << nodeId << ": " << what << "\n";
}

// Runs step, reporting what escapes it; Lua's own unwinding passes on.
template <typename Step>
void Guarded(std::int32_t nodeId, Step&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        Report(nodeId, e.what());
    } catch (...) {
        if (orvlua::IsLuaUnwind()) throw;
        Report(nodeId, "non-standard exception");
    }
}

void Fire(NodeGraphExecutor& executor, std::int32_t nodeId, VisitedSet& visited) {
    Guarded(nodeId, [&] { ExecuteNode(executor, nodeId, visited); });
}

void FireNew(NodeGraphExecutor& executor, std::int32_t nodeId) {
    VisitedSet visited;
    Fire(executor, nodeId, visited);
}

// Fires the target of every link leaving the node on pin, in link order; visited null
// gives each firing a new set. Positions are fetched anew since firings may add links.
void FireLinks(NodeGraphExecutor& executor, std::int32_t nodeId, std::string_view pin,
               VisitedSet* visited = nullptr) {
    for (std::size_t k = 0;; ++k) {
        const NodeGraphExecutor::Positions& out = executor.LinksFrom(nodeId);
        if (k >= out.size()) return;
        const NodeLink& link = executor.Links()[out[k]];
        if (link.fromPort != pin) continue;
        const std::int32_t target = link.toNodeId;
        if (visited)
            Fire(executor, target, *visited);
        else
            FireNew(executor, target);
    }
}

// Stores the value under prefix + decimal id, reusing the key buffer and the entry.
void SetRuntimeValue(NodeGraphExecutor& executor, std::string_view prefix, std::int32_t id,
                     const RuntimeValue& value) {
    static std::string key;  // frame thread only, used up before anything else runs
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, id);
    key.assign(prefix).append(digits, end);
    const auto it = executor.runtimeValues.find(key);
    if (it != executor.runtimeValues.end())
        it->second = value;
    else
        executor.runtimeValues.emplace(key, value);
}

// The text read as a float the way stof reads it; 0 when no number starts it.
float NumberOr0(const std::string& text) {
    try {
        return orv::ParseFloat(text);
    } catch (const std::exception&) {
        return 0.0f;
    }
}

// An evaluated input as a number; fallback when the input gives nothing.
float InputNumber(NodeGraphExecutor& executor, Node& node, const std::string& pin, VisitedSet& visited,
                  float fallback) {
    const std::optional<VariantValue> value = EvaluateInputPin({executor, node}, pin, visited);
    if (!value) return fallback;
    switch (value->type) {
        case VariantValue::kNumber:
            return value->number;
        case VariantValue::kBool:
            return value->flag ? 1.0f : 0.0f;
        case VariantValue::kString:
            return NumberOr0(value->text);
        default:
            return 0.0f;
    }
}

// Whether an event of kind fires: names hold the down, held and up kinds.
bool EdgeFires(const std::string& kind, const char* const (&names)[3], bool down, bool was) {
    if (kind == names[0]) return down && !was;
    if (kind == names[1]) return down;
    if (kind == names[2]) return !down && was;
    return false;
}

constexpr const char* kKeyKinds[3] = {"key_down", "key_held", "key_up"};
constexpr const char* kMouseKinds[3] = {"mouse_down", "mouse_held", "mouse_up"};

// Writes the event node's flag and runs the node when it fired.
void Trigger(NodeGraphExecutor& executor, std::int32_t id, bool fire) {
    SetRuntimeValue(executor, "triggered_", id, RuntimeValue::FromBool(fire));
    if (fire) FireNew(executor, id);
}

void UpdateKeyPress(NodeGraphExecutor& executor, Node& node) {
    const std::int32_t id = node.id;
    const std::string& keyName = RunStateProperty(node, kKey);
    const std::string& kind = RunStateProperty(node, kKind);
    const auto& table = KeyNameTable();
    const auto found = table.find(keyName);
    const int code = found == table.end() ? 0 : found->second;
    if (static_cast<std::size_t>(code) >= NodeGraphExecutor::kKeyCount) return;  // no state kept for it
    // Read through the context: this ImGui's key array is not indexed by 1.89 codes.
    const bool down = g_UIContext->IsKeyDown(code);
    Trigger(executor, id, EdgeFires(kind, kKeyKinds, down, executor.previousKeyStates[code]));
    executor.previousKeyStates[code] = down;
}

int MouseButtonOf(const std::string& name) {
    constexpr std::pair<std::string_view, int> kButtons[] = {
        {"Left", 0}, {"Right", 1}, {"Middle", 2}, {"Button4", 3}, {"Button5", 4}};
    for (const auto& [buttonName, number] : kButtons)
        if (name == buttonName) return number;
    return -1;
}

void UpdateMouseClick(NodeGraphExecutor& executor, Node& node) {
    const std::int32_t id = node.id;
    const int button = MouseButtonOf(RunStateProperty(node, kButton));
    const std::string& kind = RunStateProperty(node, kKind);
    if (button < 0) return;
    const bool down = g_UIContext->IsMouseDown(button);
    const auto was = g_MouseButtonWasDown.find(button);
    Trigger(executor, id,
            EdgeFires(kind, kMouseKinds, down, was != g_MouseButtonWasDown.end() && was->second));
    g_MouseButtonWasDown[button] = down;
}

bool IsActive(Node& node) {
    return RunStateProperty(node, kActive) == "true";
}

void UpdateTimer(NodeGraphExecutor& executor, Node& node, float dt) {
    if (!IsActive(node)) return;
    const float rest = NumberOr0(RunStateProperty(node, kRemainingTime)) - dt;
    if (!(rest > 0.0f)) {
        RunStateProperty(node, kActive) = "false";
        return;
    }
    RunStateProperty(node, kRemainingTime) = orv::FormatFixed(rest);
    FireLinks(executor, node.id, "then");
}

void UpdateTick(NodeGraphExecutor& executor, Node& node) {
    FireNew(executor, node.id);
}

void UpdateDelayInterp(NodeGraphExecutor& executor, Node& node, float dt) {
    if (!IsActive(node)) return;
    const std::int32_t id = node.id;
    float elapsed = NumberOr0(RunStateProperty(node, kElapsed));
    VisitedSet visited;
    const float duration = InputNumber(executor, node, "duration", visited, 1.0f);
    elapsed += dt;
    const float ratio = elapsed / duration;
    const float progress = ratio > 1.0f ? 1.0f : (ratio > 0.0f ? ratio : 0.0f);  // NaN gives 0
    RunStateProperty(node, kElapsed) = orv::FormatFixed(elapsed);
    SetRuntimeValue(executor, "progress_", id, RuntimeValue::FromFloat(progress));
    if (!(elapsed >= duration)) return;
    RunStateProperty(node, kActive) = "false";
    RunStateProperty(node, kElapsed) = "0.0";
    FireLinks(executor, id, "then");
}

void UpdateMoveTo(NodeGraphExecutor& executor, Node& node, float dt) {
    if (!IsActive(node)) return;
    const std::int32_t id = node.id;
    VisitedSet inputs;
    const float a = InputNumber(executor, node, "A", inputs, 0.0f);
    const float b = InputNumber(executor, node, "B", inputs, 1.0f);
    float duration = InputNumber(executor, node, "duration", inputs, 1.0f);
    if (!(duration > 0.001f)) duration = 0.001f;
    const std::string* stored = node.FindProperty(kValue);
    float value = stored ? NumberOr0(*stored) : a;
    const float step = std::fabs(b - a) / duration * dt;
    const bool arrived = step >= std::fabs(b - value);
    if (arrived)
        value = b;
    else
        value += b - value > 0.0f ? step : -step;
    if (arrived) RunStateProperty(node, kActive) = "false";
    RunStateProperty(node, kValue) = orv::FormatFixed(value);
    SetRuntimeValue(executor, "result_", id, RuntimeValue::FromFloat(value));
    VisitedSet firings;
    FireLinks(executor, id, arrived ? "done" : "then", &firings);
}

// One sub-pass: every node of the snapshot still present with that kind, in order.
template <typename Update>
void ForEachOfKind(NodeGraphExecutor& executor, const Snapshot& snapshot, NodeType kind, Update&& update) {
    for (const SnapshotEntry& entry : snapshot) {
        if (entry.type != kind) continue;
        Guarded(entry.id, [&] {
            if (Node* node = Resolve(executor, entry)) update(*node);
        });
    }
}

}  // namespace

const std::unordered_map<std::string, int>& KeyNameTable() {
    static const std::unordered_map<std::string, int> table = [] {
        constexpr int kImGuiKeyA = 546;  // 1.89 numbers "A" to "Z" in a row
        std::unordered_map<std::string, int> made = {
            {"Space", 524},     {"Enter", 525},      {"Tab", 512},        {"Escape", 526},
            {"Up", 515},        {"Down", 516},       {"Left", 513},       {"Right", 514},
            {"Left Ctrl", 527}, {"Right Ctrl", 531}, {"Left Shift", 528}, {"Right Shift", 532},
            {"Left Alt", 529},  {"Right Alt", 533}};
        for (char letter = 'A'; letter <= 'Z'; ++letter)
            made.emplace(std::string(1, letter), kImGuiKeyA + letter - 'A');
        return made;
    }();
    return table;
}

void UpdateEventNodes(NodeGraphExecutor& executor) {
    const SnapshotLease lease(executor);
    const Snapshot& nodes = lease.entries;
    const float dt = GetFrameDeltaTime();
    if (g_UIContext && g_UIContext->GetIO())
        ForEachOfKind(executor, nodes, KeyPress, [&](Node& node) { UpdateKeyPress(executor, node); });
    if (g_UIContext)
        ForEachOfKind(executor, nodes, MouseClick, [&](Node& node) { UpdateMouseClick(executor, node); });
    ForEachOfKind(executor, nodes, Timer, [&](Node& node) { UpdateTimer(executor, node, dt); });
    ForEachOfKind(executor, nodes, Tick, [&](Node& node) { UpdateTick(executor, node); });
    ForEachOfKind(executor, nodes, DelayInterp, [&](Node& node) { UpdateDelayInterp(executor, node, dt); });
    ForEachOfKind(executor, nodes, MoveTo, [&](Node& node) { UpdateMoveTo(executor, node, dt); });
}
