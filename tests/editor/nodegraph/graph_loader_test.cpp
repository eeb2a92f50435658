// Opening graph files of either form: generated code rebuilds its graph (through the
// loader and through the script runner, also past Lua's local limit), data files replace
// the graph, and failures are reported without ending the editor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvEditor/editor_globals.h"
#include "orvEditor/graph_codegen.h"
#include "orvEditor/graph_files.h"
#include "orvEditor/node_factory.h"
#include "orvEditor/script_runner.h"
#include "orvGameplay/gameplay.h"
#include "scratch_folder.h"

namespace {

// Every kind the generator writes, linked Entry -> Timer -> call_func -> setter.
NodeGraphExecutor MixedGraph() {
    NodeGraphExecutor executor;
    const std::int32_t entry = executor.CreateEntryNode(ImVec2(0, 0));
    executor.CreateKeyPressNode("Space", "key_up", ImVec2(0, 100));
    executor.CreateMouseClickNode("Right", "mouse_held", ImVec2(0, 200));
    executor.CreateTickNode(ImVec2(0, 300));
    const std::int32_t timer = executor.CreateTimerNode(ImVec2(300, 0));
    // Set after the factory has run, so that a value edited on the node, and not just what the
    // factory gives, has to pass through the generated code.
    executor.GetNodeById(timer)->set_property("duration", "2.5");
    executor.CreateDelayInterpNode(ImVec2(300, 100));
    executor.CreateMoveToNode(ImVec2(300, 200));
    executor.CreateConditionalPassNode(ImVec2(300, 300));
    const std::int32_t call = executor.CreateNodeFromAutoFunction("ADD", ImVec2(600, 0));
    Node variable;
    // AddNode takes a node as it is, so one built by hand has to draw its id from the executor's
    // counter to stay distinct from those the factories made.
    variable.id = executor.NextNodeId();
    variable.name = "loader_speed";
    variable.type = Variable;
    variable.properties = {{"kind", "variable"}, {"type", "float"}, {"value", "1.5"}};
    executor.AddNode(variable);
    // MixedGraph runs several times in one process, and loading its generated code can register
    // the name as well. Dropping an earlier entry first makes the registration below point at
    // speed again.
    g_GraphVariables.UnregisterVariable("loader_speed");
    // The registry keeps a pointer to the value, so it has to outlive this function.
    static float speed = 0;
    g_GraphVariables.RegisterVariable("loader_speed", &speed, VarType::Float);
    // The set node is given just a name, so the variable is registered before it is made.
    const std::int32_t setter = executor.CreateVariableSetNode("loader_speed", ImVec2(900, 0));
    AddVariableGetNode(executor, "loader_speed", "float", true, ImVec2(900, 100));
    // The false marks a global variable. No local of this name is registered here, which lets a
    // test check that loading the generated code does not create one.
    AddVariableGetNode(executor, "loader_global", "int", false, ImVec2(900, 200));
    executor.CreateLink(entry, "exec", timer, "exec");
    executor.CreateLink(timer, "then", call, "exec");
    executor.CreateLink(call, "then0", setter, "exec");
    // The one data link: it carries the function's result into the setter's value, beside three
    // links that carry execution. The graph has four links in all.
    executor.CreateLink(call, "out_ADD", setter, "value");
    return executor;
}

// Types come in node order, so comparing two lists also compares the order in which the nodes were
// made.
std::vector<std::int32_t> Types(const NodeGraphExecutor& executor) {
    std::vector<std::int32_t> types;
    for (const Node& node : executor.Nodes()) types.push_back(node.type);
    return types;
}

// Types and the properties the generator carries over, for comparing two graphs.
std::string Summary(const NodeGraphExecutor& executor) {
    // Ids and positions are left out, and links are counted without their ends. Two graphs with
    // equal summaries can therefore still differ in those.
    std::string text;
    for (const Node& node : executor.Nodes()) {
        text += std::to_string(node.type) + " " + node.name;
        // FindProperty gives null for a property the node does not have, and such keys are left
        // out of the line. A missing property thus differs from an empty one, which prints as
        // "key=".
        for (const char* key : {"key", "button", "kind", "duration", "func", "var", "value", "type", "varName",
                                "scope", "node_class"})
            if (const std::string* value = node.FindProperty(key))
                text += std::string(" ") + key + "=" + *value;
        text += "\n";
    }
    return text + std::to_string(executor.Links().size()) + " links\n";
}

class GraphLoader : public testing::Test {
protected:
    // Graph and gameplay state are global. Scripts act on the selected scene object, so a
    // selection left by one test would change what the next one does; the state is reset before
    // and after.
    void SetUp() override {
        g_GraphExecutor.ClearNodes();
        g_GraphExecutor.ClearLinks();
        g_GraphExecutor.nextId = 1;
        orvgp::ResetState();
    }
    void TearDown() override { orvgp::ResetState(); }

