// Console figures as ratios: a headless frame of the console's log view over 10,000 lines
// against the same frame over 100 (only the visible lines are drawn), and the whole console
// over the logger at its 500-entry bound against 100 entries (the log is read in place).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <iostream>
#include <string>
#include <vector>

#include "figure_reporter.h"
#include "orvEditor/console.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/editor_variables.h"
#include "orvRender/default_ui_context.h"

namespace {

IUIContext& Context() {
    // Create runs on the first call only, and debug mode then stays on for both benchmarks.
    static IUIContext* context = [] {
        g_UIContext->Create();
        GetRegisteredVar<bool>("EnableDebugMode") = true;
        return g_UIContext;
    }();
    return *context;
}

std::deque<LogEntry> MakeLines(int count) {
    std::deque<LogEntry> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back(
            LogEntry{static_cast<LogLevel>(i % 14), "line " + std::to_string(i) + " | Value: 0.000000", 0.0});
    return lines;
}

void BM_ConsoleLogView(benchmark::State& state) {
    IUIContext& ui = Context();
    const std::deque<LogEntry> lines = MakeLines(static_cast<int>(state.range(0)));
    // Static because the library calls this function again for each repetition and argument; a
    // local counter would give different lists the same number. Within one run the number stays
    // put, so later frames show an unchanged list.
    static std::uint64_t run = 0;
    const std::uint64_t changes = ++run;  // a new list for the view each run
    for (auto _ : state) {
        ui.BeginFrame();
        ui.SetNextWindowSize(ImVec2(600, 300));
        // The area has the same size for 100 and 10,000 lines, so about as many lines are visible
        // in both.
        if (ui.Begin("Console Panel")) DrawConsoleLog(lines, changes, ImVec2(580, 220));
        // The first End closes "Console Panel" and is due even if Begin returned false; the second
        // closes the root window from BeginFrame.
        ui.End();
        ui.End();
        ui.EndFrame();
    }
}

void BM_DrawConsole(benchmark::State& state) {
    IUIContext& ui = Context();
    // The logger outlives a run, so entries from the previous one would otherwise add to this
    // run's count.
    LOG.ClearLogs();
    std::streambuf* echo = std::cout.rdbuf(nullptr);  // the logger echoes every line
    for (int i = 0; i < state.range(0); ++i) LOG.Info("entry " + std::to_string(i), i);
    // A null buffer puts cout in a failed state that drops output. Setting the old buffer again
    // also clears that state; without it later output through cout would be lost.
    std::cout.rdbuf(echo);
    for (auto _ : state) {
        ui.BeginFrame();
        g_console->DrawConsole();
        ui.End();
        ui.EndFrame();
    }
}

using orv::bench::Fastest;

// The argument becomes part of the name, as in "BM_ConsoleLogView/100", which is how main finds
// each result.
BENCHMARK(BM_ConsoleLogView)
    ->Arg(100)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly();
BENCHMARK(BM_DrawConsole)
    ->Arg(100)
    ->Arg(500)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly();

}  // namespace

int main(int argc, char** argv) {
    orv::bench::InitializeInterleaved(argc, argv);
    orv::bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double few = reporter.Find("BM_ConsoleLogView/100", "min").cpuNs;
    const double many = reporter.Find("BM_ConsoleLogView/10000", "min").cpuNs;
    const double small = reporter.Find("BM_DrawConsole/100", "min").cpuNs;
    const double full = reporter.Find("BM_DrawConsole/500", "min").cpuNs;
    std::printf("\n== Console figures ==\n");
    // The long list has 100 times the lines, so a ratio near 1 shows that the frame's cost does
    // not follow the list's length.
    std::printf("log view frame, 10,000 lines %.1f us, 100 lines %.1f us  ratio %.2f (limit 2.00)\n",
                many / 1e3, few / 1e3, many / few);
    std::printf("console frame, logger full (500) %.1f us, 100 entries %.1f us  ratio %.2f (limit 2.00)\n",
                full / 1e3, small / 1e3, full / small);
    benchmark::Shutdown();
    return 0;
}
