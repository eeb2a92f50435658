// Virtual file system costs beside their baselines: reads against a plain pread of the
// same bytes, reads from three threads, mounting a large table, and lookups that miss.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "figure_reporter.h"
#include "orvCore/virtual_file_system.h"
#include "tools/archive_writer.h"

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Writes two archives to a temporary folder and times reads, mounts and failed lookups on them.
// The benchmarks share one lazily built Fixture: the read archive is both mounted in g_VFS and
// opened as a raw descriptor, so the two read benchmarks fetch the same bytes, while the table
// archive is mounted repeatedly in missVfs and mirrored in plain hash maps. main builds the
// fixture before running anything, which keeps its cost out of the figures. PrintRatios then looks
// up medians by names assembled from benchmark, size and thread count.
constexpr std::size_t kSmall = 4096;
constexpr std::size_t kLarge = 1 << 20;
constexpr int kMountEntries = 100000;
constexpr int kMissArchives = 4;

// Puts a hundred files in each set: 1234 gives "../content/models/set12/part1234.stl". The full
// index in the file name keeps every path distinct.
std::string TablePath(int i) {
    return "../content/models/set" + std::to_string(i / 100) + "/part" + std::to_string(i) + ".stl";
}

// The fixture files, written once into a temporary folder removed at exit.
struct Fixture {
    Fixture() {
        // The process id keeps the folders of runs going on at the same time apart.
        dir = fs::temp_directory_path() / ("orv_vfs_bench_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        readArchive = (dir / "read.orvdata").string();
        orv::tools::WriteFileAtomically(
            readArchive, orv::tools::BuildArchive({{"../content/small.bin", Bytes(kSmall, 1)},
                                                   {"../content/large.bin", Bytes(kLarge, 2)}}));
        std::vector<orv::tools::ArchiveFile> many;
        many.reserve(kMountEntries);
        // One byte of data per entry, so the mount figure is about the table and not about file
        // contents.
        for (int i = 0; i < kMountEntries; ++i) many.push_back({TablePath(i), Bytes(1, 3)});
        tableArchive = (dir / "table.orvdata").string();
        orv::tools::WriteFileAtomically(tableArchive, orv::tools::BuildArchive(many));
        fd = ::open(readArchive.c_str(), O_RDONLY);
        g_VFS.Mount(readArchive);
        // Mounting one archive several times gives the wanted number of mounts without writing
        // more files.
        for (int i = 0; i < kMissArchives; ++i) missVfs.Mount(tableArchive);
        for (int i = 0; i < kMissArchives; ++i) {
            maps.emplace_back();
            maps.back().reserve(kMountEntries);
            // Keys go through NormalizePath here because BM_HashProbes normalises the path it
            // looks for; both sides need the same form.
            for (int e = 0; e < kMountEntries; ++e)
                maps.back().emplace(VirtualFileSystem::NormalizePath(TablePath(e)), e);
        }
    }
    // Runs at exit, since the fixture is a function-local static. The descriptor is closed and the
    // archives unmounted before their folder is deleted.
    ~Fixture() {
        ::close(fd);
        g_VFS.UnmountAll();
        missVfs.UnmountAll();
        fs::remove_all(dir);
    }

    fs::path dir;
    std::string readArchive, tableArchive;
    int fd = -1;
    VirtualFileSystem missVfs;
    std::vector<std::unordered_map<std::string, int>> maps;
};

// The language guarantees a single construction even when several benchmark threads make the first
// call together.
Fixture& GetFixture() {
    static Fixture fixture;
    return fixture;
}

// Offsets as the archive writer lays them out: data right after the 21-byte header.
std::uint64_t DataOffset(std::size_t size) {
    // The small file was given to the writer first, so it starts at 21 and the large one at 21 +
    // 4096 = 4117. Reordering the list in Fixture would break this, and any size other than kSmall
    // is taken as the large file.
    return orv::tools::kArchiveHeaderSize + (size == kSmall ? 0 : kSmall);
}
const std::string& EntryName(std::size_t size) {
    // Static strings returned by reference, so the timed loop does not build a name for each read.
    static const std::string small = "content/small.bin", large = "content/large.bin";
    return size == kSmall ? small : large;
}

void BM_Pread(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    const int fd = GetFixture().fd;
    // Sized before the loop and local to the call, so allocation is not timed and each thread
    // fills its own buffer.
    Bytes out(size);
    for (auto _ : state) {
        // pread takes its offset as an argument and leaves the file position alone, so threads can
        // share one descriptor. A short read counts as an error too.
        if (::pread(fd, out.data(), size, static_cast<off_t>(DataOffset(size))) != static_cast<ssize_t>(size))
            state.SkipWithError("pread");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_VfsRead(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    // Called only so that the read archive is mounted in g_VFS before the loop.
    GetFixture();
    Bytes out;  // reused, as the fixed-size baseline buffer is
    for (auto _ : state) {
        if (!g_VFS.ReadFile(EntryName(size), out)) state.SkipWithError("ReadFile");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Mount(benchmark::State& state) {
    const std::string& archive = GetFixture().tableArchive;
    for (auto _ : state) {
        // A new file system per iteration, so each mount starts from an empty one.
        VirtualFileSystem vfs;
        if (!vfs.Mount(archive)) state.SkipWithError("Mount");
        state.PauseTiming();  // unmounting frees the index; not part of the mount
        vfs.UnmountAll();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kMountEntries);
}

// Looks like a real entry, but TablePath begins every file name with "part", so this path is in
// none of the mounted tables.
const std::string kMissPath = "../content/models/set7/absent.stl";

void BM_VfsMiss(benchmark::State& state) {
    VirtualFileSystem& vfs = GetFixture().missVfs;
    Bytes out;
    for (auto _ : state) benchmark::DoNotOptimize(vfs.ReadFile(kMissPath, out));
}

// One key normalisation and one hash probe per archive.
void BM_HashProbes(benchmark::State& state) {
    const auto& maps = GetFixture().maps;
    for (auto _ : state) {
        const std::string key = VirtualFileSystem::NormalizePath(kMissPath);
        bool found = false;
        // Uses |= with no early exit, so all the maps are probed, as a miss requires.
        for (const auto& map : maps) found |= map.find(key) != map.end();
        benchmark::DoNotOptimize(found);
    }
}

// Each figure runs right after its baseline, so both see the same machine state.
BENCHMARK(BM_Pread)->Arg(kSmall)->Threads(1)->UseRealTime()->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_VfsRead)->Arg(kSmall)->Threads(1)->UseRealTime()->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_Pread)->Arg(kSmall)->Threads(3)->UseRealTime()->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_VfsRead)->Arg(kSmall)->Threads(3)->UseRealTime()->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_Pread)->Arg(kLarge)->Threads(1)->UseRealTime()->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_VfsRead)->Arg(kLarge)->Threads(1)->UseRealTime()->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_Pread)->Arg(kLarge)->Threads(3)->UseRealTime()->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_VfsRead)->Arg(kLarge)->Threads(3)->UseRealTime()->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_Mount)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_VfsMiss)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_HashProbes)->Repetitions(3)->ReportAggregatesOnly(true);

