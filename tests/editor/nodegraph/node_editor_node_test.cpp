// Node drawing and the mouse on nodes: link drags and drops with their type rules,
// select and move (topmost node only, one action per press), and the variable_set
// inline value editor.
#include <gtest/gtest.h>

#include <cfloat>

#include "node_editor_fixture.h"

namespace {

using orv::test::NodeEditorTest;

class NodeDrawingTest : public NodeEditorTest {
protected:
    // Presses on from, drags to to and releases there.
    void Drag(ImVec2 from, ImVec2 to) {
        MoveTo(from);
        Press();
        input.mousePos = ImVec2(0.5f * (from.x + to.x), 0.5f * (from.y + to.y));
        Frame();
        MoveTo(to);
        Release();
    }
};

TEST_F(NodeDrawingTest, LinkDropsFollowThePinTypes) {
    const struct {
        const char* sourceType;  // null: no output type property
        const char* targetType;  // null: no input type property ("auto")
        bool linked;
        const char* typeAfter;  // the target's input type afterwards
    } cases[] = {
        {"float", "float", true, "float"},   {"float", "int", false, "int"},
        {"float", "variant", true, "float"}, {nullptr, "variant", true, "variant"},
        {nullptr, "int", true, "int"},       {"float", nullptr, true, ""},
        {"exec", "exec", true, "exec"},
    };
    for (const auto& c : cases) {
        g_GraphExecutor = NodeGraphExecutor{};
        Node& source = AddNode("S", Behavior, ImVec2(40, 80), {}, {}, {"out"});
        if (c.sourceType) source.set_property("output_type_out", c.sourceType);
        const std::int32_t sourceId = source.id;
        Node& target = AddNode("T", Behavior, ImVec2(360, 80), {}, {"in"});
        if (c.targetType) target.set_property("input_type_in", c.targetType);
        const std::int32_t targetId = target.id;
        Frame();
        Drag(Pin(sourceId, "out", true), Pin(targetId, "in", false));
        const std::string label =
            std::string(c.sourceType ? c.sourceType : "-") + " to " + (c.targetType ? c.targetType : "-");
        ASSERT_EQ(g_GraphExecutor.Links().size(), c.linked ? 1u : 0u) << label;
        if (c.linked) {
            const NodeLink& link = g_GraphExecutor.Links()[0];
            EXPECT_EQ(link.fromNodeId, sourceId);
            EXPECT_EQ(link.fromPort, "out");
            EXPECT_EQ(link.toNodeId, targetId);
            EXPECT_EQ(link.toPort, "in");
        }
        EXPECT_EQ(g_GraphExecutor.GetNodeById(targetId)->get_property("input_type_in"), c.typeAfter) << label;
        EXPECT_FALSE(g_NodeEditorState.linkDrag.active) << label;
        EXPECT_EQ(g_NodeEditorState.linkDrag.sourceNodeId, -1);
        EXPECT_EQ(g_GraphExecutor.GetNodeById(sourceId)->position.x, 40.0f) << "a link drag moves no node";
        EXPECT_EQ(g_GraphExecutor.selectedNodeId, -1) << label;
    }
}

// The source node is deleted while its link is being dragged: the drop still links,
// its type counting as "auto".
TEST_F(NodeDrawingTest, DropAfterTheSourceWentStillLinks) {
    const std::int32_t source =
        AddNode("S", Behavior, ImVec2(40, 80), {{"output_type_out", "float"}}, {}, {"out"}).id;
    const std::int32_t target =
        AddNode("T", Behavior, ImVec2(360, 80), {{"input_type_in", "int"}}, {"in"}).id;
    Frame();
    const ImVec2 from = Pin(source, "out", true), to = Pin(target, "in", false);
    MoveTo(from);
    Press();
    ASSERT_TRUE(g_NodeEditorState.linkDrag.active);
    g_GraphExecutor.RemoveNode(source);
    MoveTo(to);
    Release();
    ASSERT_EQ(g_GraphExecutor.Links().size(), 1u);
    EXPECT_EQ(g_GraphExecutor.Links()[0].fromNodeId, source);
    EXPECT_FALSE(g_NodeEditorState.linkDrag.active);
}

// Releasing away from every input ends the drag without a link.
TEST_F(NodeDrawingTest, DropOnEmptyCanvasEndsTheDrag) {
    const std::int32_t source = AddNode("S", Behavior, ImVec2(40, 80), {}, {}, {"out"}).id;
    Frame();
    const ImVec2 from = Pin(source, "out", true);
    Drag(from, ImVec2(from.x + 150, from.y + 150));
    EXPECT_TRUE(g_GraphExecutor.Links().empty());
    EXPECT_FALSE(g_NodeEditorState.linkDrag.active);
}

// Two nodes overlap: a press in the overlap selects and moves only the one drawn last.
TEST_F(NodeDrawingTest, PressSelectsAndMovesTheTopmostNodeOnly) {
    const std::int32_t below = AddNode("Below", Behavior, ImVec2(100, 100)).id;
    const std::int32_t above = AddNode("Above", Behavior, ImVec2(130, 110)).id;
    Frame();
    const ImVec2 at = Inside(above, ImVec2(10, 20));
    MoveTo(at);
    Press();
    EXPECT_EQ(g_GraphExecutor.selectedNodeId, above);
    input.mousePos = ImVec2(at.x + 50, at.y + 30);
    Frame();
    MoveTo(ImVec2(at.x + 60, at.y + 40));
    Release();
    const Node* moved = g_GraphExecutor.GetNodeById(above);
    EXPECT_EQ(moved->position.x, 190.0f);
    EXPECT_EQ(moved->position.y, 150.0f);
    EXPECT_FALSE(moved->dragging);
    EXPECT_EQ(g_GraphExecutor.GetNodeById(below)->position.x, 100.0f);
    // Once released the mouse moves nothing.
    MoveTo(ImVec2(at.x + 200, at.y + 200));
    EXPECT_EQ(g_GraphExecutor.GetNodeById(above)->position.x, 190.0f);
}

// While a node is dragged the mouse leaves the window system's reach for a frame
// (-FLT_MAX): the node stays where it was instead of flying off.
TEST_F(NodeDrawingTest, InvalidMousePositionIsIgnoredWhileMoving) {
    const std::int32_t id = AddNode("N", Behavior, ImVec2(100, 100)).id;
    Frame();
    MoveTo(Inside(id));
    Press();
    MoveTo(ImVec2(Inside(id).x + 20, Inside(id).y));
    const ImVec2 before = g_GraphExecutor.GetNodeById(id)->position;
    MoveTo(ImVec2(-FLT_MAX, -FLT_MAX));
    EXPECT_EQ(g_GraphExecutor.GetNodeById(id)->position.x, before.x);
    EXPECT_EQ(g_GraphExecutor.GetNodeById(id)->position.y, before.y);
    Release();
}

// A press on a node while a text field is being edited neither selects nor moves it.
TEST_F(NodeDrawingTest, PressWhileEditingTextLeavesNodesAlone) {
    const std::int32_t id = AddNode("N", Behavior, ImVec2(100, 100)).id;
    Frame();
    ASSERT_TRUE(ClickItem("Script Name"));
    MoveTo(Inside(id));
    Press();
    EXPECT_EQ(g_GraphExecutor.selectedNodeId, -1);
    MoveTo(ImVec2(Inside(id).x + 30, Inside(id).y));
    Release();
    EXPECT_EQ(g_GraphExecutor.GetNodeById(id)->position.x, 100.0f);
}

class SetterEditorTest : public NodeDrawingTest {
protected:
    std::int32_t AddSetter(const char* type, const char* value) {
        return AddNode("x", Behavior, ImVec2(60, 80),
                       {{"behavior", "variable_set"},
                        {"input_type_value", type},
                        {"default_value", value},
                        {"value", value}},
                       {"exec", "value"})
            .id;
    }
    std::string Label(std::int32_t id) { return "##val_input_" + std::to_string(id); }
};

TEST_F(SetterEditorTest, TypedValuesAreStoredByTheInputType) {
    const struct {
        const char* type;
        const char* before;
        const char* typed;
        const char* after;  // both "default_value" and "value"
    } cases[] = {
        {"vec2", "0,0", "1.2345", "1.23,0.00"},  // two decimals, not three
        {"vec3", "1,2,3", "4.56789", "4.568,2.000,3.000"},
        {"int", "7", "", "7"},  // a cleared number is not stored
        {"float", "7.5", "", "7.5"},
        {"string", "hello", "", ""},
        {"string", "hello", "bye", "bye"},
    };
    for (const auto& c : cases) {
        g_GraphExecutor = NodeGraphExecutor{};
        const std::int32_t id = AddSetter(c.type, c.before);
        Frame();
        if (*c.typed) {
            ASSERT_TRUE(TypeInto(Label(id), c.typed)) << c.type;
        } else {
            ASSERT_TRUE(ClickItem(Label(id))) << c.type;
            input.keysDown = {527, 546};  // Ctrl+A, then Backspace
            Frame();
            input.keysDown = {523};
            Frame();
            input.keysDown.clear();
            Frame();
        }
        const Node* node = g_GraphExecutor.GetNodeById(id);
        EXPECT_EQ(node->get_property("default_value"), c.after) << c.type << " " << c.typed;
        EXPECT_EQ(node->get_property("value"), c.after) << c.type << " " << c.typed;
    }
}

// The editor shows only while no link feeds the "value" input.
TEST_F(SetterEditorTest, LinkedValueInputHidesTheEditor) {
    const std::int32_t id = AddSetter("float", "1.0");
    const std::int32_t source = AddNode("S", Behavior, ImVec2(400, 300), {}, {}, {"out"}).id;
    Frame();
    EXPECT_NE(ui.Find(Label(id)), nullptr);
    g_GraphExecutor.CreateLink(source, "out", id, "value");
    Frame();
    EXPECT_EQ(ui.Find(Label(id)), nullptr);
    g_GraphExecutor.RemoveLinkAt(0);
    Frame();
    EXPECT_NE(ui.Find(Label(id)), nullptr);
}

}  // namespace
