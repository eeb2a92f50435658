// Graph execution costs: chains of 1,000 and 10,000 call_func ADD nodes run from an Entry,
// against calling the same 1,000 text invokers directly with argument texts made as the
// text path makes them, and against calling ADD itself 1,000 times; the heap allocations
// of a run once its plan is built, counted by a replaced global operator new; and finding
// nodes and links by id in a large graph against a small one.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "figure_reporter.h"
#include "orvEditor/function_registry.h"
#include "orvEditor/graph_execution.h"
#include "orvEditor/node_builtins.h"
#include "orvEditor/value_conversions.h"
#include "tests/support/counting_operator_new.h"

namespace {

constexpr int kChain = 1000;

// Entry -> ADD -> ADD -> ...; each ADD adds its "value" 1 to the previous result.
NodeGraphExecutor MakeChain(int length) {
    NodeGraphExecutor executor;
    const std::int32_t entry = executor.CreateEntryNode(ImVec2());
    std::int32_t previous = entry;
    for (int i = 0; i < length; ++i) {
        const std::int32_t id = executor.CreateNodeFromAutoFunction("ADD", ImVec2());
        executor.GetNodeById(id)->set_property("value", "1");
        executor.CreateLink(previous, previous == entry ? "exec" : "then0", id, "exec");
        if (previous != entry) executor.CreateLink(previous, "out_ADD", id, "A");
        previous = id;
    }
    return executor;
}

NodeGraphExecutor& Chain(int length) {
    static NodeGraphExecutor shortChain = MakeChain(kChain);
    static NodeGraphExecutor longChain = MakeChain(kChain * 10);
    return length == kChain ? shortChain : longChain;
}

void Run(NodeGraphExecutor& executor) {
    VisitedSet visited;
    ExecuteNode(executor, 1, visited);
}

void GraphChain(benchmark::State& state) {
    NodeGraphExecutor& executor = Chain(static_cast<int>(state.range(0)));
    for (auto _ : state) Run(executor);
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

void NativeCalls(benchmark::State& state) {
    int (*volatile add)(int, int) = &ADD;  // called through the pointer, as a plan would
    for (auto _ : state) {
        int previous = 1;
        for (int i = 0; i < kChain; ++i) previous = add(previous, 1);
        benchmark::DoNotOptimize(previous);
    }
}

// Heap allocations per node of a run of the 1,000-node chain whose plan is built.
double AllocationsPerNode() {
    NodeGraphExecutor& executor = Chain(kChain);
    Run(executor);
    const long before = orv::test::HeapAllocations();
    Run(executor);
    return static_cast<double>(orv::test::HeapAllocations() - before) / kChain;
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
BENCHMARK(GraphChain)
    ->Arg(kChain)
    ->Arg(kChain * 10)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(DirectCalls)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(NativeCalls)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(Lookups)->Arg(100)->Arg(10000)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    orv::bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double graph = reporter.Find("GraphChain/1000", "median").realNs;
    const double longGraph = reporter.Find("GraphChain/10000", "median").realNs;
    const double direct = reporter.Find("DirectCalls", "median").realNs;
    const double native = reporter.Find("NativeCalls", "median").realNs;
    const double small = reporter.Find("Lookups/100", "median").realNs;
    const double large = reporter.Find("Lookups/10000", "median").realNs;
    std::printf("1,000-node ADD chain / the same text invokers called directly: %.2fx (target <= 0.25x)\n",
                graph / direct);
    std::printf("1,000-node ADD chain / ADD called natively 1,000 times: %.2fx (target <= 12x)\n",
                graph / native);
    std::printf("10,000-node ADD chain / 1,000-node chain: %.2fx (target <= 10.5x)\n", longGraph / graph);
    std::printf("heap allocations per node of a run with its plan built: %.3f (target 0)\n",
                AllocationsPerNode());
    std::printf("node and link lookups, 10,000 nodes / 100 nodes: %.2fx (target ~1x, no scan)\n",
                large / small);
    return 0;
}
