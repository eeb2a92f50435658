// Shared by the resource benchmarks: runs every benchmark, keeps each one's time per
// iteration, and prints "name: x.xx ms, ratio r (limit l)" lines against a baseline.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace orv::bench {

class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.iterations > 0)
                seconds[run.benchmark_name()] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;  // real time per iteration
};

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
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto median = [&](const char* name) { return reporter.seconds.find(std::string(name) + "_median"); };
    for (const Ratio& r : ratios) {
        const auto measured = median(r.measured);
        if (measured == reporter.seconds.end()) continue;
        if (!r.baseline) {
            std::printf("%s: %.4f ms (limit %.2f ms)\n", r.measured, measured->second * 1e3, r.limit);
            continue;
        }
        const auto baseline = median(r.baseline);
        if (baseline == reporter.seconds.end()) continue;
        std::printf("%s: %.3f ms vs %s: %.3f ms, ratio %.3f (limit %.2f)\n", r.measured,
                    measured->second * 1e3, r.baseline, baseline->second * 1e3,
                    measured->second / baseline->second, r.limit);
    }
    benchmark::Shutdown();
    return 0;
}

}  // namespace orv::bench
