// Content browser figures as a ratio: a headless frame of the browser over a folder of
// 10,000 files against a plain directory_iterator walk of that folder (tiles out of view
// are not drawn, so the frame costs about one walk).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "figure_reporter.h"
#include "orvEditor/content_browser.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/editor_variables.h"
#include "orvRender/default_ui_context.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 10000;

// A deployed tree under the temporary folder: bin/ (the working folder) and many/.
const fs::path& Tree() {
    static const fs::path tree = [] {
        const fs::path made = fs::temp_directory_path() / ("orv_browser_bench_" + std::to_string(::getpid()));
        fs::create_directories(made / "bin");
        fs::create_directories(made / "many");
        for (int i = 0; i < kFiles; ++i)
            std::ofstream(made / "many" / ("file_" + std::to_string(i) + ".lua"));
        fs::current_path(made / "bin");
        return made;
    }();
    return tree;
}

DefaultUIContext& Context() {
    static DefaultUIContext* context = [] {
        auto* made = static_cast<DefaultUIContext*>(g_UIContext);
        made->Create();
        GetRegisteredVar<bool>("EnableDebugMode") = true;
        return made;
    }();
    return *context;
}

void BM_BrowserFrame(benchmark::State& state) {
    Tree();
    DefaultUIContext& ui = Context();
    GetContentBrowserState().current = "../many";
    orvrender::HeadlessInput input;
    input.deltaTime = 0.1f;
    input.mousePos = ImVec2(1200, 719.5f);  // in the drawer's band: it stays open
    ContenBrowser browser;
    for (auto _ : state) {
        ui.SetFrameInput(input);
        ui.BeginFrame();
        browser.Draw(ImVec2(1, 1), ImVec2(0, 0), {});
        ui.End();
        ui.EndFrame();
    }
}

void BM_DirectoryWalk(benchmark::State& state) {
    const fs::path folder = Tree() / "many";
    for (auto _ : state) {
        std::size_t names = 0;
        for (const auto& entry : fs::directory_iterator(folder))
            names += entry.path().filename().native().size();
        benchmark::DoNotOptimize(names);
    }
}

using orv::bench::Fastest;

BENCHMARK(BM_BrowserFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly();
BENCHMARK(BM_DirectoryWalk)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly();

}  // namespace

int main(int argc, char** argv) {
    orv::bench::InitializeInterleaved(argc, argv);
    orv::bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double frame = reporter.Find("BM_BrowserFrame", "min").cpuNs;
    const double walk = reporter.Find("BM_DirectoryWalk", "min").cpuNs;
    std::printf("\n== Content browser figures ==\n");
    std::printf("browser frame over %d files %.1f us, directory walk %.1f us  ratio %.2f (limit 3.00)\n",
                kFiles, frame / 1e3, walk / 1e3, frame / walk);
    std::error_code ignored;
    fs::current_path(fs::temp_directory_path(), ignored);
    fs::remove_all(Tree(), ignored);
    benchmark::Shutdown();
    return 0;
}
