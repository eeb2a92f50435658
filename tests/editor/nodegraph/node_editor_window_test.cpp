// The Node Editor window: the palette and its search, the toolbar, panning, the Delete
// key, and a throw inside the window that the next frame survives.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "node_editor_fixture.h"
#include "orvCore/config.h"
#include "orvCore/shared_records.h"
#include "orvCore/variable_registry.h"
#include "orvEditor/auto_function.h"
#include "orvEditor/editor_variables.h"
#include "orvEditor/function_registry.h"
#include "orvEditor/graph_execution.h"
#include "orvEditor/graph_variable_files.h"
#include "scratch_folder.h"

namespace {

using orv::test::NodeEditorTest;

void PaletteProbe(int) {}
const AutoFunctionN<int> kProbe("PaletteProbe", PaletteProbe, {"value"});

class PaletteTest : public NodeEditorTest {
protected:
    // A right click on the canvas at p opens the palette there.
    void OpenPalette(ImVec2 p) { Click(p, 1); }
    ImVec2 CanvasPoint(float x, float y) {
        const ImVec2 origin = g_NodeEditorState.canvasOrigin;
        return ImVec2(origin.x + x, origin.y + y);
    }
};

TEST_F(PaletteTest, ChoosingAnEntryCreatesItsKindWhereThePaletteWasOpened) {
    OpenPalette(CanvasPoint(200, 150));
    ASSERT_TRUE(ClickItem("Timer"));
    Frame();
    ASSERT_EQ(g_GraphExecutor.Nodes().size(), 1u);
    const Node& node = g_GraphExecutor.Nodes()[0];
    EXPECT_EQ(node.type, Timer);
    // Where the right click was, not where the entry was clicked.
    EXPECT_EQ(ui.Find("Timer"), nullptr) << "the palette closed";
    EXPECT_EQ(node.position.x, 200.0f);
    EXPECT_EQ(node.position.y, 150.0f);
}

// A node made from the palette opened over the properties column, or declared there,
// lands inside the canvas's visible area.
TEST_F(PaletteTest, NewNodesLandInsideTheVisibleCanvas) {
    const ImVec2 max = g_NodeEditorState.canvasMax;
    ASSERT_GT(max.x, g_NodeEditorState.canvasMin.x);
    const auto inView = [&](const Node& node) {
        const NodeLayout layout = ComputeNodeLayout(node, nullptr);
        const ImVec2 origin = g_NodeEditorState.canvasOrigin;
        return origin.x + node.position.x >= g_NodeEditorState.canvasMin.x &&
               origin.y + node.position.y >= g_NodeEditorState.canvasMin.y &&
               origin.x + node.position.x + layout.width <= max.x &&
               origin.y + node.position.y + layout.height <= max.y;
    };
    OpenPalette(ImVec2(max.x + 60, max.y - 10));  // in the properties column, below its panel
    Frame();  // the palette moves up to fit the display on its second frame
    ASSERT_TRUE(ClickItem("MoveTo"));
    ASSERT_EQ(g_GraphExecutor.Nodes().size(), 1u);
    EXPECT_TRUE(inView(g_GraphExecutor.Nodes()[0]));
    g_NodeEditorState.newNodePosition = ImVec2(-3000, 5000);  // the canvas was panned since
    ASSERT_TRUE(ClickItem("float"));
    ASSERT_EQ(g_GraphExecutor.Nodes().size(), 2u);
    EXPECT_TRUE(inView(g_GraphExecutor.Nodes()[1]));
    g_GraphVariables.UnregisterVariable("myVar");
}

// A graph at its node limit refuses the palette's next node with a message, and the frame
// goes on with every window closed as it was opened.
TEST_F(PaletteTest, ANodePastTheGraphLimitIsRefusedAndTheFrameGoesOn) {
    orv::test::ScratchFolder folder;
    ConfigSystem::Get().loadConfig("settings", folder.Write("settings.cfg", "graph_max_nodes = 1\n"));
    g_GraphExecutor.CreateEntryNode(ImVec2(40, 40));
    OpenPalette(CanvasPoint(300, 150));
    ASSERT_TRUE(ClickItem("Timer"));
    Frame();
    EXPECT_EQ(g_GraphExecutor.Nodes().size(), 1u);
    EXPECT_EQ(ui.Find("Timer"), nullptr) << "the palette closed";
    ConfigSystem::Get().loadConfig("settings", folder / "absent.cfg");
}

TEST(PaletteFilter, SearchTextMatchesInsideAnyKeyword) {
    const struct {
        const char* search;
        const char* keywords;
        bool shown;
    } cases[] = {{"", "entry", true},
                 {"key", "keypress key", true},
                 {"press", "keypress key", true},
                 {"ss k", "keypress key", false},  // never across two keywords
                 {"count", "move moveto towards approach count value", true},
                 {"mover", "move moveto towards approach count value", false},
                 {"Entry", "entry", false}};  // the caller lower-cases the search
    for (const auto& c : cases) EXPECT_EQ(PaletteEntryMatches(c.search, c.keywords), c.shown) << c.search;
}

TEST_F(PaletteTest, SearchNarrowsEveryListCaseBlind) {
    OpenPalette(CanvasPoint(200, 150));
    EXPECT_NE(ui.Find("Func: PaletteProbe"), nullptr);
    ASSERT_TRUE(TypeInto("##search", "DeLaY"));
    EXPECT_NE(ui.Find("DelayInterp"), nullptr);
    EXPECT_EQ(ui.Find("Timer"), nullptr);
    EXPECT_EQ(ui.Find("Func: PaletteProbe"), nullptr);
    ASSERT_TRUE(TypeInto("##search", "probe"));
    EXPECT_EQ(ui.Find("DelayInterp"), nullptr);
    ASSERT_TRUE(ClickItem("Func: PaletteProbe"));
    ASSERT_EQ(g_GraphExecutor.Nodes().size(), 1u);
    EXPECT_EQ(g_GraphExecutor.Nodes()[0].get_property("func"), "PaletteProbe");
}

// Two variables each have a "Get" and a "Set": every choice acts on its own row.
TEST_F(PaletteTest, EqualLabelsActOnTheirOwnRow) {
    static float first = 1.0f, second = 2.0f;
    g_GraphVariables.RegisterVariable("first", &first, VarType::Float);
    g_GraphVariables.RegisterVariable("second", &second, VarType::Float);
    OpenPalette(CanvasPoint(200, 150));
    ASSERT_NE(ui.FindAfter("Var: second", "Set"), nullptr);
    Click(ui.FindAfter("Var: second", "Set")->Centre());
    OpenPalette(CanvasPoint(200, 150));
    Click(ui.FindAfter("Var: first", "Get")->Centre());
    ASSERT_EQ(g_GraphExecutor.Nodes().size(), 2u);
    EXPECT_EQ(g_GraphExecutor.Nodes()[0].get_property("var"), "second");
    EXPECT_EQ(g_GraphExecutor.Nodes()[0].get_property("behavior"), "variable_set");
    EXPECT_EQ(g_GraphExecutor.Nodes()[1].get_property("varName"), "first");
    EXPECT_EQ(g_GraphExecutor.Nodes()[1].get_property("scope"), "local");
}

TEST_F(PaletteTest, GlobalVariablesListedOnlyWhenSwitchedOn) {
    OpenPalette(CanvasPoint(200, 150));
    EXPECT_EQ(ui.Find("Var: isShowNodeEditor"), nullptr);
    ASSERT_TRUE(ClickItem("Global Vars"));
    ASSERT_NE(ui.Find("##search"), nullptr) << "the switch closed the palette";
    ASSERT_TRUE(TypeInto("##search", "isshow"));
    ASSERT_NE(ui.Find("Var: isShowNodeEditor"), nullptr);
    Click(ui.FindAfter("Var: isShowNodeEditor", "Get")->Centre());
    ASSERT_EQ(g_GraphExecutor.Nodes().size(), 1u);
    EXPECT_EQ(g_GraphExecutor.Nodes()[0].get_property("scope"), "global");
}

TEST_F(PaletteTest, TemplatesAreListedButNotCreated) {
    templateLibrary.push_back({"Door opener", "templates/door.lua"});
    OpenPalette(CanvasPoint(200, 150));
    ASSERT_TRUE(TypeInto("##search", "door"));
    testing::internal::CaptureStderr();
    const bool clicked = ClickItem("Template: Door opener");
    const std::string err = testing::internal::GetCapturedStderr();
    templateLibrary.clear();
    ASSERT_TRUE(clicked);
    EXPECT_EQ(err, "[NodeEditor] Node templates are not supported: Door opener\n");
    EXPECT_TRUE(g_GraphExecutor.Nodes().empty());
}

// A right drag pans without opening the palette; so does a middle drag.
TEST_F(NodeEditorTest, RightOrMiddleDragPansTheCanvas) {
    const ImVec2 start = g_NodeEditorState.canvasOrigin;
    for (int button : {1, 2}) {
        MoveTo(ImVec2(300, 400));
        Press(button);
        for (int step = 1; step <= 4; ++step) MoveTo(ImVec2(300 + 10.0f * step, 400 + 5.0f * step));
        Release(button);
    }
    Frame();
    // ImGui starts counting a drag past its 6-pixel threshold; the deltas before it are lost.
    EXPECT_GT(g_NodeEditorState.canvasOrigin.x, start.x + 40);
    EXPECT_GT(g_NodeEditorState.canvasOrigin.y, start.y + 20);
    EXPECT_EQ(g_NodeEditorState.canvasOrigin.x - start.x, g_NodeEditorState.panOffset.x);
    EXPECT_EQ(ui.Find("##search"), nullptr);
}

TEST_F(NodeEditorTest, ToolbarRunsStopsAndCloses) {
    const std::int32_t entry = g_GraphExecutor.CreateEntryNode(ImVec2(40, 40));
    const std::int32_t timer = g_GraphExecutor.CreateTimerNode(ImVec2(300, 40));
    g_GraphExecutor.CreateLink(entry, "exec", timer, "exec");
    Frame();
    ASSERT_TRUE(ClickItem("Run Graph"));
    EXPECT_TRUE(g_GraphExecutor.running);
    EXPECT_EQ(g_GraphExecutor.GetNodeById(timer)->get_property("active"), "true");
    ASSERT_TRUE(ClickItem("Stop Graph"));
    EXPECT_FALSE(g_GraphExecutor.running);
    GetRegisteredVar<bool>("isShowNodeEditor") = true;
    g_NodeEditorState.savedSnapshot = GraphSnapshot();  // nothing unsaved: Close closes at once
    ASSERT_TRUE(ClickItem("Close"));
    EXPECT_FALSE(GetRegisteredVar<bool>("isShowNodeEditor"));
}

// With unsaved changes, Close and opening another script ask first: Save saves, then goes
// on; Discard goes on; Cancel, or a click elsewhere, leaves everything as it was.
TEST_F(NodeEditorTest, UnsavedChangesAskBeforeClosingOrOpening) {
    orv::test::ScratchFolder scratch;
    const std::string other = scratch.Write("other.graph.lua", "graph = { nodes = {}, links = {} }\n");
    const std::string mine = scratch.Write("mine.graph.lua", "graph = { nodes = {}, links = {} }\n");
    const struct {
        bool close;          // else open the other script
        const char* answer;  // null: a click elsewhere, then Cancel
        bool goesOn;
        bool saved;
    } cases[] = {{true, "Cancel", false, false},  {true, "Discard", true, false}, {true, "Save", true, true},
                 {false, "Cancel", false, false}, {false, nullptr, false, false}, {false, "Discard", true, false},
                 {false, "Save", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.close ? "close, " : "open, ") + (c.answer ? c.answer : "elsewhere"));
        OpenGraphScript(mine);
        GetRegisteredVar<bool>("isShowNodeEditor") = true;
        EXPECT_FALSE(HasUnsavedChanges());
        g_GraphExecutor.CreateTickNode(ImVec2(40, 40));
        Frame();
        if (c.close)
            ASSERT_TRUE(ClickItem("Close"));
        else
            RequestOpenGraphScript(other);
        Frame();
        Frame();  // the question's first frame only sizes and places it
        EXPECT_EQ(GetRegisteredVar<bool>("isShowNodeEditor"), true) << "closed without asking";
        EXPECT_EQ(g_NodeEditorState.currentScriptPath, mine) << "opened without asking";
        if (c.answer) {
            ASSERT_TRUE(ClickItem(c.answer));
        } else {  // the question is modal: a click elsewhere leaves it up until Cancel
            Click(ImVec2(5, 700));
            Frame();
            EXPECT_NE(ui.Find("Discard"), nullptr) << "a click elsewhere answered the question";
            ASSERT_TRUE(ClickItem("Cancel"));
        }
        Frame();
        EXPECT_EQ(ui.Find("Discard"), nullptr) << "the question stayed";
        const bool shown = GetRegisteredVar<bool>("isShowNodeEditor");
        EXPECT_EQ(c.close ? !shown : g_NodeEditorState.currentScriptPath == other, c.goesOn);
        std::ifstream file(mine);
        std::stringstream text;
        text << file.rdbuf();
        EXPECT_EQ(text.str().find("Tick") != std::string::npos, c.saved);
        scratch.Write("mine.graph.lua", "graph = { nodes = {}, links = {} }\n");
    }
    // Nothing unsaved: opening needs no answer.
    OpenGraphScript(mine);
    RequestOpenGraphScript(other);
    EXPECT_EQ(g_NodeEditorState.currentScriptPath, other);
}

