// Starting a graph script: a 200-node script found in an archive among others, loaded,
// built through the Lua environment and its Entry run, against running the same chunk
// alone in the editor's state plus building the same graph (and running its Entry) from C++.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "figure_reporter.h"
#include "orvCore/virtual_file_system.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/graph_execution.h"
#include "orvEditor/script_runner.h"
#include "orvLua/orvlua.h"
#include "tools/archive_writer.h"

namespace {

// Changing one of these three counts also changes the total of 200 that StartScript() checks.
constexpr int kCalls = 49;  // Entry -> ADD chain
constexpr int kTimers = 100;
constexpr int kKeys = 50;  // 1 + 49 + 100 + 50 = 200 nodes

// The script as a graph editor writes one: straight-line calls on ctx.
std::string Script() {
    std::string s =
        "function BuildGraph(ctx)\n  local e = ctx:CreateEntryNode(ImVec2(0, 0))\n  local p = e\n";
    // Each ADD takes a new Lua local: 49 of them with e, p and ctx make 52. Lua allows 200 locals
    // in a function, so a much larger kCalls would stop the chunk from compiling.
    for (int i = 0; i < kCalls; ++i) {
        s += "  local a" + std::to_string(i) + " = ctx:CreateNodeFromAutoFunction('ADD', ImVec2(" +
             std::to_string(i * 10) + ", 0))\n";
        s += "  ctx:GetNodeById(a" + std::to_string(i) + "):set_property('value', '1')\n";
        // Chains each node to the one before, held in p. Only the first link leaves the Entry
        // node, through 'exec'; later ones leave an ADD through 'then0'.
        s += "  ctx:CreateLink(p, " + std::string(i ? "'then0'" : "'exec'") + ", a" + std::to_string(i) +
             ", 'exec')\n  p = a" + std::to_string(i) + "\n";
    }
    for (int i = 0; i < kTimers; ++i) s += "  ctx:CreateTimerNode(ImVec2(" + std::to_string(i) + ", 100))\n";
    for (int i = 0; i < kKeys; ++i)
        s += "  ctx:CreateKeyPressNode('A', 'key_down', ImVec2(" + std::to_string(i) + ", 200))\n";
    return s + "end\n";
}

// Repeats the calls of Script() one for one, with the same positions and property, and then runs
// Entry. The two must change together, or the ratio compares different graphs.
void BuildInCpp(NodeGraphExecutor& executor) {
    const std::int32_t entry = executor.CreateEntryNode(ImVec2(0, 0));
    std::int32_t previous = entry;
    for (int i = 0; i < kCalls; ++i) {
        const std::int32_t id = executor.CreateNodeFromAutoFunction("ADD", ImVec2(i * 10.0f, 0));
        executor.GetNodeById(id)->set_property("value", "1");
        executor.CreateLink(previous, i ? "then0" : "exec", id, "exec");
        previous = id;
    }
    for (int i = 0; i < kTimers; ++i) executor.CreateTimerNode(ImVec2(float(i), 100));
    for (int i = 0; i < kKeys; ++i) executor.CreateKeyPressNode("A", "key_down", ImVec2(float(i), 200));
    executor.UpdateNextIdFromNodes();
    // A new set for each run, so no node counts as visited from an earlier one. Timers and key
    // nodes are not linked to the chain that starts at Entry.
    VisitedSet visited;
    ExecuteNode(executor, entry, visited);
}

// A deployed tree in a temporary folder: bin/ as working folder, the scripts archive
// one level up holding the script among twenty others.
struct Tree {
    Tree() {
        const std::filesystem::path root =
            std::filesystem::temp_directory_path() / ("orv_script_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "bin");
        std::vector<orv::tools::ArchiveFile> files;
        const auto add = [&](const std::string& path, const std::string& text) {
            // Entries are stored under the path as seen from bin/, the folder that becomes the
            // working folder below.
            files.push_back({"../scripts/" + path, std::vector<std::uint8_t>(text.begin(), text.end())});
        };
        for (int i = 0; i < 20; ++i)
            add("ui/panel" + std::to_string(i) + ".lua", "function BuildGraph(ctx) end");
        // script is already filled here, because default member initialisers run before the
        // constructor's body.
        add("ui/graph200.lua", script);
        const std::string archive = (root / "scripts.orvdata").string();
        orv::tools::WriteFileAtomically(archive, orv::tools::BuildArchive(files));
        g_VFS.Mount(archive);
        std::filesystem::current_path(root / "bin");
        folder = root;
    }
    ~Tree() {
        // The archive is unmounted before its file is deleted.
        g_VFS.UnmountAll();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string script = Script();
    std::filesystem::path folder;
};

// Points at the Tree local to main(), set before the benchmarks run and valid until main()
// returns.
Tree* g_tree = nullptr;

void StartScript(benchmark::State& state) {
    for (auto _ : state) RunLuaScript("graph200.lua", "-1", false);
    // Expects a single running script however many iterations ran, so repeated starts must replace
    // the earlier graph instead of piling up.
    if (g_RunningScripts.size() != 1 || g_RunningScripts[0]->Nodes().size() != 200)
        state.SkipWithError("the script did not build its graph");
}

void ChunkPlusCpp(benchmark::State& state) {
    for (auto _ : state) {
        // Running the chunk only defines BuildGraph; it is not called here. BuildInCpp() does the
        // building instead, so the ratio shows what going through the Lua environment and the
        // archive adds.
        const orvlua::RunResult run = orvlua::RunChunk(g_LuaState, g_tree->script, "scripts/ui/graph200.lua");
        benchmark::DoNotOptimize(run.status);
        // Created and destroyed within the iteration, so releasing the 200 nodes is timed as well.
        auto executor = std::make_shared<NodeGraphExecutor>();
        BuildInCpp(*executor);
        benchmark::DoNotOptimize(executor->nextId);
    }
}

}  // namespace

// The repetitions are what produce the "median" entry that main() looks up, here and for the
// baseline.
BENCHMARK(StartScript)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(ChunkPlusCpp)->Unit(benchmark::kMicrosecond)->Repetitions(5);

int main(int argc, char** argv) {
    // Built first, so the archive is mounted and the working folder set before a script is
    // started.
    Tree tree;
    g_tree = &tree;
    benchmark::Initialize(&argc, argv);
    orv::bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double start = reporter.Find("StartScript", "median").realNs;
    const double baseline = reporter.Find("ChunkPlusCpp", "median").realNs;
    std::printf(
        "starting a 200-node script from the archives / its chunk alone + the same graph built and "
        "run from C++: %.2fx (target <= 2x)\n",
        start / baseline);
    // Releases the last graph while the tree is still alive, instead of leaving it to the
    // destruction of globals after main().
    g_RunningScripts.clear();
    return 0;
}
