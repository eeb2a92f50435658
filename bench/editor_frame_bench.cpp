// Editor frame figures beside their baseline: an idle DrawEventTick over a copy of the sample
// tree (its start panel shown, its start-up script running, console and browser hidden)
// against a headless frame that draws what that frame shows, the start panel's windows with
// their labels and buttons and the view cube, with Dear ImGui directly; and the heap
// allocations of idle frames once warm.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "figure_reporter.h"
#include "orvEditor/canvas_ui.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/tool_overlays.h"
#include "orvEditor/ui_button.h"
#include "orvEditor/ui_editor.h"
#include "orvEditor/value_elements.h"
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

// The visible panels as plain windows: background colour and rounding, each label as text
// and each button as a button with its colours and rounding.
void DrawPanelsDirectly() {
    for (const UIPanel& panel : panels) {
        if (!panel.visible) continue;
        ImGui::SetNextWindowPos(panel.position, ImGuiCond_Always);
        ImGui::SetNextWindowSize(panel.size, ImGuiCond_Always);
        ImGui::PushStyleColor(ImGuiCol_WindowBg, panel.bgColor);
        ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, panel.rounding);
        ImGui::Begin(panel.name.c_str(), nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize);
        for (const auto& element : panel.elements) {
            ImGui::SetCursorScreenPos(
                ImVec2(panel.position.x + element->position.x, panel.position.y + element->position.y));
            if (const auto* label = dynamic_cast<const UILabel*>(element.get())) {
                ImGui::TextUnformatted(label->text.c_str());
            } else if (const auto* button = dynamic_cast<const UIButton*>(element.get())) {
                ImGui::PushStyleColor(ImGuiCol_Button, button->style.bgColor);
                ImGui::PushStyleColor(ImGuiCol_ButtonHovered, button->style.hoverColor);
                ImGui::PushStyleColor(ImGuiCol_ButtonActive, button->style.activeColor);
                ImGui::PushStyleColor(ImGuiCol_Text, button->style.textColor);
                ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, button->style.cornerRounding);
                ImGui::Button(button->label.c_str(), element->size);
                ImGui::PopStyleVar();
                ImGui::PopStyleColor(4);
            }
        }
        ImGui::End();
        ImGui::PopStyleVar();
        ImGui::PopStyleColor();
    }
}

// What the idle editor frame draws, on the same context: the root window, the start panel
// and the view cube.
void BM_DirectFrame(benchmark::State& state) {
    Editor();
    const ImVec2 scale(1, 1), origin(0, 0);
    for (auto _ : state) {
        g_UIContext->BeginFrame();
        DrawPanelsDirectly();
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

using orv::bench::Fastest;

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
    orv::bench::InitializeInterleaved(argc, argv);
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
