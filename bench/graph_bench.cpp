// Graph execution costs: a chain of 1,000 call_func ADD nodes run from an Entry against
// calling the same 1,000 invokers directly with argument texts made as the graph makes
// them; and finding nodes and links by id in a large graph against a small one.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "figure_reporter.h"
#include "orvEditor/function_registry.h"
#include "orvEditor/graph_execution.h"
#include "orvEditor/node_builtins.h"
#include "orvEditor/value_conversions.h"

namespace {

constexpr int kChain = 1000;

// Entry -> ADD -> ADD -> ...; each ADD adds its "value" 1 to the previous result.
NodeGraphExecutor& Chain(std::int32_t& entry) {
    static NodeGraphExecutor executor;
    static std::int32_t entryId = 0;
    if (executor.Nodes().empty()) {
        entryId = executor.CreateEntryNode(ImVec2());
        std::int32_t previous = entryId;
        for (int i = 0; i < kChain; ++i) {
            const std::int32_t id = executor.CreateNodeFromAutoFunction("ADD", ImVec2());
            executor.GetNodeById(id)->set_property("value", "1");
            executor.CreateLink(previous, previous == entryId ? "exec" : "then0", id, "exec");
            if (previous != entryId) executor.CreateLink(previous, "out_ADD", id, "A");
            previous = id;
        }
    }
    entry = entryId;
    return executor;
}

void GraphChain(benchmark::State& state) {
    std::int32_t entry = 0;
    NodeGraphExecutor& executor = Chain(entry);
    for (auto _ : state) {
        VisitedSet visited;
        ExecuteNode(executor, entry, visited);
    }
    benchmark::DoNotOptimize(executor.GetVariable("out_ADD"));
}

void DirectCalls(benchmark::State& state) {
    const FunctionInvoker& invoker = FindFunction("ADD")->invoker;
    const VariantValue one = VariantValue::FromNumber(1);
    for (auto _ : state) {
        VariantValue previous = one;
        for (int i = 0; i < kChain; ++i) previous = invoker({VariantToText(previous), VariantToText(one)});
        benchmark::DoNotOptimize(previous);
    }
}

// A graph of n nodes, each linked to the next.
NodeGraphExecutor LinkedGraph(int n) {
    NodeGraphExecutor executor;
    for (int i = 0; i < n; ++i) executor.CreateNodeOfKind(Tick, ImVec2());
    for (int i = 1; i < n; ++i) executor.CreateLink(i, "exec", i + 1, "exec");
    return executor;
}

void Lookups(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const NodeGraphExecutor executor = LinkedGraph(n);
    std::int32_t id = 0;
    for (auto _ : state) {
        id = id % n + 1;
        benchmark::DoNotOptimize(executor.GetNodeById(id));
        benchmark::DoNotOptimize(executor.LinksFrom(id).size() + executor.LinksTo(id).size());
    }
}

}  // namespace

// Medians of five runs: one slow run on a busy machine does not move the ratios.
BENCHMARK(GraphChain)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(DirectCalls)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(Lookups)->Arg(100)->Arg(10000)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    orv::bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double graph = reporter.Find("GraphChain", "median").realNs;
    const double direct = reporter.Find("DirectCalls", "median").realNs;
    const double small = reporter.Find("Lookups/100", "median").realNs;
    const double large = reporter.Find("Lookups/10000", "median").realNs;
    std::printf("1,000-node ADD chain / the same invokers called directly: %.2fx (target <= 5x)\n",
                graph / direct);
    std::printf("node and link lookups, 10,000 nodes / 100 nodes: %.2fx (target ~1x, no scan)\n",
                large / small);
    return 0;
}
