// Event runtime figures beside their baseline: UpdateEventNodes over 100 executors of
// 10 idle event nodes (no key or button down, no timed node running) against a
// hand-written loop making the same property reads, input reads and runtime-value
// writes over the same nodes; and the heap allocations of a steady-state pass, counted
// by a replaced global operator new.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "figure_reporter.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/event_runtime.h"
#include "orvRender/default_ui_context.h"
#include "tests/support/counting_operator_new.h"

namespace {

constexpr int kExecutors = 100;
// Must equal the number of Create calls in Executors, 4 + 3 + 3, because the item counts and the
// printed line are worked out from it.
constexpr int kNodesPerExecutor = 10;

// Four KeyPress, three MouseClick and one of each timed kind, all idle.
std::vector<NodeGraphExecutor>& Executors() {
    // Built once and kept until the process ends, so both benchmarks and the allocation count work
    // on the same nodes, along with the key states and runtime values stored in them.
    static std::vector<NodeGraphExecutor>* executors = [] {
        auto* made = new std::vector<NodeGraphExecutor>(kExecutors);
        for (NodeGraphExecutor& executor : *made) {
            // The second argument is the kind of event, one of the strings that BM_HandWrittenLoop
            // hands to Fires for comparison.
            executor.CreateKeyPressNode("A", "key_down", ImVec2());
            executor.CreateKeyPressNode("Space", "key_held", ImVec2());
            executor.CreateKeyPressNode("Left Shift", "key_up", ImVec2());
            executor.CreateKeyPressNode("Escape", "key_down", ImVec2());
            executor.CreateMouseClickNode("Left", "mouse_down", ImVec2());
            executor.CreateMouseClickNode("Right", "mouse_held", ImVec2());
            executor.CreateMouseClickNode("Middle", "mouse_up", ImVec2());
            // The three timed nodes stay as created; nothing here sets their "active" property.
            executor.CreateTimerNode(ImVec2());
            executor.CreateDelayInterpNode(ImVec2());
            executor.CreateMoveToNode(ImVec2());
        }
        return made;
    }();
    return *executors;
}

// The headless context with a frame left open, as the pass runs inside the editor frame.
void OpenFrame() {
    // The static makes this happen once however many callers there are. A second BeginFrame
    // without an EndFrame would break the frame order, and this frame is deliberately left
    // unclosed.
    static const bool opened = [] {
        // A cast to a reference throws std::bad_cast if the context is of another type, so a wrong
        // setup stops here.
        auto& ui = dynamic_cast<DefaultUIContext&>(*g_UIContext);
        ui.Create();
        ui.BeginFrame();
        return true;
    }();
    (void)opened;
}

void BM_UpdateEventNodes(benchmark::State& state) {
    OpenFrame();
    std::vector<NodeGraphExecutor>& executors = Executors();
    for (auto _ : state)
        for (NodeGraphExecutor& executor : executors) UpdateEventNodes(executor);
    state.SetItemsProcessed(state.iterations() * kExecutors * kNodesPerExecutor);
}

// Tells whether a node triggers, given the input's state now and at the previous look. With down
// and was both true, the held kind fires but the down kind does not, since that one needs the
// change from up to down. The up kind needs the opposite change. An unknown kind never fires, and
// neither does any kind while the input stays up.
bool Fires(const std::string& kind, const char* downKind, const char* heldKind, const char* upKind, bool down,
           bool was) {
    return (kind == downKind && down && !was) || (kind == heldKind && down) ||
           (kind == upKind && !down && was);
}

void WriteFlag(NodeGraphExecutor& executor, std::string& key, std::int32_t id, bool value) {
    // The longest 32-bit value, -2147483648, takes 11 characters, so the conversion cannot run out
    // of room and ec needs no test.
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, id);
    // For id 42 this gives "triggered_42". The string belongs to the caller and keeps its capacity
    // between calls, so building the key doesn't allocate each time.
    key.assign("triggered_").append(digits, end);
    // The first pass inserts the entry; later passes find it and only overwrite its value.
    executor.runtimeValues[key] = RuntimeValue::FromBool(value);
}

// Gives the button number that indexes g_MouseButtonWasDown and goes to IsMouseDown, or -1 for an
// unknown name, which the caller must check before using it as an index.
int ButtonOf(const std::string& name) {
    if (name == "Left") return 0;
    if (name == "Right") return 1;
    if (name == "Middle") return 2;
    if (name == "Button4") return 3;
    if (name == "Button5") return 4;
    return -1;
}

