// Logger throughput on one thread, with the console streams sent to /dev/null and the
// full per-message work (list, console line, append to "_log.cn", 1000-line trim),
// printed beside the target of 150,000 messages per second and beside the floor of the
// contract: one console write and one write to the log file kept open, per message.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "figure_reporter.h"
#include "orvCore/logger.h"

namespace fs = std::filesystem;

namespace {

constexpr double kTargetPerSecond = 150000.0;

// Sends standard output and error to /dev/null while alive.
class QuietConsole {
public:
    QuietConsole() {
        std::fflush(nullptr);
        savedOut = ::dup(STDOUT_FILENO);
        savedErr = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::close(null);
    }
    ~QuietConsole() {
        std::cout.flush();
        std::fflush(nullptr);
        ::dup2(savedOut, STDOUT_FILENO);
        ::dup2(savedErr, STDERR_FILENO);
        ::close(savedOut);
        ::close(savedErr);
    }
    QuietConsole(const QuietConsole&) = delete;
    QuietConsole& operator=(const QuietConsole&) = delete;

private:
    int savedOut = -1;
    int savedErr = -1;
};

// Runs in a temporary working folder, so "_log.cn" lands there.
class ScratchFolder {
public:
    ScratchFolder() : previous(fs::current_path()) {
        folder = fs::temp_directory_path() / ("orv_logger_bench_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        fs::current_path(folder);
    }
    ~ScratchFolder() {
        fs::current_path(previous);
        fs::remove_all(folder);
    }

private:
    fs::path previous;
    fs::path folder;
};

void BM_LogInfo(benchmark::State& state) {
    ScratchFolder scratch;
    const std::string message = "[ModelService] Loaded mesh content/models/cube.obj";
    std::int64_t messages = 0;
    {
        QuietConsole quiet;
        for (auto _ : state) {
            LOG.Info(message, 42.0);
            ++messages;
        }
    }
    state.SetItemsProcessed(messages);
}
BENCHMARK(BM_LogInfo)->MinTime(1.0)->Repetitions(3)->ReportAggregatesOnly(false);

// The floor; with state.range(0) set, also one stat of the log path per message, what a
// per-message change check would cost (timestamps queried per message make every append
// costlier on file systems with fine-grained timestamps), which is why the logger checks
// the path only once per interval.
void BM_Floor(benchmark::State& state) {
    const bool statPath = state.range(0) != 0;
    ScratchFolder scratch;
    const std::string line = "INFO: [ModelService] Loaded mesh content/models/cube.obj | Value: 42.000000\n";
    const std::size_t prefix = 6;
    const int fd = ::open("_log.cn", O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    std::int64_t messages = 0;
    {
        QuietConsole quiet;
        for (auto _ : state) {
            struct stat info;
            if (statPath) benchmark::DoNotOptimize(::stat("_log.cn", &info));
            benchmark::DoNotOptimize(::write(STDOUT_FILENO, line.data(), line.size()));
            benchmark::DoNotOptimize(::write(fd, line.data() + prefix, line.size() - prefix));
            if (++messages % 1000 == 0) benchmark::DoNotOptimize(::ftruncate(fd, 0));
        }
    }
    ::close(fd);
    state.SetItemsProcessed(messages);
}
BENCHMARK(BM_Floor)->Arg(0)->Arg(1)->MinTime(1.0)->Repetitions(3)->ReportAggregatesOnly(false);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    orv::bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The best repetition's rate: the others carry more of the shared machine's noise.
    const auto best = [&](const std::string& name) {
        double perSecond = 0.0;
        for (const auto& figure : reporter.figures) {
            if (figure.name.rfind(name, 0) == 0) perSecond = std::max(perSecond, figure.iterationsPerSecond);
        }
        return perSecond;
    };
    const double logger = best("BM_LogInfo"), floor = best("BM_Floor/0"), checked = best("BM_Floor/1");
    std::printf("logger: %.0f messages/s, target 150000 messages/s, ratio %.2f\n", logger,
                logger / kTargetPerSecond);
    std::printf(
        "logger: %.0f ns per message vs floor %.0f ns (console + log-file write), ratio %.2f (limit 2)\n",
        1e9 / logger, 1e9 / floor, floor / logger);
    std::printf("logger: %.0f ns per message vs floor + one stat of the path %.0f ns, ratio %.2f\n",
                1e9 / logger, 1e9 / checked, checked / logger);
    return 0;
}
