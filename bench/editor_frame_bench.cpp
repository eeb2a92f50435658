// Editor frame figures beside their baseline: an idle DrawEventTick over a copy of the sample
// tree (its start-up script running, console and browser hidden) against a headless frame
// that draws what that frame shows, the view cube, with the overlay and Dear ImGui directly;
// and the heap allocations of idle frames once warm.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "figure_reporter.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/tool_overlays.h"
#include "orvEditor/ui_editor.h"
#include "orvRender/default_ui_context.h"
#include "tests/support/counting_operator_new.h"

namespace fs = std::filesystem;

namespace {

constexpr int kAllocationFrames = 100;
const fs::path kRoot = fs::temp_directory_path() / ("orv_editor_frame_bench_" + std::to_string(::getpid()));

// The editor started once in a copy of the sample tree, working folder bin/.
UIEditor& Editor() {
    static UIEditor* editor = [] {
        const fs::path sample = fs::path(ORV_SOURCE_DIR) / "sample";
        fs::remove_all(kRoot);
        fs::copy(sample, kRoot, fs::copy_options::recursive);
        fs::create_directories(kRoot / "bin");
        fs::current_path(kRoot / "bin");
        auto* made = new UIEditor();
        made->InitEditor();
        return made;
    }();
    return *editor;
}

void BM_EditorIdleFrame(benchmark::State& state) {
    UIEditor& editor = Editor();
    for (auto _ : state) {
        editor.DrawEventTick();
        g_UIContext->DrawUI();
    }
}

// What the idle editor frame draws, on the same context: the root window and the view cube.
void BM_DirectFrame(benchmark::State& state) {
    Editor();
    const ImVec2 scale(1, 1), origin(0, 0);
    for (auto _ : state) {
        g_UIContext->BeginFrame();
        DrawViewCubeGizmo(scale, origin);
        g_UIContext->End();
        g_UIContext->EndFrame();
        g_UIContext->DrawUI();
    }
}

long IdleFrameAllocations() {
    UIEditor& editor = Editor();
    for (int i = 0; i < 10; ++i) editor.DrawEventTick();
    const long before = orv::test::HeapAllocations();
    for (int i = 0; i < kAllocationFrames; ++i) editor.DrawEventTick();
    return orv::test::HeapAllocations() - before;
}

double Fastest(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

BENCHMARK(BM_EditorIdleFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly();
BENCHMARK(BM_DirectFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly();

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    orv::bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double editor = reporter.Find("BM_EditorIdleFrame", "min").cpuNs;
    const double direct = reporter.Find("BM_DirectFrame", "min").cpuNs;
    const long allocations = IdleFrameAllocations();
    std::printf("\n== Editor frame figures ==\n");
    std::printf("idle frame: editor %.1f us, drawn directly %.1f us  ratio %.2f (limit 1.50)\n", editor / 1e3,
                direct / 1e3, editor / direct);
    std::printf("heap allocations over %d idle frames: %ld (limit 0)\n", kAllocationFrames, allocations);
    benchmark::Shutdown();
    std::error_code ignored;
    fs::current_path(fs::temp_directory_path(), ignored);
    fs::remove_all(kRoot, ignored);
    return 0;
}
