// Shared by the resource benchmarks: runs every benchmark five times and prints
// "name: x.xx ms, ratio r (limit l)" lines of medians against a baseline.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "figure_reporter.h"

namespace orv::bench {

// measured / baseline against limit; without a baseline, measured in ms against limit ms.
struct Ratio {
    const char* measured;
    const char* baseline;
    double limit;
};

// Runs the registered benchmarks five times each (medians resist a busy machine), then
// prints each ratio of medians.
inline int RunWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
    std::vector<char*> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=5";
    char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, {repetitions, aggregatesOnly});  // later user flags win
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Real time per iteration in ms of the median repetition; 0 when it did not run.
    auto medianMs = [&](const char* name) { return reporter.Find(name, "median").realNs / 1e6; };
    for (const Ratio& r : ratios) {
        const double measured = medianMs(r.measured);
        if (measured <= 0) continue;
        if (!r.baseline) {
            std::printf("%s: %.4f ms (limit %.2f ms)\n", r.measured, measured, r.limit);
            continue;
        }
        const double baseline = medianMs(r.baseline);
        if (baseline <= 0) continue;
        std::printf("%s: %.3f ms vs %s: %.3f ms, ratio %.3f (limit %.2f)\n", r.measured, measured, r.baseline,
                    baseline, measured / baseline, r.limit);
    }
    benchmark::Shutdown();
    return 0;
}

}  // namespace orv::bench
