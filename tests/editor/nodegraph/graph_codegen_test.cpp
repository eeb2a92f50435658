// The code form: exact text per node kind, the warnings and comments that keep the chunk
// loadable, links by node variable, and the node table of large graphs.
#include "orvEditor/graph_codegen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "scratch_folder.h"

namespace {

Node MakeNode(std::int32_t id, std::int32_t type,
              std::map<std::string, std::string, std::less<>> properties = {}, std::string name = "N",
              ImVec2 position = ImVec2(10, 20)) {
    // The type comes in as a plain integer so that cases can use numbers such as 9 and 16
    // directly; the cast turns them into a NodeType without checking that they name one.
    Node node;
    node.id = id;
    node.type = static_cast<NodeType>(type);
    node.name = std::move(name);
    node.position = position;
    node.properties = std::move(properties);
    return node;
}

// Expected bodies are wrapped in the same function frame the generator writes, which lets the
// tests compare the complete text and so catch a stray extra line as well as a missing one.
std::string Chunk(const std::string& body) {
    return "function BuildGraph(ctx)\n" + body + "end\n";
}

// With no nodes there is neither a table nor a blank line in the body, so the chunk still loads
// and defines BuildGraph.
TEST(GraphCodegen, EmptyGraphIsTheBareFunction) {
    EXPECT_EQ(GraphCodeText(NodeGraphExecutor{}), "function BuildGraph(ctx)\nend\n");
}

// Text from a node reaches the chunk as a quoted, escaped string, so a value such as os.exit()
// stays data when Lua loads the file. The one exception in these rows is a float variable whose
// value is a plain number: -2.50 is passed to SetVariable bare, with its digits as typed. An int
// variable holding "1) os.exit(" fails that test and is quoted.
TEST(GraphCodegen, EachNodeKindWritesItsCall) {
    // NaN and infinity have no literal in Lua, where the word nan would be read as a global name.
    // The generator is expected to write 0 for such coordinates.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        Node node;
        const char* body;
    } cases[] = {
        {"key press without properties", MakeNode(1, KeyPress),
         "    local n1 = ctx:CreateKeyPressNode(\"A\", \"key_down\", ImVec2(10, 20))\n"},
        {"key press with an invalid kind", MakeNode(1, KeyPress, {{"key", "Space"}, {"kind", "execution"}}),
         "    -- Warning: invalid key kind: \"execution\", fallback to 'key_down'\n"
         "    local n1 = ctx:CreateKeyPressNode(\"Space\", \"key_down\", ImVec2(10, 20))\n"},
        {"mouse click", MakeNode(1, MouseClick, {{"button", "Right"}, {"kind", "mouse_up"}}),
         "    local n1 = ctx:CreateMouseClickNode(\"Right\", \"mouse_up\", ImVec2(10, 20))\n"},
        {"mouse click with an invalid kind", MakeNode(1, MouseClick, {{"kind", "x\ny"}}),
         "    -- Warning: invalid mouse kind: \"x\\ny\", fallback to 'mouse_down'\n"
         "    local n1 = ctx:CreateMouseClickNode(\"Left\", \"mouse_down\", ImVec2(10, 20))\n"},
        {"tick, general-6 position", MakeNode(1, Tick, {}, "N", ImVec2(1.5f, 1e7f)),
         "    local n1 = ctx:CreateTickNode(ImVec2(1.5, 1e+07))\n"},
        {"entry, non-finite position", MakeNode(1, Entry, {}, "N", ImVec2(nan, -INFINITY)),
         "    local n1 = ctx:CreateEntryNode(ImVec2(0, 0))\n"},
        {"condition", MakeNode(1, Condition),
         "    local n1 = ctx:CreateConditionalPassNode(ImVec2(10, 20))\n"},
        {"timer duration as a property", MakeNode(1, Timer, {{"duration", "2.5"}}),
         "    local n1 = ctx:CreateTimerNode(ImVec2(10, 20))\n"
         "    local node = ctx:GetNodeById(n1)\n"
         "    if node then\n"
         "        node:set_property(\"duration\", \"2.5\")\n"
         "    end\n"},
        {"timer without duration", MakeNode(1, Timer),
         "    local n1 = ctx:CreateTimerNode(ImVec2(10, 20))\n"},
        {"delay with duration", MakeNode(1, DelayInterp, {{"duration", "os.exit()"}}),
         "    local n1 = ctx:CreateDelayInterpNode(ImVec2(10, 20))\n"
         "    local node = ctx:GetNodeById(n1)\n"
         "    if node then\n"
         "        node:set_property(\"duration\", \"os.exit()\")\n"
         "    end\n"},
        {"move-to with duration and value", MakeNode(1, MoveTo, {{"value", "0.5"}, {"duration", "3"}}),
         "    local n1 = ctx:CreateMoveToNode(ImVec2(10, 20))\n"
         "    local node = ctx:GetNodeById(n1)\n"
         "    if node then\n"
         "        node:set_property(\"duration\", \"3\")\n"
         "        node:set_property(\"value\", \"0.5\")\n"
         "    end\n"},
        {"variable_set",
         MakeNode(
             1, Behavior,
             {{"behavior", "variable_set"}, {"var", "speed"}, {"input_type_value", "float"}, {"value", "3"}}),
         "    local n1 = ctx:CreateVariableSetNode(\"speed\", ImVec2(10, 20))\n"
         "    local noden1 = ctx:GetNodeById(n1)\n"
         "    if noden1 then\n"
         "        noden1:set_property(\"input_type_value\", \"float\")\n"
         "        noden1:set_property(\"value\", \"3\")\n"
         "    end\n"},
        {"float variable: a plain number",
         MakeNode(1, Variable, {{"type", "float"}, {"value", "-2.50"}}, "speed"),
         "    local n1 = ctx:CreateVariableNode(\"speed\", \"float\", \"-2.50\", ImVec2(10, 20))\n"
         "    ctx:SetVariable(\"speed\", -2.50)\n"},
        {"int variable whose value is code: quoted",
         MakeNode(1, Variable, {{"type", "int"}, {"value", "1) os.exit("}}, "count"),
         "    local n1 = ctx:CreateVariableNode(\"count\", \"int\", \"1) os.exit(\", ImVec2(10, 20))\n"
         "    ctx:SetVariable(\"count\", \"1) os.exit(\")\n"},
        {"bool variable: the text it had", MakeNode(1, Variable, {{"type", "bool"}, {"value", "1"}}, "on"),
         "    local n1 = ctx:CreateVariableNode(\"on\", \"bool\", \"1\", ImVec2(10, 20))\n"
         "    ctx:SetVariable(\"on\", \"1\")\n"},
        {"variable without type or value: string",
         MakeNode(1, Behavior, {{"kind", "variable"}}, "say \"hi\"\\"),
         "    local n1 = ctx:CreateVariableNode(\"say \\\"hi\\\"\\\\\", \"string\", \"\", ImVec2(10, 20))\n"
         "    ctx:SetVariable(\"say \\\"hi\\\"\\\\\", \"\")\n"},
        {"variable Get node: the get form, which declares nothing",
         MakeNode(1, Behavior,
                  {{"kind", "variable"},
                   {"type", "float"},
                   {"varName", "gravity"},
                   {"scope", "global"},
                   {"node_class", "custom_variable"}},
                  "gravity"),
         "    local n1 = ctx:CreateVariableGetNode(\"gravity\", \"float\", \"global\", ImVec2(10, 20))\n"},
        {"call_func node",
         MakeNode(1, Behavior, {{"behavior", "call_func"}, {"kind", "execution"}, {"func", "Add"}}),
         "    local n1 = ctx:CreateNodeFromAutoFunction(\"Add\", ImVec2(10, 20))\n"},
        {"function kind named by the node", MakeNode(1, 16, {}, "Print"),
         "    local n1 = ctx:CreateNodeFromAutoFunction(\"Print\", ImVec2(10, 20))\n"},
        {"variable_set wins over the other variants",
         MakeNode(1, Behavior,
                  {{"behavior", "variable_set"}, {"var", "v"}, {"kind", "variable"}, {"func", "F"}}),
         "    local n1 = ctx:CreateVariableSetNode(\"v\", ImVec2(10, 20))\n"
         "    local noden1 = ctx:GetNodeById(n1)\n"
         "    if noden1 then\n"
         "    end\n"},
        {"expression node", MakeNode(1, Behavior, {{"output_expr_out", "a + b"}}, "Sum"),
         "    -- Unknown node: \"Sum\" (type = 14)\n"},
        {"reserved type, name with a line break", MakeNode(1, 9, {}, "a\nb"),
         "    -- Unknown node: \"a\\nb\" (type = 9)\n"},
    };
    for (const auto& c : cases) {
        // The generated variable names depend on a node's place in the list, so each row gets an
        // executor of its own and its node is n1.
        NodeGraphExecutor executor;
        executor.AddNode(c.node);
        EXPECT_EQ(GraphCodeText(executor), Chunk(c.body)) << c.what;
    }
}