// Running the opened graph writes run state (a call's result type, a timer's clock), which
// is nothing to save: closing afterwards asks nothing.
TEST_F(NodeEditorTest, RunningTheGraphLeavesNoUnsavedChanges) {
    orv::test::ScratchFolder scratch;
    const std::string script = scratch.Write("show.lua",
                                             "function BuildGraph(ctx)\n"
                                             "  local entry = ctx:CreateEntryNode(ImVec2(100, 100))\n"
                                             "  local timer = ctx:CreateTimerNode(ImVec2(100, 250))\n"
                                             "  local show = ctx:CreateNodeFromAutoFunction('SetPanelVisibleByName', "
                                             "ImVec2(350, 100))\n"
                                             "  ctx:CreateLink(entry, 'exec', show, 'exec')\n"
                                             "  ctx:CreateLink(show, 'then0', timer, 'exec')\n"
                                             "end\n");
    OpenGraphScript(script);
    GetRegisteredVar<bool>("isShowNodeEditor") = true;
    Frame();
    ASSERT_TRUE(ClickItem("Run Graph"));
    Frame();
    EXPECT_FALSE(HasUnsavedChanges());
}

// Delete removes the selected node and every link naming it, but not while a text
// field has the keyboard.
TEST_F(NodeEditorTest, DeleteKeyRemovesTheSelectedNodeUnlessTyping) {
    const std::int32_t a = g_GraphExecutor.CreateEntryNode(ImVec2(40, 40));
    const std::int32_t b = g_GraphExecutor.CreateTimerNode(ImVec2(300, 40));
    const std::int32_t c = g_GraphExecutor.CreateTimerNode(ImVec2(300, 240));
    g_GraphExecutor.CreateLink(a, "exec", b, "exec");
    g_GraphExecutor.CreateLink(b, "then", c, "exec");
    g_GraphExecutor.CreateLink(a, "exec", c, "exec");
    Frame();
    Click(Inside(b));
    ASSERT_EQ(g_GraphExecutor.selectedNodeId, b);
    ASSERT_TRUE(ClickItem("Script Name"));
    Keys({522});
    EXPECT_EQ(g_GraphExecutor.Nodes().size(), 3u) << "typing into a field";
    Click(Inside(b));  // leaves the field; the node stays selected
    Keys({522});
    ASSERT_EQ(g_GraphExecutor.Nodes().size(), 2u);
    EXPECT_EQ(g_GraphExecutor.GetNodeById(b), nullptr);
    ASSERT_EQ(g_GraphExecutor.Links().size(), 1u);
    EXPECT_EQ(g_GraphExecutor.Links()[0].toNodeId, c);
    EXPECT_EQ(g_GraphExecutor.selectedNodeId, -1);
}

