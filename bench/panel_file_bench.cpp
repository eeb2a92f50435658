// The panel file beside its baselines: loading a file of 1,000 elements over 20 panels
// (every saved class) against running the same chunk alone in a fresh base-only state, and
// saving that canvas against the same run plus writing the same bytes whole by hand.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "figure_reporter.h"
#include "orvEditor/canvas_ui.h"
#include "orvEditor/panel_file.h"
#include "orvEditor/scene_objects_element.h"
#include "orvEditor/ui_button.h"
#include "orvEditor/ui_image.h"
#include "orvEditor/value_elements.h"
#include "orvLua/orvlua.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPanels = 20;
constexpr int kPerPanel = 50;
// Must match the kinds MakeElement() tells apart: 0 to 11 have a case and 12 falls to the default.
// A new case needs a higher count here, or index % kClasses never reaches it. Over 1,000 elements,
// kinds 0 to 11 occur 77 times each and kind 12 occurs 76 times.
constexpr int kClasses = 13;

std::unique_ptr<UIElement> MakeElement(int kind, int index) {
    // The quotes inside the text make the saver escape its strings; the text area below adds a
    // line break for the same purpose.
    const std::string text = "item " + std::to_string(index) + " \"quoted\"";
    switch (kind) {
        case 0: {
            auto e = std::make_unique<UIButton>();
            e->label = text;
            e->script = "run.lua";
            return e;
        }
        case 1: {
            auto e = std::make_unique<UICheckbox>();
            e->label = text;
            return e;
        }
        case 2: {
            auto e = std::make_unique<UILabel>();
            e->text = text;
            return e;
        }
        case 3:
            return std::make_unique<UIDragFloat3>();
        case 4:
            return std::make_unique<UISeparator>();
        case 5:
            return std::make_unique<UISliderInt>();
        case 6:
            return std::make_unique<UISliderFloat>();
        case 7:
            return std::make_unique<UIDragFloat>();
        case 8:
            return std::make_unique<UIComboBox>();
        case 9: {
            auto e = std::make_unique<UIImage>();
            e->imagePaths = {"a.png", "b.png"};
            return e;
        }
        case 10: {
            auto e = std::make_unique<UIInputTextArea>();
            *e->text = text + "\nsecond line";
            return e;
        }
        case 11:
            return CreateCross2DWindow();
        default:
            return CreateSceneObjectsElement();
    }
}

// Clears the canvas first, so a second call rebuilds the same 20 panels instead of adding 20 more.
void FillCanvas() {
    panels.clear();
    for (int p = 0; p < kPanels; ++p) {
        UIPanel panel;
        panel.id = panel.name = "Panel " + std::to_string(p);
        panel.position = ImVec2(10.5f * p, 20.25f);
        panel.size = ImVec2(300, 400);
        for (int i = 0; i < kPerPanel; ++i) {
            // Numbers elements across the whole canvas, which keeps ids unique between panels:
            // panel 2, element 5 is index 105, and 105 % 13 = 1 makes it a checkbox.
            const int index = p * kPerPanel + i;
            std::unique_ptr<UIElement> element = MakeElement(index % kClasses, index);
            element->id = "e" + std::to_string(index);
            element->position = ImVec2(float(i), float(i) * 0.5f);
            element->size = ImVec2(120, 24);
            panel.elements.push_back(std::move(element));
        }
        panels.push_back(std::move(panel));
    }
}

// A deployed-program tree of its own: bin/ is the working folder, the file lies in ../scripts.
struct Tree {
    // The process id in the folder name keeps two simultaneous runs apart.
    Tree() : root(fs::temp_directory_path() / ("orv_panel_bench_" + std::to_string(::getpid()))) {
        fs::create_directories(root / "bin");
        fs::create_directories(root / "scripts");
        fs::create_directories(root / "configs");
        previous = fs::current_path();
        // The panel path is relative, so the working folder has to change before the file is
        // saved, and it must stay changed while the benchmarks run.
        fs::current_path(root / "bin");
        FillCanvas();
        SaveCanvasPanels(kPanelFilePath);
        std::ifstream in(kPanelFilePath, std::ios::binary);
        // Read back in binary, so WriteBytesByHand() writes exactly what the saver produced.
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ~Tree() {
        // Leaves the folder before deleting it. The error_code overload then keeps a failed
        // removal from throwing out of the destructor.
        fs::current_path(previous);
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    fs::path root;
    fs::path previous;
    std::string bytes;
};

// Created by the first benchmark that asks and destroyed at normal exit, so the benchmarks share
// one tree however their repetitions are interleaved.
Tree& TheTree() {
    static Tree tree;
    return tree;
}

// Reading the file and creating and closing the Lua state all count as part of the baseline. The
// "@" in front of the chunk name is Lua's mark for a file name, used in its messages.
void RunChunkOnce(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    orvlua::State lua(orvlua::Libs::Base);
    benchmark::DoNotOptimize(orvlua::RunChunk(lua, text, "@" + path).Ok());
}

void LoadPanelFile(benchmark::State& state) {
    TheTree();
    for (auto _ : state) {
        LoadCanvasPanels(kPanelFilePath);
        benchmark::DoNotOptimize(panels.size());
    }
    // Checked once after the loop, on what the last load left in panels: 20 panels, with 50
    // elements in the last.
    if (panels.size() != kPanels || panels.back().elements.size() != kPerPanel)
        state.SkipWithError("the file did not load");
}

void RunChunkByHand(benchmark::State& state) {
    TheTree();
    for (auto _ : state) RunChunkOnce(kPanelFilePath);
}

void SavePanelFile(benchmark::State& state) {
    TheTree();
    // Loads may have replaced the canvas in between, so it is refilled, outside the timing, before
    // saving.
    FillCanvas();
    for (auto _ : state) SaveCanvasPanels(kPanelFilePath);
}

void WriteBytesByHand(benchmark::State& state) {
    const std::string& bytes = TheTree().bytes;
    // A separate file, so that truncating it never touches the panel file the other benchmarks
    // read.
    const std::string path = (TheTree().root / "scripts" / "by_hand.lua").string();
    for (auto _ : state) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        benchmark::DoNotOptimize(out.good());
    }
}

}  // namespace

// Medians of interleaved repetitions: a slow moment of a busy machine hits every run alike.
BENCHMARK(LoadPanelFile)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(RunChunkByHand)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(SavePanelFile)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(WriteBytesByHand)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    orv::bench::InitializeInterleaved(argc, argv);
    orv::bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Real time rather than CPU time, so that waiting on files counts as well.
    const double load = reporter.Find("LoadPanelFile", "median").realNs;
    const double chunk = reporter.Find("RunChunkByHand", "median").realNs;
    const double save = reporter.Find("SavePanelFile", "median").realNs;
    const double write = reporter.Find("WriteBytesByHand", "median").realNs;
    std::printf("LoadCanvasPanels of 1,000 elements / running its chunk alone: %.2fx (target <= 2x)\n",
                load / chunk);
    // The baseline is a sum of two medians: a save of 12 ms against a chunk of 5 ms and a write of
    // 1 ms prints 2.00x.
    std::printf(
        "SaveCanvasPanels of that canvas / the same run plus writing its bytes: %.2fx (target <= 2x)\n",
        save / (chunk + write));
    return 0;
}