// The number in a variable name is the node's position in the list, not its id: ids 7, 3 and 5
// stand first, second and third, so the Entry is n1 and the Tick is n3. The second position is
// used up by the unknown node, although it gets no variable.
TEST(GraphCodegen, LinksNameTheNodesVariablesOrBecomeWarnings) {
    NodeGraphExecutor executor;
    executor.AddNode(MakeNode(7, Entry));
    executor.AddNode(MakeNode(3, 9));  // written as a comment only: links cannot name it
    executor.AddNode(MakeNode(5, Tick));
    // The quote inside the port name must come out escaped, or it would end the Lua string early.
    executor.CreateLink(7, "exec", 5, "ex\"ec");
    // Node 3 exists in the graph but has no variable in the chunk, so the link becomes a warning
    // just as if the id were absent.
    executor.CreateLink(3, "exec", 5, "exec");
    executor.CreateLink(5, "exec", 42, "exec");
    // Both ends are missing here, yet one warning is expected: the from end is looked at first and
    // settles the matter.
    executor.CreateLink(99, "exec", 42, "exec");
    EXPECT_EQ(GraphCodeText(executor), Chunk("    local n1 = ctx:CreateEntryNode(ImVec2(10, 20))\n"
                                             "    -- Unknown node: \"N\" (type = 9)\n"
                                             "    local n3 = ctx:CreateTickNode(ImVec2(10, 20))\n"
                                             "    ctx:CreateLink(n1, \"exec\", n3, \"ex\\\"ec\")\n"
                                             "    -- Warning: Missing fromNodeId in idToVar: 3\n"
                                             "    -- Warning: Missing toNodeId in idToVar: 42\n"
                                             "    -- Warning: Missing fromNodeId in idToVar: 99\n"));
}