// Deleting one of two nodes of a variable keeps it; deleting the last one removes it from
// the declared names, the registry and the edited script's variables file.
TEST_F(NodeEditorTest, DeletingTheLastVariableNodeRemovesTheVariable) {
    const orv::test::ScratchFolder scratch;
    g_GraphExecutor.scriptPath = g_NodeEditorState.currentScriptPath = scratch / "door.graph.lua";
    const std::int32_t first = CreateVariableNode(g_GraphExecutor, "speed", "float", "2.5", ImVec2(40, 40));
    const std::int32_t second = CreateVariableNode(g_GraphExecutor, "speed", "float", "2.5", ImVec2(40, 240));
    CreateVariableNode(g_GraphExecutor, "other", "int", "1", ImVec2(300, 40));
    auto vars = [&] {
        std::ifstream file(scratch / "door.graph_vars.lua");
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    };
    Frame();
    Click(Inside(first));
    Keys({522});
    ASSERT_EQ(g_GraphExecutor.GetNodeById(first), nullptr);
    EXPECT_NE(g_GraphVariables.GetLocalVariable("speed"), nullptr);
    EXPECT_NE(vars().find("speed"), std::string::npos);
    Click(Inside(second));
    Keys({522});
    EXPECT_EQ(g_GraphVariables.GetLocalVariable("speed"), nullptr);
    EXPECT_EQ(g_LocalVarNames.count("speed"), 0u);
    EXPECT_EQ(vars().find("speed"), std::string::npos) << vars();
    EXPECT_NE(vars().find("other"), std::string::npos) << vars();
}

// A throw inside the window (here a missing registered variable while the selected node
// is drawn) ends what the window opened and is reported; the next frame draws again.
TEST_F(NodeEditorTest, ThrowInsideTheWindowIsReportedAndTheNextFrameDraws) {
    const std::int32_t id = g_GraphExecutor.CreateTimerNode(ImVec2(40, 40));
    g_GraphExecutor.selectedNodeId = id;
    GetVarRegistry().erase("ui_editor_mode");
    testing::internal::CaptureStderr();
    const bool clean = Frame();
    const std::string err = testing::internal::GetCapturedStderr();
    RegisterEditorVariables();
    EXPECT_TRUE(clean) << "the window's own guard caught it";
    EXPECT_EQ(err, "[NodeEditor] Variable not found: ui_editor_mode\n");
    EXPECT_TRUE(Frame());
    EXPECT_NE(ui.Find("Run Graph"), nullptr);
    EXPECT_NE(ui.Find("Node Properties"), nullptr);
}

}  // namespace
