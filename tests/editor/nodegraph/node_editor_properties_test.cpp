// The properties column: the selected node's name, variable values, mouse and key
// choices, and what a variable node shows when it is selected.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "node_editor_fixture.h"
#include "orvCore/vec_types.h"
#include "scratch_folder.h"

namespace {

using orv::test::NodeEditorTest;

// Declaring "int" twice with the default name gives myVar, then myVar1 (the counter then
// stands at 2); the counter skips names already taken.
TEST(UniqueVariableName, TakenNamesFallBackToTheCounter) {
    const struct {
        std::set<std::string> taken;
        const char* candidate;
        std::int32_t counter;
        const char* name;
        std::int32_t counterAfter;
    } cases[] = {
        {{}, "myVar", 1, "myVar", 1},
        {{"myVar"}, "myVar", 1, "myVar1", 2},
        {{"myVar", "myVar1"}, "myVar", 1, "myVar2", 3},
        {{"speed"}, "speed", 4, "myVar4", 5},
        {{"myVar", "myVar1"}, "", 1, "myVar2", 3},  // a variable needs a name
    };
    for (const auto& c : cases) {
        std::int32_t counter = c.counter;
        EXPECT_EQ(UniqueVariableName(c.candidate, counter, c.taken), c.name) << c.candidate;
        EXPECT_EQ(counter, c.counterAfter) << c.candidate;
    }
}

class PropertiesTest : public NodeEditorTest {
protected:
    // Selects the node as a click on it does, and draws the column for it.
    void Select(std::int32_t id) {
        g_GraphExecutor.selectedNodeId = id;
        Frame();
    }
    // The preview shown by the combo with this label, or "?" when it was not drawn.
    std::string Shown(const std::string& combo) {
        const orv::test::RecordedItem* item = ui.Find(combo);
        return item ? item->value : "?";
    }
    // Opens the combo and clicks its entry.
    bool ChooseFromCombo(const std::string& combo, const std::string& entry) {
        if (!ClickItem(combo)) return false;
        Frame();
        return ClickItem(entry);
    }
};

TEST_F(PropertiesTest, NameEditsRenameTheSelectedNode) {
    const std::int32_t id = g_GraphExecutor.CreateTimerNode(ImVec2(40, 40));
    Select(id);
    EXPECT_STREQ(g_NodeEditorState.nodeNameBuffer, "Timer");
    ASSERT_TRUE(TypeInto("##NodeName", "Countdown"));
    EXPECT_EQ(g_GraphExecutor.GetNodeById(id)->name, "Countdown");
    // Another node selected while the field still has the keyboard refills the field
    // from that node, and the edit in progress does not rename it.
    const std::int32_t other = g_GraphExecutor.CreateTickNode(ImVec2(40, 240));
    Select(other);
    Frame();
    EXPECT_STREQ(g_NodeEditorState.nodeNameBuffer, "Tick");
    EXPECT_EQ(g_GraphExecutor.GetNodeById(other)->name, "Tick");
}

TEST_F(PropertiesTest, VectorValuesEditWithThreeDecimals) {
    const std::int32_t id =
        AddNode("pos", Variable, ImVec2(40, 40), {{"kind", "variable"}, {"type", "vec3"}, {"value", "1,2,3"}})
            .id;
    Select(id);
    ASSERT_TRUE(TypeInto("Value (vec3)", "0.25"));
    EXPECT_EQ(g_GraphExecutor.GetNodeById(id)->get_property("value"), "0.250,2.000,3.000");
    const std::int32_t flat =
        AddNode("at", Variable, ImVec2(40, 240), {{"kind", "variable"}, {"type", "vec2"}, {"value", "x,5"}})
            .id;
    Select(flat);
    ASSERT_TRUE(TypeInto("Value (vec2)", "7"));
    EXPECT_EQ(g_GraphExecutor.GetNodeById(flat)->get_property("value"), "7.000,0.000")
        << "an unparsed field is 0";
}

// A variable node shows its registered local value when its own value is a blank
// default; a value of its own stays.
TEST_F(PropertiesTest, SelectedVariableShowsItsRegisteredValueOverBlankDefaults) {
    static int count = 5;
    g_GraphVariables.RegisterVariable("count", &count, VarType::Int);
    const struct {
        const char* value;
        const char* shown;
    } cases[] = {{"0", "5"}, {"", "5"}, {"false", "5"}, {"3", "3"}};
    for (const auto& c : cases) {
        const std::int32_t id = AddNode("count", Variable, ImVec2(40, 40),
                                        {{"kind", "variable"}, {"type", "int"}, {"value", c.value}})
                                    .id;
        Select(id);
        EXPECT_EQ(g_GraphExecutor.GetNodeById(id)->get_property("value"), c.shown) << c.value;
        g_GraphExecutor.RemoveNode(id);
    }
}

TEST_F(PropertiesTest, MouseClickButtonAndEventChoices) {
    Node& node = AddNode("Click", MouseClick, ImVec2(40, 40));  // no "button", no "kind"
    const std::int32_t id = node.id;
    Select(id);
    EXPECT_EQ(Shown("##MouseCombo"), "Left");
    EXPECT_EQ(Shown("##MouseKindCombo"), "mouse_down");
    EXPECT_EQ(g_GraphExecutor.GetNodeById(id)->get_property("button"), "") << "nothing stored yet";
    ASSERT_TRUE(ChooseFromCombo("##MouseCombo", "Middle"));
    EXPECT_EQ(g_GraphExecutor.GetNodeById(id)->get_property("button"), "Middle");
    ASSERT_TRUE(ChooseFromCombo("##MouseKindCombo", "mouse_held"));
    EXPECT_EQ(g_GraphExecutor.GetNodeById(id)->get_property("kind"), "mouse_held");
}

// A key that is not a known name shows the first of the sorted list, and nothing is stored
// until a key is chosen; an unknown event kind shows key_down.
TEST_F(PropertiesTest, KeyAndKeyEventChoices) {
    const std::int32_t id = g_GraphExecutor.CreateKeyPressNode("Pause", "bogus", ImVec2(40, 40));
    Select(id);
    EXPECT_EQ(Shown("##KeyCombo"), "A");
    EXPECT_EQ(Shown("##KeyKindCombo"), "key_down");
    EXPECT_EQ(g_GraphExecutor.GetNodeById(id)->get_property("key"), "Pause");
    ASSERT_TRUE(ClickItem("##KeyCombo"));
    Frame();
    // Sorted ascending: "D", "Down", "E", "Enter", "Escape" follow each other.
    const char* order[] = {"A", "D", "Down", "E", "Enter", "Escape"};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        const orv::test::RecordedItem* before = ui.FindAfter("##KeyCombo", order[i - 1]);
        const orv::test::RecordedItem* after = ui.FindAfter("##KeyCombo", order[i]);
        ASSERT_TRUE(before && after) << order[i];
        EXPECT_LT(before->min.y, after->min.y) << order[i];
    }
    Click(ui.FindAfter("##KeyCombo", "Down")->Centre());
    EXPECT_EQ(g_GraphExecutor.GetNodeById(id)->get_property("key"), "Down");
    ASSERT_TRUE(ChooseFromCombo("##KeyKindCombo", "key_up"));
    EXPECT_EQ(g_GraphExecutor.GetNodeById(id)->get_property("kind"), "key_up");
}

