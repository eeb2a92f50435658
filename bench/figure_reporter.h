// Shared by the benchmarks: prints the usual console table and keeps every run's figures,
// so each program can print its ratios beside their baselines after the runs.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace orv::bench {

struct Figure {
    std::string name;       // the run's name without its "repeats:" part
    std::string aggregate;  // "", "mean", "median", ...
    double realNs = 0;      // real time per iteration
    double cpuNs = 0;       // CPU time per iteration
    double itemsPerSecond = 0;
    double iterationsPerSecond = 0;  // of a single run; 0 for aggregates
};

class FigureReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) figures.push_back(FigureOf(run));
        ConsoleReporter::ReportRuns(runs);
    }

    // The last figure of that name and aggregate; all zeros when there is none.
    Figure Find(const std::string& name, const std::string& aggregate = "") const {
        for (auto it = figures.rbegin(); it != figures.rend(); ++it)
            if (it->name == name && it->aggregate == aggregate) return *it;
        return Figure{};
    }

    std::vector<Figure> figures;

private:
    static Figure FigureOf(const Run& run) {
        benchmark::BenchmarkName name = run.run_name;
        name.repetitions.clear();
        const double toNs = 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        const auto items = run.counters.find("items_per_second");
        Figure f;
        f.name = name.str();
        f.aggregate = run.aggregate_name;
        f.realNs = run.GetAdjustedRealTime() * toNs;
        f.cpuNs = run.GetAdjustedCPUTime() * toNs;
        f.itemsPerSecond = items == run.counters.end() ? 0.0 : double(items->second);
        if (run.aggregate_name.empty() && run.real_accumulated_time > 0)
            f.iterationsPerSecond = static_cast<double>(run.iterations) / run.real_accumulated_time;
        return f;
    }
};

// The fastest of many interleaved repetitions: the figure least disturbed by other load.
inline double Fastest(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

// Initialises Google Benchmark with the repetitions of different runs alternating, so a change
// in machine load hits every run alike.
inline void InitializeInterleaved(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
}

}  // namespace orv::bench
