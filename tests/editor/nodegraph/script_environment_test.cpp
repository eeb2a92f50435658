// The graph-script environment's node positions: node.position is the live node's, kept
// handles follow the node, every position parameter takes one, and a node that is gone
// raises through them.
#include "editor/nodegraph/script_environment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "orvLua/orvlua.h"

namespace {

using orv::nodegraph::ScriptGraph;

// Runs Lua snippets against one executor that both sides reach: the script through the global ctx,
// the test through the executor member. Each snippet is a separate chunk, so what must survive to
// the next one is kept in a Lua global such as n, p or other. Between chunks the tests move or
// remove nodes from C++ and compare what the script sees with what the node holds. Ids count from
// 1 in a fresh executor, which is why nodes 1 and 2 are named directly.
class ScriptEnvironmentTest : public ::testing::Test {
protected:
    ScriptEnvironmentTest() {
        orv::nodegraph::RegisterScriptEnvironment(lua);
        orvlua::SetGlobal(lua, "ctx", ScriptGraph{executor});
    }
    // Runs Lua; the error text, or "" when it ran.
    std::string Lua(const std::string& code) {
        const orvlua::RunResult run = orvlua::RunChunk(lua, code, "=test");
        return run.Ok() ? "" : run.ErrorText();
    }
    // A global that yields no float reads as -1, so a test that expects another value also proves
    // that the chunk set it.
    float Global(const char* name) { return orvlua::GetGlobal<float>(lua, name).value_or(-1.0f); }
    // The lookup is dereferenced unchecked, so the id must belong to a node still in the graph.
    ImVec2 PositionOf(std::int32_t id) { return executor->GetNodeById(id)->position; }

    std::shared_ptr<NodeGraphExecutor> executor = std::make_shared<NodeGraphExecutor>();
    // Declared after executor and so destroyed before it: handles held by script globals go while
    // the test still owns the graph.
    orvlua::State lua;
};

TEST_F(ScriptEnvironmentTest, PositionFieldsWriteTheLiveNodeAndKeptHandlesFollowIt) {
    ASSERT_EQ(Lua("n = ctx:GetNodeById(ctx:CreateEntryNode(ImVec2(1, 2)))\n"
                  "other = ctx:GetNodeById(ctx:CreateTickNode(ImVec2()))\n"
                  "n.position.x = 42\n"
                  "p = n.position\n"
                  "for i = 1, 300 do ctx:CreateTimerNode(ImVec2(i)) end\n"  // the node list reallocates
                  "p.y = p.y + 5\n"
                  "other.position = n.position\n"),  // a copy of the value, not a second name for it
              "");
    EXPECT_EQ(PositionOf(1).x, 42.0f);
    // y began at 2 and gained 5 through p after 300 more nodes were added, so p reaches the node
    // by something other than its old address.
    EXPECT_EQ(PositionOf(1).y, 7.0f);
    EXPECT_EQ(PositionOf(2).x, 42.0f);
    EXPECT_EQ(PositionOf(2).y, 7.0f);

    executor->GetNodeById(1)->position = ImVec2(-3, 9);  // moved behind the script's back
    ASSERT_EQ(Lua("px, py = p.x, p.y\n"
                  "n.position = ImVec2(5, 6)\n"
                  "later = p.x\n"
                  "ox = other.position.x\n"),
              "");
    EXPECT_EQ(Global("px"), -3.0f);
    EXPECT_EQ(Global("py"), 9.0f);
    // p was taken before n.position was replaced as a whole, yet it reads the new 5.
    EXPECT_EQ(Global("later"), 5.0f);
    // Node 2 keeps the 42 it was assigned earlier, although node 1 has since moved twice.
    EXPECT_EQ(Global("ox"), 42.0f);
}

TEST_F(ScriptEnvironmentTest, EveryPositionParameterTakesANodesPositionAtItsCurrentValue) {
    ASSERT_EQ(Lua("p = ctx:GetNodeById(ctx:CreateEntryNode(ImVec2())).position"), "");
    const char* calls[] = {
        "ctx:CreateTimerNode(p)",
        "ctx:CreateConditionalPassNode(p)",
        "ctx:CreateEntryNode(p)",
        "ctx:CreateTickNode(p)",
        "ctx:CreateDelayInterpNode(p)",
        "ctx:CreateMoveToNode(p)",
        "ctx:CreateLerpNode(p)",
        "ctx:CreateKeyPressNode('B', 'key_up', p)",
        "ctx:CreateMouseClickNode('left', 'down', p)",
        "ctx:CreateNodeFromAutoFunction('LuaCall_RunScript', p)",
        "ctx:CreateVariableNode('v', 'int', '1', p)",
        "ctx:CreateVariableSetNode('v', p)",  // once v is a variable
    };
    float step = 0;
    for (const char* call : calls) {
        step += 10;
        // Every call gets its own target, (10, -10), then (20, -20) and so on. A parameter that
        // used the value p had when it was taken would miss it.
        const ImVec2 at(step, -step);
        executor->GetNodeById(1)->position = at;
        ASSERT_EQ(Lua(std::string("created = ") + call), "") << call;
        const auto id = orvlua::GetGlobal<std::int32_t>(lua, "created");
        ASSERT_TRUE(id && executor->GetNodeById(*id)) << call;
        EXPECT_EQ(PositionOf(*id).x, at.x) << call;
        EXPECT_EQ(PositionOf(*id).y, at.y) << call;
    }
}

TEST_F(ScriptEnvironmentTest, AGoneNodeRaisesThroughItsPositionAndWrongValuesAreNamed) {
    ASSERT_EQ(Lua("n = ctx:GetNodeById(ctx:CreateEntryNode(ImVec2(1, 2)))\n"
                  "other = ctx:GetNodeById(ctx:CreateTickNode(ImVec2(3, 4)))\n"
                  "p = n.position\n"),
              "");
    executor->RemoveNode(1);
    const std::string gone = "Node 1 is no longer in its graph";
    // The argument numbers count what Lua passes: a colon call puts ctx first, so the position is
    // #2, and a field write passes object, key and value, so the value is #3.
    const std::pair<const char*, std::string> cases[] = {
        {"return p.x", gone},
        {"p.y = 1", gone},
        {"return n.position", gone},
        {"other.position = p", gone},
        {"ctx:CreateTimerNode(p)", gone},
        {"ctx:CreateVariableNode('v', 'int', '1', p)", gone},
        {"ctx:CreateTimerNode(5)",
         "bad argument #2 to 'CreateTimerNode' (ImVec2 or NodePosition expected, got number)"},
        {"other.position = 5", "bad argument #3 to 'position' (ImVec2 or NodePosition expected, got number)"},
        {"other.position.x = 'a'", "bad argument #3 to 'x' (number expected, got string)"},
        {"other.position.z = 1", "no writable field 'z' in NodePosition"},
    };
    for (const auto& [code, message] : cases) EXPECT_EQ(Lua(code), message) << code;
    EXPECT_EQ(executor->Nodes().size(), 1u);  // no call that raised made a node
    EXPECT_EQ(PositionOf(2).x, 3.0f);
    EXPECT_EQ(PositionOf(2).y, 4.0f);
}

}  // namespace
