// Elements start graph scripts from a deployed tree: a button's script shows a hidden
// panel by calling a function the test registers, edit mode selects instead of running,
// slider and combo changes run their scripts, and the progress bar's update function.
#include <gtest/gtest.h>

#include "canvas_fixture.h"
#include "editor/canvas/canvas_support.h"
#include "orvEditor/function_registry.h"
#include "orvEditor/ui_button.h"
#include "orvEditor/value_elements.h"
#include "orvLua/state.h"
#include "scratch_folder.h"

namespace {

using orv::test::CanvasTest;

int g_calls = 0;

// Registered once: "CanvasTest_ShowPanel" shows the panel "Hidden", "CanvasTest_Count" counts.
void RegisterTestFunctions() {
    // The constructor below calls this for each test, but the registry lives as long as the
    // process. The static initializer runs once and keeps the two functions from being registered
    // again.
    static const bool registered = [] {
        FunctionDescriptor show;
        show.name = "CanvasTest_ShowPanel";
        show.returnType = "void";
        show.invoker = [](const std::vector<std::string>&) {
            if (UIPanel* panel = FindPanelByName("Hidden")) panel->visible = true;
            return VariantValue();
        };
        GetFunctionRegistry().push_back(show);
        // The copy takes over the return type. The name and the invoker must both be replaced, or
        // the entry would show the panel instead of counting.
        FunctionDescriptor count = show;
        count.name = "CanvasTest_Count";
        count.invoker = [](const std::vector<std::string>&) {
            ++g_calls;
            return VariantValue();
        };
        GetFunctionRegistry().push_back(count);
        return true;
    }();
    (void)registered;
}

// A graph whose Entry node calls the function.
std::string CallingScript(const std::string& function) {
    // The name is pasted into a Lua string in single quotes, so it must not contain a quote
    // itself. The exec link is what makes the call run after the entry node.
    return "function BuildGraph(ctx)\n"
           "  local entry = ctx:CreateEntryNode(ImVec2(0, 0))\n"
           "  local call = ctx:CreateNodeFromAutoFunction('" +
           function +
           "', ImVec2(300, 0))\n"
           "  ctx:CreateLink(entry, 'exec', call, 'exec')\n"
           "end\n";
}

class ElementScriptTest : public CanvasTest {
protected:
    ElementScriptTest() {
        RegisterTestFunctions();
        // The elements name just "show.lua" and "count.lua". One file lies in scripts/ui and the
        // other in scripts, so the tests cover both places a bare name is looked up in.
        root.Write("scripts/ui/show.lua", CallingScript("CanvasTest_ShowPanel"));
        root.Write("scripts/count.lua", CallingScript("CanvasTest_Count"));
        g_calls = 0;
    }
    // Running scripts are global and outlive a test. Clearing them here lets the next one start
    // from an empty list, which the edit mode check on g_RunningScripts relies on.
    ~ElementScriptTest() override { g_RunningScripts.clear(); }
    static std::filesystem::path Bin(const orv::test::ScratchFolder& folder) {
        // The folder has to exist before it can become the working directory.
        std::filesystem::create_directories(folder.path() / "bin");
        return folder.path() / "bin";
    }