TEST(GraphCodegen, LargeGraphsHoldTheirNodesInATable) {
    // Lua allows 200 active locals per function, ctx included: 199 more fit.
    const auto graphOf = [](int ticks, int delays) {
        NodeGraphExecutor executor;
        // Delay ids carry on from the last tick's id, which keeps all ids in the graph distinct.
        for (int i = 0; i < ticks; ++i) executor.AddNode(MakeNode(i + 1, Tick));
        for (int i = 0; i < delays; ++i)
            executor.AddNode(MakeNode(ticks + i + 1, DelayInterp, {{"duration", "1"}}));
        return GraphCodeText(executor);
    };
    // What counts is the number of locals, not of nodes. A Tick takes one local, while a delay
    // with a duration takes two, its own variable and the "node" used to set the property. One
    // tick and 99 delays make 1 + 2 * 99 = 199, which still fits; 100 delays make 200, which does
    // not, and the chunk changes to the table form.
    const struct {
        int ticks, delays;
        bool table;
    } cases[] = {{199, 0, false}, {200, 0, true}, {1, 99, false}, {0, 100, true}};
    for (const auto& c : cases) {
        const std::string text = graphOf(c.ticks, c.delays);
        // The table's declaration appears in the chunk just when that form was chosen, so looking
        // for this line tells the two forms apart.
        EXPECT_EQ(text.find("    local n = {}\n") != std::string::npos, c.table)
            << c.ticks << " " << c.delays;
    }

    NodeGraphExecutor executor;
    // 200 ticks are one local too many, which forces the table form; the timer that follows, with
    // its duration, then shows how properties and links look there.
    for (int i = 0; i < 200; ++i) executor.AddNode(MakeNode(i + 1, Tick));
    executor.AddNode(MakeNode(201, Timer, {{"duration", "2"}}));
    executor.CreateLink(1, "exec", 201, "exec");
    const std::string text = GraphCodeText(executor);
    // The text is cut just before the second node, leaving the head of the chunk. If there were no
    // such entry, find would give npos, substr would return the whole text and the comparison
    // would fail.
    EXPECT_EQ(text.substr(0, text.find("    n[2] =")),
              "function BuildGraph(ctx)\n    local n = {}\n    n[1] = ctx:CreateTickNode(ImVec2(10, 20))\n");
    // In the table form the property code sits in a do block, so its local "node" goes out of
    // scope at the inner end and the locals do not pile up from node to node. The link then names
    // its ends by table entry, n[1] and n[201].
    EXPECT_NE(text.find("    n[201] = ctx:CreateTimerNode(ImVec2(10, 20))\n"
                        "    do\n"
                        "        local node = ctx:GetNodeById(n[201])\n"
                        "        if node then\n"
                        "            node:set_property(\"duration\", \"2\")\n"
                        "        end\n"
                        "    end\n"
                        "    ctx:CreateLink(n[1], \"exec\", n[201], \"exec\")\n"
                        "end\n"),
              std::string::npos);
}

TEST(GraphCodegen, BuildGraphWritesTheFileOrReportsIt) {
    orv::test::ScratchFolder folder;
    NodeGraphExecutor executor;
    executor.AddNode(MakeNode(1, Entry));
    const std::string path = folder / "door.lua";
    ASSERT_TRUE(BuildGraph(executor, path));
    // Binary mode keeps the platform from translating line endings, so the comparison below covers
    // the file's actual bytes.
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), GraphCodeText(executor));

    // Capturing starts after the successful call, so the expected text is the failing call's
    // output alone, and a second message would break the equality.
    testing::internal::CaptureStderr();
    // The folder "missing" was not created in the scratch folder, so the file cannot be opened.
    // The caller learns of this from the false result, and the user from a message with the full
    // path.
    EXPECT_FALSE(BuildGraph(executor, folder / "missing/door.lua"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[Lua] Failed to write graph file: " + (folder / "missing/door.lua") + "\n");
}

}  // namespace
