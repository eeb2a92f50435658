// Function registry costs: calling ADD by name against calling its invoker already
// found, and a two-int invoker against parsing and calling by hand.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "figure_reporter.h"
#include "orvCore/number_text.h"
#include "orvEditor/function_registry.h"
#include "orvEditor/node_builtins.h"

namespace {

// Arguments reach an invoker as text, so each call includes parsing both numbers.
const std::vector<std::string> kArgs{"2", "3"};

void ByName(benchmark::State& state) {
    // The lookup sits inside the loop, so its cost is what sets this apart from
    // InvokerAlreadyFound().
    for (auto _ : state) benchmark::DoNotOptimize(FindFunction("ADD")->invoker(kArgs));
}

void InvokerAlreadyFound(benchmark::State& state) {
    // Looked up once, outside the timing. The reference points into the registry's entry, so that
    // entry must stay in place during the loop.
    const FunctionInvoker& invoker = FindFunction("ADD")->invoker;
    for (auto _ : state) benchmark::DoNotOptimize(invoker(kArgs));
}

void ByHand(benchmark::State& state) {
    for (auto _ : state) {
        VariantValue v;
        // Stores the sum as a float in a VariantValue, 2 + 3 giving 5.0f, so the baseline builds a
        // result value too.
        v.number = static_cast<float>(ADD(orv::ParseInt(kArgs[0]), orv::ParseInt(kArgs[1])));
        benchmark::DoNotOptimize(v);
    }
}

}  // namespace

BENCHMARK(ByName);
BENCHMARK(InvokerAlreadyFound);
BENCHMARK(ByHand);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    orv::bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Looked up without a statistic, since these benchmarks are registered without repetitions.
    const double byName = reporter.Find("ByName").realNs;
    const double found = reporter.Find("InvokerAlreadyFound").realNs;
    const double hand = reporter.Find("ByHand").realNs;
    std::printf("registry: %zu descriptors\n", GetFunctionRegistry().size());
    std::printf("ADD by name / invoker already found: %.2fx (target <= 2x)\n", byName / found);
    std::printf("two-int invoker / parse and call by hand: %.2fx (target <= 2x)\n", found / hand);
    return 0;
}