    // The order matters: cwd is initialized from root, and it is destroyed before root, so the
    // folder outlasts the object that works in it.
    orv::test::ScratchFolder root;
    orv::test::ScopedWorkingDirectory cwd{Bin(root)};
};

// The hidden panel comes first, so the pass that runs the script has already passed it.
TEST_F(ElementScriptTest, ButtonScriptShowsAPanelOutsideEditModeOnly) {
    AddPanel("Hidden", ImVec2(400, 0), ImVec2(200, 200)).visible = false;
    UIPanel& tools = AddPanel("Tools", ImVec2(0, 0), ImVec2(300, 200));
    tools.isStatic = true;
    auto& button = AddElement<UIButton>(tools, "show", ImVec2(20, 20), ImVec2(100, 40));
    button.label = "Show";
    button.script = "show.lua";
    button.safeMode = false;  // no scene is loaded

    EditorMode() = true;
    Click(ImVec2(70, 40));
    EXPECT_EQ(g_canvas.selectedPanel, 1);
    EXPECT_EQ(g_canvas.selectedElement, 0);
    EXPECT_FALSE(panels[0].visible) << "edit mode selects and runs nothing";
    EXPECT_TRUE(g_RunningScripts.empty());

    Click(ImVec2(70, 40), 2);  // a middle release over the button leaves edit mode
    EXPECT_FALSE(EditorMode());
    // The button acts on release, the last frame of Click. Hidden, at index 0, was skipped earlier
    // in that same pass, so it has no window until another frame is drawn.
    Click(ImVec2(70, 40));
    EXPECT_TRUE(panels[0].visible);
    EXPECT_EQ(Window("Hidden"), nullptr) << "it shows from the next frame on";
    Frame();
    EXPECT_NE(Window("Hidden"), nullptr);
    EXPECT_EQ(g_RunningScripts.size(), 1u);
}

TEST_F(ElementScriptTest, SliderAndComboChangesRunTheirScripts) {
    UIPanel& panel = AddPanel("Values", ImVec2(0, 0), ImVec2(600, 400));
    panel.isStatic = true;
    auto& slider = AddElement<UISliderFloat>(panel, "gain", ImVec2(20, 20), ImVec2(200, 24));
    slider.script = "count.lua";
    slider.safeMode = false;
    // The slider spans x 20 to 220 and is centred at y 32. Pressing near its left end and dragging
    // to x = 120, about the middle, gives a value above 0. The script may run on several frames of
    // the drag, hence at least one call.
    MoveTo(ImVec2(30, 32), 2);
    Press();
    MoveTo(ImVec2(120, 32));
    Release();
    EXPECT_GT(*slider.value, 0.0f);
    EXPECT_GE(g_calls, 1);

    auto& combo = AddElement<UIComboBox>(panel, "mode", ImVec2(20, 80), ImVec2(200, 24));
    combo.safeMode = false;
    combo.options[1].second = "count.lua";
    const auto choose = [&](int option) {
        Click(ImVec2(100, 92));
        // Dear ImGui's own name for the first-level combo popup. A failed ASSERT leaves just this
        // lambda, and the checks after choose still run.
        ImGuiWindow* popup = Window("##Combo_00");
        ASSERT_NE(popup, nullptr);
        const float row = ImGui::GetTextLineHeightWithSpacing();
        // Aims at the middle of the option's row: option 1 lies one and a half rows below the
        // start of the popup's content.
        Click(ImVec2(popup->DC.CursorStartPos.x + 20, popup->DC.CursorStartPos.y + option * row + row / 2));
    };
    g_calls = 0;
    EditorMode() = true;
    Click(ImVec2(100, 92));
    // This has to come before choose, because Dear ImGui still finds a popup's window by name
    // after it has closed.
    EXPECT_EQ(Window("##Combo_00"), nullptr) << "in edit mode a press selects, it opens nothing";
    EXPECT_EQ(g_canvas.selectedElement, 1);
    EditorMode() = false;
    choose(1);
    EXPECT_EQ(*combo.selectedIndex, 1);
    EXPECT_EQ(g_calls, 1);
}

TEST_F(ElementScriptTest, ProgressFunctionGivesANumberOrAMessage) {
    ASSERT_TRUE(orvlua::RunChunk(g_LuaState,
                                 "function Progress() return 0.75 end\n"
                                 "function Broken() error('no data') end\n"
                                 "NotAFunction = 3\n")
                    .Ok());
    // 0.75 is exact in binary, so the Lua number survives the conversion to float and can be
    // compared with ==.
    EXPECT_EQ(canvas::CallProgressFunction("Progress"), 0.75f);
    EXPECT_EQ(canvas::CallProgressFunction("NotAFunction"), std::nullopt);
    EXPECT_EQ(canvas::CallProgressFunction("Missing"), std::nullopt);
    // The capture must start before the call, since the Lua error is reported on stderr during it
    // and the caller just gets an empty result.
    testing::internal::CaptureStderr();
    EXPECT_EQ(canvas::CallProgressFunction("Broken"), std::nullopt);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("[Lua] Script error: "), std::string::npos);
}

}  // namespace