// What the pass does for idle nodes, written out directly over each node list.
void BM_HandWrittenLoop(benchmark::State& state) {
    OpenFrame();
    std::vector<NodeGraphExecutor>& executors = Executors();
    // Built once, so looking up a property creates no string inside the timed loop.
    static const std::string kKey = "key", kKind = "kind", kButton = "button", kActive = "active";
    std::string key;
    const auto& names = KeyNameTable();
    for (auto _ : state) {
        for (NodeGraphExecutor& executor : executors) {
            // One read of the input state per executor. The result is unused, so DoNotOptimize
            // keeps it from being discarded.
            benchmark::DoNotOptimize(g_UIContext->GetIO());
            for (Node& node : executor.Nodes()) {
                switch (node.type) {
                    case KeyPress: {
                        const std::string& kind = node.EditProperty(kKind);
                        const auto found = names.find(node.EditProperty(kKey));
                        // A name missing from the table falls back to code 0 and is still
                        // processed like any other key.
                        const int code = found == names.end() ? 0 : found->second;
                        const bool down = g_UIContext->IsKeyDown(code);
                        // Has to be read before the new state is stored below, or was would equal
                        // down and no press or release could be seen.
                        const bool was = executor.previousKeyStates[code];
                        WriteFlag(executor, key, node.id,
                                  Fires(kind, "key_down", "key_held", "key_up", down, was));
                        executor.previousKeyStates[code] = down;
                        break;
                    }
                    case MouseClick: {
                        const int button = ButtonOf(node.EditProperty(kButton));
                        const std::string& kind = node.EditProperty(kKind);
                        // Leaves the switch, so a node with an unknown button writes no flag and
                        // touches no state.
                        if (button < 0) break;
                        const bool down = g_UIContext->IsMouseDown(button);
                        // Mouse states sit in one global table used by all executors, whereas key
                        // states are kept in each executor. The reference lets the later
                        // assignment update the table.
                        bool& was = g_MouseButtonWasDown[button];
                        WriteFlag(executor, key, node.id,
                                  Fires(kind, "mouse_down", "mouse_held", "mouse_up", down, was));
                        was = down;
                        break;
                    }
                    case Timer:
                    case DelayInterp:
                    case MoveTo:
                        // An idle timed node costs one property read and a comparison, and
                        // DoNotOptimize keeps both in the loop.
                        benchmark::DoNotOptimize(node.EditProperty(kActive) == "true");
                        break;
                    default:
                        break;
                }
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kExecutors * kNodesPerExecutor);
}

// Heap allocations of one pass over every executor once the first pass has run.
long SteadyStateAllocations() {
    OpenFrame();
    // This pass creates the "triggered_" entries and whatever else is made on first use, so that
    // the second pass shows only what recurs.
    for (NodeGraphExecutor& executor : Executors()) UpdateEventNodes(executor);
    const long before = orv::test::HeapAllocations();
    for (NodeGraphExecutor& executor : Executors()) UpdateEventNodes(executor);
    // The total for one pass over the 100 executors, not an average per node.
    return orv::test::HeapAllocations() - before;
}

using orv::bench::Fastest;

// main looks the result up by this function's name and "min", so the two places must agree.
BENCHMARK(BM_UpdateEventNodes)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly();
BENCHMARK(BM_HandWrittenLoop)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly();

}  // namespace

int main(int argc, char** argv) {
    orv::bench::InitializeInterleaved(argc, argv);
    // Runs before the benchmarks, so the executors are created here and already warm when timing
    // starts.
    const long allocations = SteadyStateAllocations();
    orv::bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double pass = reporter.Find("BM_UpdateEventNodes", "min").cpuNs;
    const double loop = reporter.Find("BM_HandWrittenLoop", "min").cpuNs;
    std::printf("\n== Event runtime figures ==\n");
    // The ratio divides the pass by the loop: 1.00 means UpdateEventNodes costs no more than the
    // bare reads and writes, and 1.50 means half as much again.
    std::printf(
        "%d executors x %d idle event nodes: UpdateEventNodes %.1f us, hand-written loop %.1f us  "
        "ratio %.2f (limit 1.50)\n",
        kExecutors, kNodesPerExecutor, pass / 1e3, loop / 1e3, pass / loop);
    std::printf("heap allocations in a steady-state pass: %ld (limit 0)\n", allocations);
    benchmark::Shutdown();
    return 0;
}