// The figures use the median of the repetitions, which the shared machine's noise moves least.
void PrintRatios(const orv::bench::FigureReporter& reporter) {
    const auto get = [&](const std::string& name) { return reporter.Find(name, "median"); };
    const auto read = [&](const char* what, std::size_t size, int threads) {
        // For the small file on one thread this asks for "BM_Pread/4096/real_time/threads:1".
        return get(std::string(what) + "/" + std::to_string(size) +
                   "/real_time/threads:" + std::to_string(threads));
    };
    std::printf("\n== VFS figures (ratio = VFS / baseline) ==\n");
    for (const auto& [size, label, limit] :
         {std::tuple{kSmall, "4 KiB", 1.3}, std::tuple{kLarge, "1 MiB", 1.1}}) {
        const double vfs = read("BM_VfsRead", size, 1).realNs, base = read("BM_Pread", size, 1).realNs;
        std::printf("ReadFile %s: %.0f ns vs pread %.0f ns  ratio %.2f (limit %.1f)\n", label, vfs, base,
                    vfs / base, limit);
        // Items per second cover all threads together, so this is how far throughput grows from
        // one thread to three. If the VFS reaches x2.1 and pread x2.8, the ratio is 0.75; below 1
        // the VFS scales worse.
        const double vfs3 =
            read("BM_VfsRead", size, 3).itemsPerSecond / read("BM_VfsRead", size, 1).itemsPerSecond;
        const double base3 =
            read("BM_Pread", size, 3).itemsPerSecond / read("BM_Pread", size, 1).itemsPerSecond;
        std::printf("ReadFile %s, 3 threads: throughput x%.2f of one thread vs pread x%.2f  ratio %.2f\n",
                    label, vfs3, base3, vfs3 / base3);
    }
    // One iteration mounts the whole table: 25 ms over 100000 entries is 250 ns each, a ratio of
    // 0.83 to the budget.
    const double perEntry = get("BM_Mount").realNs / kMountEntries;
    std::printf("Mount of %d entries: %.0f ns per entry vs budget 300 ns  ratio %.2f\n", kMountEntries,
                perEntry, perEntry / 300.0);
    const double miss = get("BM_VfsMiss").realNs, probes = get("BM_HashProbes").realNs;
    std::printf("Miss over %d archives: %.0f ns vs normalise + %d hash probes %.0f ns  ratio %.2f\n",
                kMissArchives, miss, kMissArchives, probes, miss / probes);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    GetFixture();
    orv::bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
