// UI context figures beside their baseline: a headless frame of 1,000 buttons drawn
// through IUIContext against the same frame drawn with Dear ImGui directly.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "figure_reporter.h"
#include "orvRender/default_ui_context.h"

namespace {

// Times a frame of buttons drawn by two routes and prints the ratio of their fastest CPU times.
// Both routes share one lazily built DefaultUIContext and one prebuilt label table, so string
// building stays out of the comparison after the first use. The direct route has to repeat the
// window setup of the wrapped one; a change to either frame must be mirrored in the other, or the
// ratio compares different work.
constexpr int kButtons = 1000;
constexpr int kPerRow = 10;

DefaultUIContext& Context() {
    // Held through a pointer that is not deleted, so no context destructor runs during static
    // destruction at exit.
    static DefaultUIContext* context = [] {
        auto* made = new DefaultUIContext();
        // 1000 buttons at 10 per row make 100 rows, which leaves 32 pixels of height for each.
        made->SetDisplaySize(ImVec2(1920, 3200));  // room for every button, none clipped
        made->Create();
        return made;
    }();
    return *context;
}

const std::vector<std::string>& Labels() {
    static const std::vector<std::string> labels = [] {
        std::vector<std::string> made;
        for (int i = 0; i < kButtons; ++i) made.push_back("Button " + std::to_string(i));
        return made;
    }();
    return labels;
}

void BM_ButtonsThroughContext(benchmark::State& state) {
    IUIContext& ui = Context();
    for (auto _ : state) {
        ui.BeginFrame();
        for (int i = 0; i < kButtons; ++i) {
            // Indices 0, 10, 20 and so on start a new row; the others stay on the line of the
            // button before.
            if (i % kPerRow != 0) ui.SameLine();
            benchmark::DoNotOptimize(ui.Button(Labels()[i].c_str()));
        }
        ui.End();
        ui.EndFrame();
        ui.DrawUI();
    }
    state.SetItemsProcessed(state.iterations() * kButtons);
}

// The same frame on the same ImGui context: what BeginFrame and EndFrame do, by hand.
void BM_ButtonsDirect(benchmark::State& state) {
    // Called for its side effect: the ImGui context must exist before GetIO, even when a filter
    // runs this benchmark alone.
    Context();
    ImGuiIO& io = ImGui::GetIO();
    for (auto _ : state) {
        io.DeltaTime = 1.0f / 60.0f;
        ImGui::NewFrame();
        // Position and size apply to the next Begin, so both calls must come before it.
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(io.DisplaySize);
        ImGui::Begin("##OrvaneRoot", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                         ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoNavFocus);
        for (int i = 0; i < kButtons; ++i) {
            if (i % kPerRow != 0) ImGui::SameLine();
            benchmark::DoNotOptimize(ImGui::Button(Labels()[i].c_str()));
        }
        ImGui::End();
        ImGui::Render();
    }
    state.SetItemsProcessed(state.iterations() * kButtons);
}

using orv::bench::Fastest;

BENCHMARK(BM_ButtonsThroughContext)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly();
BENCHMARK(BM_ButtonsDirect)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly();

}  // namespace

int main(int argc, char** argv) {
    orv::bench::InitializeInterleaved(argc, argv);
    orv::bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Noise mostly adds time, so the fastest repetition is the steadiest figure; 120 us against
    // 100 us prints 1.20, right at the limit.
    const double through = reporter.Find("BM_ButtonsThroughContext", "min").cpuNs;
    const double direct = reporter.Find("BM_ButtonsDirect", "min").cpuNs;
    std::printf("\n== UI context figures ==\n");
    std::printf("frame of %d buttons: IUIContext %.1f us, ImGui directly %.1f us  ratio %.2f (limit 1.20)\n",
                kButtons, through / 1e3, direct / 1e3, through / direct);
    benchmark::Shutdown();
    return 0;
}
