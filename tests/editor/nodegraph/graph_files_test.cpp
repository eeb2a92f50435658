// The data form: exact text, save-then-read round trips, the reader's defaults, and
// files that must leave the edited graph as it was.
#include "orvEditor/graph_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "orvEditor/editor_globals.h"
#include "scratch_folder.h"

namespace {

// The description gets a text although the data form has no field for it, so a round trip must
// bring the port back with an empty one.
NodePort Port(std::string name, std::int32_t direction, ImVec2 offset, std::string label = {}) {
    NodePort port;
    port.name = std::move(name);
    port.direction = direction;
    port.offset = offset;
    port.label = std::move(label);
    port.description = "not saved";
    return port;
}

// Two nodes whose texts need every escape, and two links.
NodeGraphExecutor SampleGraph() {
    NodeGraphExecutor executor;
    Node call;
    // Ids 3 and 9 are not consecutive: a reader that renumbered the nodes would break both links
    // and the nextId of 10 that the round trip expects.
    call.id = 3;
    call.name = "Say \"hi\"";
    call.type = Behavior;
    // Coordinates are written in a short form rather than with fixed decimals: 1.5f becomes 1.5
    // and 1e7f becomes 1e+07, which Lua reads back as the same number.
    call.position = ImVec2(1.5f, 1e7f);
    // The first value holds a backslash followed by the letter n, the second a real line break.
    // The writer has to double the backslash in the one and write \n for the other, or both would
    // read back alike.
    call.properties = {{"func", "Print\\n"}, {"note", "tab\there\nnext\r"}};
    call.inputs = {Port("exec", 0, ImVec2(-80, 10), "Exec")};
    call.outputs = {Port("then0", 1, ImVec2(250, 10), "Then"), Port("out_Print", 1, ImVec2(250, 40))};
    executor.AddNode(call);
    Node timer;
    timer.id = 9;
    timer.name = "Timer";
    timer.type = Timer;
    timer.position = ImVec2(-20.25f, 0);
    executor.AddNode(timer);
    executor.CreateLink(3, "then0", 9, "exec");
    // Neither name belongs to a port of these nodes: the timer has no ports at all. Links are kept
    // by node id and port name as plain text, so this one must be saved and restored like the
    // first.
    executor.CreateLink(9, "then", 3, "exe\"c");
    return executor;
}

// The file's exact bytes, seen through one more layer of C++ escaping: \\\" here is \" in the
// file. Types are numbers in quotes, empty lists keep their braces, and links follow the nodes. A
// port's direction is not written, since the list it stands in (inputs or outputs) gives it back.
const char kSampleText[] =
    "graph = {}\n"
    "graph.nodes = {}\n"
    "table.insert(graph.nodes, {\n"
    "  id = 3,\n"
    "  name = \"Say \\\"hi\\\"\",\n"
    "  type = \"14\",\n"
    "  position = { x = 1.5, y = 1e+07 },\n"
    "  properties = {\n"
    "    [\"func\"] = \"Print\\\\n\",\n"
    "    [\"note\"] = \"tab\\there\\nnext\\r\",\n"
    "  },\n"
    "  inputs = {\n"
    "    { name = \"exec\", x = -80, y = 10, label = \"Exec\" },\n"
    "  },\n"
    "  outputs = {\n"
    "    { name = \"then0\", x = 250, y = 10, label = \"Then\" },\n"
    "    { name = \"out_Print\", x = 250, y = 40, label = \"\" },\n"
    "  }\n"
    "})\n"
    "\n"
    "table.insert(graph.nodes, {\n"
    "  id = 9,\n"
    "  name = \"Timer\",\n"
    "  type = \"17\",\n"
    "  position = { x = -20.25, y = 0 },\n"
    "  properties = {\n"
    "  },\n"
    "  inputs = {\n"
    "  },\n"
    "  outputs = {\n"
    "  }\n"
    "})\n"
    "\n"
    "graph.links = {}\n"
    "table.insert(graph.links, { fromNodeId = 3, fromPort = \"then0\", toNodeId = 9, toPort = \"exec\" })\n"
    "table.insert(graph.links, { fromNodeId = 9, fromPort = \"then\", toNodeId = 3, toPort = \"exe\\\"c\" "
    "})\n";

std::string ReadAll(const std::string& path) {
    // Binary mode keeps line ends as they are on disk, so the comparison with kSampleText is byte
    // for byte.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Nodes and links as text: what the reader must restore (descriptions are not saved).
std::string Describe(const NodeGraphExecutor& executor) {
    std::string text;
    // The lambda appends to text through its reference capture, so ports land right after the node
    // they belong to. std::to_string prints six decimals: an x of 1.5 shows as 1.500000, and
    // differences smaller than that are not seen here.
    const auto ports = [&](const std::vector<NodePort>& list) {
        for (const NodePort& p : list)
            text += " [" + p.name + " " + std::to_string(p.direction) + " " + std::to_string(p.offset.x) +
                    "," + std::to_string(p.offset.y) + " '" + p.label + "' '" + p.description + "']";
    };
    for (const Node& n : executor.Nodes()) {
        text += std::to_string(n.id) + " " + n.name + " " + std::to_string(n.type) + " " +
                std::to_string(n.position.x) + "," + std::to_string(n.position.y) + " {";
        for (const auto& [key, value] : n.properties) text += key + "=" + value + ";";
        text += "}";
        ports(n.inputs);
        ports(n.outputs);
        text += "\n";
    }
    // A link without port names prints as "3:->0: -1.000000", where the last number is the
    // reserved field at its default.
    for (const NodeLink& l : executor.Links())
        text += std::to_string(l.fromNodeId) + ":" + l.fromPort + "->" + std::to_string(l.toNodeId) + ":" +
                l.toPort + " " + std::to_string(l.reserved) + "\n";
    return text;
}

class GraphFiles : public testing::Test {
protected:
    // The path overloads of SaveGraphData and ReadGraphData work on the global g_GraphExecutor,
    // which outlives a test. Nodes, links and the id counter are therefore put back before the
    // next test uses them.
    void SetUp() override {
        g_GraphExecutor.ClearNodes();
        g_GraphExecutor.ClearLinks();
        g_GraphExecutor.nextId = 1;
    }
    orv::test::ScratchFolder folder_;
};

TEST_F(GraphFiles, DataTextIsExact) {
    EXPECT_EQ(GraphDataText(NodeGraphExecutor{}), "graph = {}\ngraph.nodes = {}\ngraph.links = {}\n");
    EXPECT_EQ(GraphDataText(SampleGraph()), kSampleText);
}

TEST_F(GraphFiles, SaveThenReadRestoresTheGraph) {
    const NodeGraphExecutor sample = SampleGraph();
    // AddNode and AddLink take over finished nodes and links with their ids, so the global graph
    // becomes a copy of the sample and must save to the same text.
    for (const Node& node : sample.Nodes()) g_GraphExecutor.AddNode(node);
    for (const NodeLink& link : sample.Links()) g_GraphExecutor.AddLink(link);
    const std::string path = folder_ / "door.graph.lua";
    ASSERT_TRUE(SaveGraphData(path));
    EXPECT_EQ(ReadAll(path), kSampleText);

    // The selection is editor state and not part of the file: the read replaces the nodes but must
    // leave this 3 in place, as checked below.
    g_GraphExecutor.selectedNodeId = 3;
    g_GraphExecutor.CreateEntryNode(ImVec2(0, 0));  // replaced by the read
    ASSERT_TRUE(ReadGraphData(path));
    std::string expected = Describe(sample);
    // The pattern is 11 characters long, quotes included. Its replacement does not contain it, so
    // the loop ends after the sample's three ports.
    for (std::size_t at; (at = expected.find("'not saved'")) != std::string::npos;)
        expected.replace(at, 11, "''");
    EXPECT_EQ(Describe(g_GraphExecutor), expected);
    // One above the largest id read, 9, so that nodes created later cannot collide with loaded
    // ones.
    EXPECT_EQ(g_GraphExecutor.nextId, 10);
    EXPECT_EQ(g_GraphExecutor.selectedNodeId, 3);

    ASSERT_TRUE(SaveGraphData(path));
    EXPECT_EQ(ReadAll(path), kSampleText);  // what was read saves the same again
}

TEST_F(GraphFiles, ReaderDefaults) {
    // Each case is a whole file, the graph it must give in Describe's form, and the id counter
    // afterwards. Values that do not fit fall back to zero: the type 'Timer' is no number and
    // gives 0, an id of 1e100 gives 0, and infinite or NaN coordinates give 0. A port's direction
    // comes from its list, 0 for inputs and 1 for outputs.
    const struct {
        const char* what;
        const char* file;
        const char* graph;
        // The largest id plus one, but at least 1: ids 5, 9 and 2 give 10, while 0 and -4 give 1.
        // The id 2147483647 stays as it is, because adding one would overflow the 32-bit counter.
        std::int32_t nextId;
    } cases[] = {
        {"empty graph", "graph = {}\ngraph.nodes = {}\ngraph.links = {}\n", "", 1},
        {"metamethods never run", "graph = setmetatable({}, { __index = function() error('no') end })", "",
         1},
        {"no position, no type, no id", "graph = { nodes = { { name = 'a' } } }",
         "0 a 0 0.000000,0.000000 {}\n", 1},
        {"position without y, fractional id truncated",
         "graph = { nodes = { { id = 7.9, name = 1.5, position = { x = 4 } } } }",
         "7 1.5 0 4.000000,0.000000 {}\n", 8},
        {"quoted and unquoted types",
         "graph = { nodes = { { id = 5, name = 'a', type = '17' }, "
         "{ id = 9, name = 'b', type = 21 }, { id = 2, name = 'c', type = 'Timer' } } }",
         "5 a 17 0.000000,0.000000 {}\n9 b 21 0.000000,0.000000 {}\n2 c 0 0.000000,0.000000 {}\n", 10},
        {"ids out of range and negative",
         "graph = { nodes = { { id = 1e100, name = 'a' }, { id = -4, name = 'b' } } }",
         "0 a 0 0.000000,0.000000 {}\n-4 b 0 0.000000,0.000000 {}\n", 1},
        {"largest id", "graph = { nodes = { { id = 2147483647, name = 'a' } } }",
         "2147483647 a 0 0.000000,0.000000 {}\n", 2147483647},
        {"number properties as Lua writes them, other values skipped",
         "graph = { nodes = { { name = 'a', properties = { [1] = 2.5, k = 'v', t = {}, b = true } } } }",
         "0 a 0 0.000000,0.000000 {1=2.5;k=v;}\n", 1},
        {"ports: missing fields, non-table entries skipped",
         "graph = { nodes = { { name = 'a', inputs = { { name = 'i' }, 5 }, outputs = { { name = 'o', x = 1, "
         "y = 2, label = 3 } } } } }",
         "0 a 0 0.000000,0.000000 {} [i 0 0.000000,0.000000 '' ''] [o 1 1.000000,2.000000 '3' '']\n", 1},
        {"entries that are not tables, a node without name, links without ports",
         "graph = { nodes = { 'x', { id = 3 } }, links = { 7, { fromNodeId = 3 } } }",
         "3  0 0.000000,0.000000 {}\n3:->0: -1.000000\n", 4},
        {"non-finite coordinates", "graph = { nodes = { { name = 'a', position = { x = 0/0, y = 1/0 } } } }",
         "0 a 0 0.000000,0.000000 {}\n", 1},
    };
    for (const auto& c : cases) {
        NodeGraphExecutor executor;
        // This overload takes the file's text, with a name for messages, instead of a path. The
        // case's label goes with each check because the cases share the same source lines.
        ASSERT_TRUE(ReadGraphData(executor, c.file, "case.graph.lua")) << c.what;
        EXPECT_EQ(Describe(executor), c.graph) << c.what;
        EXPECT_EQ(executor.nextId, c.nextId) << c.what;
    }
}

TEST_F(GraphFiles, BadFilesLeaveTheGraphAsItWas) {
    // The sandbox holds what the data form needs, such as table.insert, but neither string.rep nor
    // table.concat. The last case doubles a one-byte string 20 times to 1,048,576 bytes and names
    // it in 200,000 nodes. Lua stores it once, but copying it into the nodes would take about 200
    // GB, so the limit has to count text as it is copied out.
    const struct {
        const char* what;
        const char* file;
        // Compared as a prefix, since what follows is in part Lua's own wording.
        const char* output;  // on standard output
    } cases[] = {
        {"syntax error", "graph = {", "Failed to load graph: case.graph.lua:1:"},
        {"run-time error", "graph = {}\nerror('boom')", "Failed to load graph: "},
        {"graph is a number", "graph = 5", ""},
        {"no graph", "nodes = {}", ""},
        {"libraries beyond the form", "graph = { nodes = { { name = string.rep('a', 3) } } }",
         "Failed to load graph: "},
        {"the rest of the table library", "graph = {}\ntable.concat({})", "Failed to load graph: "},
        {"a loop that never ends", "while true do end", "Failed to load graph: "},
        {"memory without end", "local t = {} while true do t[#t + 1] = {} end", "Failed to load graph: "},
        {"binary chunk", "\x1bLua", "Failed to load graph: "},
        {"one string copied out again and again",
         "local s = 'x' for i = 1, 20 do s = s .. s end graph = { nodes = {}, links = {} }\n"
         "for i = 1, 2e5 do graph.nodes[i] = { name = s } end",
         "Failed to load graph: case.graph.lua holds more text than the data memory limit\n"},
    };
    for (const auto& c : cases) {
        NodeGraphExecutor executor;
        // The graph starts with one node, one link and a nextId of 2. A reader that cleared the
        // graph before it knew the file was good would change at least one of them.
        executor.CreateEntryNode(ImVec2(1, 2));
        executor.CreateLink(1, "exec", 1, "exec");
        const std::string before = Describe(executor);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(ReadGraphData(executor, c.file, "case.graph.lua")) << c.what;
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(output.substr(0, std::string(c.output).size()), c.output) << c.what << ": " << output;
        EXPECT_EQ(Describe(executor), before) << c.what;
        // A failed read must not move the id counter either, which Describe does not show.
        EXPECT_EQ(executor.nextId, 2) << c.what;
    }
}

TEST_F(GraphFiles, UnwritableAndUnreadablePathsAreReported) {
    testing::internal::CaptureStderr();
    // The folder "missing" is not there and saving does not create it, so the file cannot be
    // opened for writing.
    EXPECT_FALSE(SaveGraphData(folder_ / "missing/door.graph.lua"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[Lua] Failed to write graph file: " + (folder_ / "missing/door.graph.lua") + "\n");

    // This one node is the witness for both failed reads below; the last check counts it.
    g_GraphExecutor.CreateEntryNode(ImVec2(0, 0));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(ReadGraphData(folder_ / "none.graph.lua"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Failed to load graph: cannot open " + (folder_ / "none.graph.lua") + "\n");
    // A sparse file claims gigabytes: refused before reading (the reader logs why).
    const std::string sparse = folder_ / "sparse.graph.lua";
    // truncate works on an existing file, so an empty one is created first.
    std::ofstream(sparse).close();
    // 8 << 30 is 8 GiB, more than a 32-bit int can hold, hence the shift in off_t. The file gets
    // its length without any data being written.
    ASSERT_EQ(::truncate(sparse.c_str(), off_t{8} << 30), 0);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ReadGraphData(sparse));
    const std::string warning = testing::internal::GetCapturedStderr();
    // Standard output carries the same message as for a file that is not there; the reason, the
    // size limit, goes to standard error.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to load graph: cannot open " + sparse + "\n");
    EXPECT_NE(warning.find(sparse + " is larger than the data file limit"), std::string::npos) << warning;
    EXPECT_EQ(g_GraphExecutor.Nodes().size(), 1u);
}

}  // namespace
