// Opening a 1,000-node data-form graph file with LoadScript against reading the file and
// running the same chunk once in a fresh state by hand. The loader runs the chunk twice
// (once to tell the form, once in the reader's own state), so 2x is its floor.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "figure_reporter.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/graph_files.h"
#include "orvLua/orvlua.h"

namespace {

constexpr int kNodes = 1000;

// A chain of 1,000 nodes of the built-in kinds with their default pins and properties.
const std::string& GraphFile() {
    static const std::string path = [] {
        NodeGraphExecutor executor;
        const std::int32_t kinds[] = {Entry,     Tick,   Timer,    DelayInterp,
                                      Condition, MoveTo, KeyPress, MouseClick};
        for (int i = 0; i < kNodes; ++i) executor.CreateNodeOfKind(kinds[i % 8], ImVec2(float(i), 40.5f));
        for (int i = 1; i < kNodes; ++i) executor.CreateLink(i, "exec", i + 1, "exec");
        const std::string file =
            (std::filesystem::temp_directory_path() / "orv_bench_1000.graph.lua").string();
        std::ofstream(file, std::ios::binary) << GraphDataText(executor);
        return file;
    }();
    return path;
}

void LoadDataFile(benchmark::State& state) {
    const std::string& path = GraphFile();
    for (auto _ : state) {
        LoadScript(g_GraphExecutor, path);
        benchmark::DoNotOptimize(g_GraphExecutor.Nodes().size());
    }
    if (g_GraphExecutor.Nodes().size() != kNodes) state.SkipWithError("the file did not load");
}

void RunChunkByHand(benchmark::State& state) {
    const std::string& path = GraphFile();
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        orvlua::State lua(orvlua::Libs::Base | orvlua::Libs::Table);
        benchmark::DoNotOptimize(orvlua::RunChunk(lua, bytes, "@" + path).Ok());
    }
}

}  // namespace

// Medians of five runs: one slow run on a busy machine does not move the ratio.
BENCHMARK(LoadDataFile)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(RunChunkByHand)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    orv::bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::filesystem::remove(GraphFile());
    const double load = reporter.Find("LoadDataFile", "median").realNs;
    const double byHand = reporter.Find("RunChunkByHand", "median").realNs;
    std::printf(
        "LoadScript of a 1,000-node data file / running its chunk once by hand: %.2fx (target <= 2.5x)\n",
        load / byHand);
    return 0;
}
