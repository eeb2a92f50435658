// Thread pool figures beside their baselines: speed-up of ~100 us CPU-bound tasks on
// eight workers over one worker, and the cost of an empty task next to a direct
// std::function call.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>

#include "figure_reporter.h"
#include "orvCore/thread_pool.h"

namespace {

// Times rounds of tasks pushed through a ThreadPool and prints the ratios at the end. The pool
// benchmarks build their pool outside the timed loop, then enqueue a full round per iteration and
// block on a Completion until its last task has finished. main calibrates the spin length before
// the benchmarks run, so the probe is not timed as part of them. PrintRatios finds its results by
// the names the registrations produce, so the two must change together.
constexpr int kTasksPerRound = 256;
constexpr int kEmptyTasksPerRound = 10000;
constexpr double kTaskMicroseconds = 100.0;

// Spins arithmetic the optimiser cannot drop; steps is calibrated to ~100 us.
double Spin(long steps) {
    double x = 1.0;
    for (long i = 0; i < steps; ++i) x = x * 1.0000001 + 1e-9;
    return x;
}

// Scales a timed probe to the target: if 2000000 steps took 4000 us, the result is 2000000 * 100 /
// 4000 = 50000. The static keeps one value per process, so one and eight workers get equal work
// per task.
long CalibratedSteps() {
    static const long steps = [] {
        constexpr long kProbe = 2000000;
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(Spin(kProbe));
        const double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        return static_cast<long>(kProbe * kTaskMicroseconds / us);
    }();
    return steps;
}

// Counts finished tasks; Wait returns once the expected number have finished.
class Completion {
public:
    explicit Completion(int expected) : remaining(expected) {}
    void Done() {
        // fetch_sub returns the count before the subtraction, so the task that sees 1 is the last;
        // the others leave without taking the mutex.
        if (remaining.fetch_sub(1) != 1) return;
        std::lock_guard<std::mutex> lock(mutex);
        finished = true;
        // Signalled with the lock still held: Wait cannot return, and the caller's stack-held
        // Completion cannot be destroyed, until the notification is done.
        condition.notify_one();
    }
    void Wait() {
        std::unique_lock<std::mutex> lock(mutex);
        condition.wait(lock, [this] { return finished; });
    }

private:
    std::atomic<int> remaining;
    std::mutex mutex;
    std::condition_variable condition;
    bool finished = false;
};

void BM_CpuTasks(benchmark::State& state) {
    const long steps = CalibratedSteps();
    ThreadPool pool(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        Completion completion(kTasksPerRound);
        for (int i = 0; i < kTasksPerRound; ++i) {
            // completion is captured by reference, which holds because Wait below keeps the
            // iteration's scope alive until the last Done.
            pool.enqueue([steps, &completion] {
                benchmark::DoNotOptimize(Spin(steps));
                completion.Done();
            });
        }
        completion.Wait();
    }
    state.SetItemsProcessed(state.iterations() * kTasksPerRound);
}

void BM_EmptyTasks(benchmark::State& state) {
    ThreadPool pool(1);
    for (auto _ : state) {
        Completion completion(kEmptyTasksPerRound);
        for (int i = 0; i < kEmptyTasksPerRound; ++i) pool.enqueue([&completion] { completion.Done(); });
        completion.Wait();
    }
    state.SetItemsProcessed(state.iterations() * kEmptyTasksPerRound);
}

void BM_DirectFunctionCall(benchmark::State& state) {
    int calls = 0;
    std::function<void()> task = [&calls] { benchmark::DoNotOptimize(++calls); };
    for (auto _ : state) {
        for (int i = 0; i < kEmptyTasksPerRound; ++i) {
            // Makes the compiler treat task as possibly changed, so it cannot resolve the call and
            // inline the lambda.
            benchmark::DoNotOptimize(task);
            task();
        }
    }
    state.SetItemsProcessed(state.iterations() * kEmptyTasksPerRound);
}

// The work runs on pool threads, so wall time is measured; the benchmark thread's CPU time would
// miss it.
BENCHMARK(BM_CpuTasks)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CpuTasks)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyTasks)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectFunctionCall)->UseRealTime()->Unit(benchmark::kMicrosecond);

void PrintRatios(const orv::bench::FigureReporter& reporter) {
    const double one = reporter.Find("BM_CpuTasks/1/real_time").realNs;
    const double eight = reporter.Find("BM_CpuTasks/8/real_time").realNs;
    // Ideally 256 tasks of 100 us take 25.6 ms on one worker; 4.0 ms on eight would give x6.40 and
    // a ratio of 0.80.
    const double speedUp = one / eight;
    std::printf("\n== Thread pool figures ==\n");
    std::printf(
        "%d tasks of ~%.0f us: 1 worker %.2f ms, 8 workers %.2f ms  speed-up x%.2f  ratio to 8: %.2f (goal "
        ">= 0.80)\n",
        kTasksPerRound, kTaskMicroseconds, one / 1e6, eight / 1e6, speedUp, speedUp / 8.0);
    const double perTask = reporter.Find("BM_EmptyTasks/real_time").realNs / kEmptyTasksPerRound;
    const double perCall = reporter.Find("BM_DirectFunctionCall/real_time").realNs / kEmptyTasksPerRound;
    std::printf("Empty task: %.1f ns per task vs direct std::function call %.2f ns  ratio %.1f\n", perTask,
                perCall, perTask / perCall);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    CalibratedSteps();
    orv::bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
