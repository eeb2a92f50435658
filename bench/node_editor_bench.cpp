// Node Editor figures beside their baseline: a headless frame of the "Node Editor" window
// showing 1,000 nodes and 1,000 links, against a frame that draws the same rectangles,
// texts, circles, triangles and curves straight onto a window's draw list. Also counts
// the heap allocations of an idle frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "figure_reporter.h"
#include "orvCore/shared_records.h"
#include "orvEditor/editor_variables.h"
#include "orvEditor/node_editor.h"
#include "orvRender/default_ui_context.h"
#include "orvRender/render_globals.h"
#include "tests/support/counting_imgui_allocator.h"
#include "tests/support/sample_graph.h"

namespace {

// Serves both as the node count handed to BuildSampleGraph() and as the items per iteration, so
// the items/s of both benchmarks reads as nodes per second.
constexpr int kNodes = 1000;

// Built on the first call and never deleted, so its destructor does not run at exit. The display
// size is set before Create(), and the mouse position is given once here, not per frame, so no
// benchmark moves the pointer.
DefaultUIContext& Context() {
    static DefaultUIContext* context = [] {
        auto* made = new DefaultUIContext();
        made->SetDisplaySize(ImVec2(3840, 2160));
        made->Create();
        orvrender::HeadlessInput input;
        input.mousePos = ImVec2(300, 300);
        made->SetFrameInput(input);
        return made;
    }();
    return *context;
}

void EditorFrame() {
    orvrender::RunUIFrame(Context(), [] {
        DrawNodeEditor();
        Context().End();
    });
}

// The primitives one editor frame draws for the graph, in order.
struct Primitive {
    // The kind decides which fields Draw() reads: the rectangles use a and b as corners, Text uses
    // a, Circle uses a as its centre, Triangle uses a to c and Curve uses a to d. Primitives are
    // built by position in braces, so a change to the order of the fields must be carried into
    // each push_back.
    enum Kind { RectFilled, Rect, Text, Circle, Triangle, Curve } kind;
    ImVec2 a, b, c, d;
    ImU32 colour;
    float size;  // rounding, thickness or radius
    int segments;
    // An owned copy, because the list is drawn long after the local NodeLayout that supplied the
    // label has gone.
    std::string text;
};

// Appends one pin whose centre is p, already in screen coordinates. A labelled exec pin gives
// three primitives (text, circle, triangle) and a labelled data pin two; an empty label takes one
// off either count.
void AddPin(std::vector<Primitive>& out, const PinLayout& pin, ImVec2 p, bool exec, bool output) {
    if (!pin.label.empty())
        out.push_back({Primitive::Text,
                       ImVec2(p.x + 20, p.y - 6),
                       {},
                       {},
                       {},
                       0xE6C8C8C8,
                       0,
                       0,
                       std::string(pin.label)});
    if (exec) {
        // Mirrors the arrow so that it points out of an output and into an input. With p.x = 100,
        // an output has its base at x = 93 and its tip at 112, while an input has its base at 107
        // and its tip at 88.
        const float dir = output ? 1.0f : -1.0f;
        out.push_back({Primitive::Circle, p, {}, {}, {}, IM_COL32(40, 40, 40, 255), 12, 16, {}});
        out.push_back({Primitive::Triangle,
                       ImVec2(p.x - 7 * dir, p.y - 12),
                       ImVec2(p.x - 7 * dir, p.y + 12),
                       ImVec2(p.x + 12 * dir, p.y),
                       {},
                       IM_COL32_WHITE,
                       0,
                       0,
                       {}});
    } else {
        out.push_back(
            {Primitive::Circle, p, {}, {}, {}, GetPortColor(std::string(pin.type), false), 10.5f, 20, {}});
    }
}

// Takes a snapshot of the whole graph in absolute screen coordinates. It runs once during setup,
// so the baseline frame pays for drawing only, not for measuring nodes or finding pins. A
// different origin would need a new snapshot.
std::vector<Primitive> PrimitivesOfGraph(ImVec2 origin) {
    std::vector<Primitive> out;
    for (const Node& node : g_GraphExecutor.Nodes()) {
        const NodeLayout layout = ComputeNodeLayout(node, ui_Font);
        const ImVec2 min(origin.x + node.position.x, origin.y + node.position.y);
        const ImVec2 max(min.x + layout.width, min.y + layout.height);
        // Background, border, title and then pins: the draw list paints in order, so the filled
        // rectangle has to come first or it would cover the rest of its node.
        out.push_back({Primitive::RectFilled, min, max, {}, {}, IM_COL32(30, 30, 30, 200), 6, 0, {}});
        out.push_back({Primitive::Rect, min, max, {}, {}, IM_COL32(200, 200, 200, 255), 6, 0, {}});
        out.push_back({Primitive::Text,
                       ImVec2(min.x + 20, min.y + 6),
                       {},
                       {},
                       {},
                       IM_COL32(255, 255, 255, 210),
                       0,
                       0,
                       node.name});
        // An output also counts as exec when its name starts with "then", as "then0" does,
        // whatever its type; an input is judged by its type alone.
        for (const PinLayout& pin : layout.outputs)
            AddPin(out, pin, ImVec2(min.x + pin.offset.x, min.y + pin.offset.y),
                   pin.type == "exec" || pin.name.starts_with("then"), true);
        for (const PinLayout& pin : layout.inputs)
            AddPin(out, pin, ImVec2(min.x + pin.offset.x, min.y + pin.offset.y), pin.type == "exec", false);
    }
    // Links follow after all nodes, so the curves are painted over the node boxes.
    for (const NodeLink& link : g_GraphExecutor.Links()) {
        const ImVec2 start = GetPinScreenPos(link.fromNodeId, link.fromPort, true, origin);
        const ImVec2 end = GetPinScreenPos(link.toNodeId, link.toPort, false, origin);
        // The inner control points lie 40 pixels out horizontally, so a curve leaves its output to
        // the right and enters its input from the left: a link from x = 100 to x = 300 gets
        // control points at 140 and 260.
        out.push_back({Primitive::Curve,
                       start,
                       ImVec2(start.x + 40, start.y),
                       ImVec2(end.x - 40, end.y),
                       end,
                       0xFF969696u,
                       5,
                       0,
                       {}});
    }
    return out;
}

void Draw(ImDrawList* list, const Primitive& p) {
    switch (p.kind) {
        case Primitive::RectFilled:
            list->AddRectFilled(p.a, p.b, p.colour, p.size);
            break;
        case Primitive::Rect:
            // Here size is the corner rounding, so the flags (0) and the one-pixel thickness are
            // written out; for a Curve the same field is the thickness.
            list->AddRect(p.a, p.b, p.colour, p.size, 0, 1.0f);
            break;
        case Primitive::Text:
            list->AddText(p.a, p.colour, p.text.data(), p.text.data() + p.text.size());
            break;
        case Primitive::Circle:
            list->AddCircleFilled(p.a, p.size, p.colour, p.segments);
            break;
        case Primitive::Triangle:
            list->AddTriangleFilled(p.a, p.b, p.c, p.colour);
            break;
        case Primitive::Curve:
            list->AddBezierCubic(p.a, p.b, p.c, p.d, p.colour, p.size);
            break;
    }
}

struct Setup {
    orv::test::SampleVariables vars;
    std::vector<Primitive> primitives;
    ImVec2 clipMin, clipMax;
};

// The graph and its snapshot, shared by both benchmarks and the allocation count. Whichever runs
// first builds them; the object is never deleted, so vars stays alive as long as the graph built
// with it.
Setup& Graph() {
    static Setup* setup = [] {
        auto* made = new Setup();
        // Set before the first EditorFrame(), as DrawNodeEditor() is given no context as an
        // argument.
        g_UIContext = &Context();
        orv::test::BuildSampleGraph(made->vars, kNodes, 25, ImVec2(170, 150), false);
        for (int i = 0; i < 5; ++i) EditorFrame();  // lays the window out
        // Read only after the warm-up frames, since the snapshot fixes this origin into each of
        // its coordinates.
        const ImVec2 origin = g_NodeEditorState.canvasOrigin;
        made->primitives = PrimitivesOfGraph(origin);
        made->clipMin = origin;
        made->clipMax = ImVec2(origin.x + 1900, 2160);
        return made;
    }();
    return *setup;
}

void BM_EditorFrame(benchmark::State& state) {
    // Called ahead of the loop so that building the graph and the warm-up frames are not timed.
    Graph();
    for (auto _ : state) EditorFrame();
    state.SetItemsProcessed(state.iterations() * kNodes);
}

// Replays the snapshot through a full UI frame of its own, so the cost of beginning, ending and
// rendering a frame is on both sides of the ratio.
void BM_PrimitivesFrame(benchmark::State& state) {
    const Setup& setup = Graph();
    IUIContext& ui = Context();
    for (auto _ : state) {
        ui.BeginFrame();
        ui.SetNextWindowPos(ImVec2(0, 0));
        ui.SetNextWindowSize(ui.GetScreenSize());
        ui.Begin("Primitives", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove);
        ImDrawList* list = ui.GetWindowDrawList();
        // Passing true intersects this rectangle with the window's own clip rectangle instead of
        // replacing it.
        list->PushClipRect(setup.clipMin, setup.clipMax, true);
        for (const Primitive& p : setup.primitives) Draw(list, p);
        list->PopClipRect();
        ui.End();
        // The first End() matches the Begin() above; this second one corresponds to the End() that
        // EditorFrame() adds after DrawNodeEditor().
        ui.End();
        ui.EndFrame();
        ui.DrawUI();
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}

using orv::bench::Fastest;

// Fastest is registered under the name "min", which main() looks up; renaming the statistic here
// means changing the lookup too.
BENCHMARK(BM_EditorFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly();
BENCHMARK(BM_PrimitivesFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly();

// Allocations per idle editor frame, after warm-up.
double IdleAllocations() {
    Graph();
    orv::test::CountImGuiAllocations();
    // Ten frames run uncounted first, so that buffers which grow once and are then reused do not
    // show up in the figure.
    for (int i = 0; i < 10; ++i) EditorFrame();
    constexpr int kFrames = 100;
    const long before = orv::test::HeapAllocations();
    for (int i = 0; i < kFrames; ++i) EditorFrame();
    // The cast comes before the division, so fractions survive: 50 allocations over 100 frames
    // give 0.50, not 0.
    return static_cast<double>(orv::test::HeapAllocations() - before) / kFrames;
}

}  // namespace

int main(int argc, char** argv) {
    orv::bench::InitializeInterleaved(argc, argv);
    // Set before any benchmark runs, because the first frames are already drawn inside Graph().
    GetRegisteredVar<bool>("ui_editor_mode") = true;
    orv::bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double editor = reporter.Find("BM_EditorFrame", "min").cpuNs;
    const double primitives = reporter.Find("BM_PrimitivesFrame", "min").cpuNs;
    // Runs after the timed benchmarks, so CountImGuiAllocations() is not called until both timings
    // are done.
    const double allocations = IdleAllocations();
    std::printf("\n== Node Editor figures ==\n");
    // The times are CPU nanoseconds, divided by 1e3 for microseconds: 3,000 us against 2,000 us
    // prints a ratio of 1.50, exactly the limit.
    std::printf(
        "frame of %d nodes and %zu links: editor %.1f us, same primitives %.1f us  ratio %.2f (limit 1.50)\n",
        kNodes, g_GraphExecutor.Links().size(), editor / 1e3, primitives / 1e3, editor / primitives);
    std::printf("heap allocations per idle editor frame: %.2f (limit 0)\n", allocations);
    benchmark::Shutdown();
    return 0;
}