// Declaring through the type list: unique names shown in the Name field, the type's default,
// and the variable stored beside the edited script.
TEST_F(PropertiesTest, DeclaredVariablesGetUniqueNamesAndTheirDefaults) {
    const orv::test::ScratchFolder scratch;
    g_GraphExecutor.scriptPath = g_NodeEditorState.currentScriptPath = scratch / "door.graph.lua";
    Frame();
    ASSERT_TRUE(ClickItem("int"));
    ASSERT_TRUE(ClickItem("int"));
    ASSERT_TRUE(ClickItem("char"));
    ASSERT_EQ(g_GraphExecutor.Nodes().size(), 3u);
    EXPECT_EQ(g_GraphExecutor.Nodes()[0].name, "myVar");
    EXPECT_EQ(g_GraphExecutor.Nodes()[1].name, "myVar1");
    EXPECT_EQ(g_GraphExecutor.Nodes()[2].name, "myVar2");
    EXPECT_EQ(g_NodeEditorState.nameCounter, 3);
    EXPECT_STREQ(g_NodeEditorState.newVariableName, "myVar2");
    EXPECT_EQ(g_GraphExecutor.Nodes()[1].get_property("value"), "0");
    EXPECT_EQ(g_GraphExecutor.Nodes()[2].get_property("value"), "") << "a char starts empty";
    std::ifstream file(scratch / "door.graph_vars.lua");
    std::ostringstream vars;
    vars << file.rdbuf();
    EXPECT_NE(vars.str().find("myVar1"), std::string::npos) << vars.str();
}

}  // namespace