    // LoadScript into g_GraphExecutor; returns what it wrote to standard output and error.
    std::string Load(const std::string& path) {
        // Standard output comes first in the result, whatever order the two were written in. Both
        // captures have to be ended before returning, because GoogleTest allows one capture per
        // stream at a time.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        LoadScript(g_GraphExecutor, path);
        const std::string out = testing::internal::GetCapturedStdout();
        return out + testing::internal::GetCapturedStderr();
    }

    orv::test::ScratchFolder folder_;
};

TEST_F(GraphLoader, GeneratedCodeRebuildsItsGraph) {
    const NodeGraphExecutor source = MixedGraph();
    const std::string path = folder_ / "mixed.lua";
    ASSERT_TRUE(BuildGraph(source, path));
    // Load returns standard error too, so an exact match also shows that nothing was reported
    // there.
    EXPECT_EQ(Load(path), "[Lua] BuildGraph(ctx) executed successfully\n");
    // The generator rewrites invalid event kinds and cannot keep the factories' own ones.
    EXPECT_EQ(Summary(g_GraphExecutor), Summary(source));
    EXPECT_EQ(g_GraphVariables.GetLocalVariable("loader_global"), nullptr)
        << "a global's Get node declared a local that shadows it";
}

TEST_F(GraphLoader, GeneratedCodeOfLargeGraphsLoadsInTheLoaderAndTheRunner) {
    // Lua allows 200 local variables in one function. 199 stays below that, 201 just passes it and
    // 1000 is far beyond, so generated code with one local per node in a single function would
    // fail to compile for the last two.
    for (const int count : {199, 201, 1000}) {
        NodeGraphExecutor source;
        for (int i = 0; i < count; ++i) source.CreateTickNode(ImVec2(float(i), 0));
        // A new executor numbers its nodes from 1, so i and i + 1 are neighbours in a chain: 199
        // nodes get 198 links.
        for (int i = 1; i < count; ++i) source.CreateLink(i, "exec", i + 1, "exec");
        orv::test::ScratchFolder tree;
        // The runner gets a bare file name and looks for it from the working directory. The tree
        // has bin and scripts side by side, so that ../scripts leads to the file from bin.
        std::filesystem::create_directories(tree.path() / "bin");
        const std::string path = tree / "scripts/large_graph.lua";
        std::filesystem::create_directories(tree.path() / "scripts");
        ASSERT_TRUE(BuildGraph(source, path));

        // Generated code adds to the graph it is given, so the nodes of the previous count have to
        // go first.
        g_GraphExecutor.ClearNodes();
        g_GraphExecutor.ClearLinks();
        EXPECT_EQ(Load(path), "[Lua] BuildGraph(ctx) executed successfully\n") << count;
        EXPECT_EQ(Types(g_GraphExecutor), Types(source)) << count;
        EXPECT_EQ(g_GraphExecutor.Links().size(), source.Links().size()) << count;

        // Declared after tree and so destroyed before it: the process leaves bin before the folder
        // object goes away.
        orv::test::ScopedWorkingDirectory bin(tree.path() / "bin");
        testing::internal::CaptureStderr();
        RunLuaScript("large_graph.lua", "-1", false);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << count;
        // back() on an empty list is undefined, so the test stops here if nothing was started.
        ASSERT_FALSE(g_RunningScripts.empty());
        // Runs of the earlier counts may still be in the list under the same script name; the
        // newest is the last.
        const auto& run = g_RunningScripts.back();
        ASSERT_TRUE(run && run->scriptName == "large_graph.lua") << count;
        EXPECT_EQ(Types(*run), Types(source)) << count;
        EXPECT_EQ(run->Links().size(), source.Links().size()) << count;
    }
}

TEST_F(GraphLoader, DataFilesReplaceTheGraph) {
    // This node and the tick node made below must both be gone after loading, unlike with code
    // files, whose nodes are added to those already there.
    g_GraphExecutor.CreateEntryNode(ImVec2(0, 0));
    const std::string path = folder_.Write("door.graph.lua", GraphDataText(MixedGraph()));
    g_GraphExecutor.CreateTickNode(ImVec2(0, 0));
    // Reading a data file prints nothing on success, whereas running BuildGraph reports that it
    // did.
    EXPECT_EQ(Load(path), "");
    EXPECT_EQ(Summary(g_GraphExecutor), Summary(MixedGraph()));
}

TEST_F(GraphLoader, FailuresAreReportedAndTheEditorGoesOn) {
    // A file counts as data when its graph has links as well as nodes; otherwise it is run as code
    // and must define BuildGraph. Nothing is rolled back when BuildGraph fails: in the 'broken
    // graph' case the tick node stays beside the entry node, which makes 2.
    const struct {
        const char* what;
        const char* file;
        const char* report;  // the start of what is written
        std::size_t nodes;   // in the graph afterwards (one was there before)
    } cases[] = {
        {"syntax error", "function BuildGraph(ctx", "[Lua] Error loading: ", 1},
        {"no BuildGraph", "x = 1", "[Lua] BuildGraph(ctx) not defined in ", 1},
        {"graph without links is code", "graph = { nodes = {} }", "[Lua] BuildGraph(ctx) not defined in ", 1},
        {"error inside BuildGraph; nodes made before it stay",
         "function BuildGraph(ctx)\n  ctx:CreateTickNode(ImVec2(1, 2))\n  error('broken graph')\nend",
         "[Lua] BuildGraph failed: ", 2},
        {"a bad argument", "function BuildGraph(ctx) ctx:CreateTickNode('here') end",
         "[Lua] BuildGraph failed: ", 1},
        {"no operating system library", "function BuildGraph(ctx) os.exit(1) end",
         "[Lua] BuildGraph failed: ", 1},
        {"BuildGraph that never ends", "function BuildGraph(ctx) while true do end end",
         "[Lua] BuildGraph failed: ", 1},
    };
    for (const auto& c : cases) {
        g_GraphExecutor.ClearNodes();
        g_GraphExecutor.CreateEntryNode(ImVec2(0, 0));
        const std::string path = folder_.Write("case.lua", c.file);
        const std::string report = Load(path);
        // rfind with position 0 can match at the start alone, so this asks whether the report
        // begins with the expected text.
        EXPECT_EQ(report.rfind(c.report, 0), 0u) << c.what << ": " << report;
        EXPECT_EQ(report.find("executed successfully"), std::string::npos) << c.what;
        EXPECT_EQ(g_GraphExecutor.Nodes().size(), c.nodes) << c.what;
    }
    // The error stands on the second line of the script, and the report has to name that line so
    // that a user can find it.
    folder_.Write("case.lua", "function BuildGraph(ctx)\n  error('broken graph')\nend");
    EXPECT_NE(Load(folder_ / "case.lua").find("case.lua:2: broken graph\n"), std::string::npos);
    EXPECT_EQ(Load(folder_ / "none.lua"),
              "[Lua] Error loading: cannot open " + (folder_ / "none.lua") + "\n");
}

TEST_F(GraphLoader, ScriptsMoveTheSelectedObject) {
    // The script reads the position, adds 1 to x, keeps y and sets z to 7, then makes a node that
    // shows it ran to the end.
    const std::string path = folder_.Write("move.lua",
                                           "function BuildGraph(ctx)\n"
                                           "  local p = ctx:GetPosition()\n"
                                           "  ctx:SetPosition(Vec3(p.x + 1, p.y, 7))\n"
                                           "  ctx:CreateLerpNode(ImVec2(5, 6))\n"
                                           "end\n");
    EXPECT_EQ(Load(path), "[Lua] BuildGraph(ctx) executed successfully\n");  // nothing selected: no change
    // The node is made after SetPosition, so one node means that neither position call stopped the
    // script while nothing was selected.
    ASSERT_EQ(g_GraphExecutor.Nodes().size(), 1u);
    EXPECT_EQ(g_GraphExecutor.Nodes()[0].type, 20);

    Component object;
    object.setPosition({1, 2, 3});
    // AddSceneObject returns what SelectSceneObject takes; from here on the script's position
    // calls have an object to act on.
    orvgp::SelectSceneObject(orvgp::AddSceneObject(object));
    EXPECT_EQ(Load(path), "[Lua] BuildGraph(ctx) executed successfully\n");
    const glm::vec3 moved = orvgp::SelectedComponent()->getPosition();
    // From (1, 2, 3): x becomes 1 + 1 = 2, y stays 2 and z is set to 7.
    EXPECT_EQ(moved, glm::vec3(2, 2, 7));
}

}  // namespace
