// The editor object over a scratch deployed tree (working folder bin/, scripts one level up):
// its start-up sequence and update check, the start-up variables loader, and headless frames.
#include "orvEditor/ui_editor.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "orvCore/build_info.h"
#include "orvCore/file_io.h"
#include "orvCore/variable_registry.h"
#include "orvEditor/auto_function.h"
#include "orvEditor/canvas_ui.h"
#include "orvEditor/console.h"
#include "orvEditor/deformation_overlay.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/editor_variables.h"
#include "orvEditor/input_callbacks.h"
#include "orvEditor/object_pool.h"
#include "orvEditor/primitive_gizmo.h"
#include "orvEditor/reporters.h"
#include "orvEditor/script_runner.h"
#include "orvEditor/value_elements.h"
#include "orvModelCreator/model_creator.h"
#include "orvModelCreator/reporters.h"
#include "orvModelCreator/tool_state.h"
#include "orvNetwork/network.h"
#include "orvRender/default_ui_context.h"
#include "orvRender/input_callbacks.h"
#include "orvRender/model_loader.h"
#include "orvRender/render_globals.h"
#include "scratch_folder.h"

namespace {

constexpr int kKeyLeftCtrl = 527;
constexpr int kKeyE = 550;
constexpr int kKeyGraveAccent = 594;
constexpr int kKeyEscape = 526;

// A graph script of one Entry node; before builds it first runs that Lua text.
std::string GraphScript(const std::string& before = "") {
    return "function BuildGraph(ctx)\n" + before + "\n  ctx:CreateEntryNode(ImVec2(0, 0))\nend\n";
}

// Whether the window of that name was begun in the frame last ended.
bool DrawnLastFrame(const char* name) {
    const ImGuiWindow* window = ImGui::FindWindowByName(name);
    return window != nullptr && window->Active;
}

class UIEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        orvmc::ResetState();
        orvnet::ResetState();
        orvrender::ResetCallCounts();
        RegisterInputCallbacks({});
        g_RunningScripts.clear();
        g_DeformationPoints.clear();
        Context().SetDisplaySize(ImVec2(1280, 720));
        Context().SetFrameInput({});
        camera = Camera{};
    }
    void TearDown() override {
        editor.reset();
        panels.clear();
        g_RunningScripts.clear();
        g_DeformationPoints.clear();
        for (const char* flag :
             {"showConfirmExitPopup", "showDeformationMap", "EnableDebugMode", "isDrawPreview"})
            GetRegisteredVar<bool>(flag) = false;
        orvmc::ResetState();
        orvnet::ResetState();
    }

    static DefaultUIContext& Context() { return *static_cast<DefaultUIContext*>(g_UIContext); }

    void Start() {
        editor = std::make_unique<UIEditor>();
        editor->InitEditor();
    }
    void Frame() {
        Context().SetFrameInput(input);
        editor->DrawEventTick();
    }

    orv::test::ScratchFolder scratch;
    const std::string bin = (std::filesystem::create_directories(scratch.path() / "bin"), scratch / "bin");
    orv::test::ScopedWorkingDirectory inBin{bin};
    std::unique_ptr<UIEditor> editor;
    orvrender::HeadlessInput input;
};

// A tree with none of the optional files: every step runs in order and a frame follows.
TEST_F(UIEditorTest, StartsOverAnEmptyTreeInOrderAndReachesAFrame) {
    GetRegisteredVar<std::string>("local_version") = "stale";
    testing::internal::CaptureStdout();
    Start();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[Updater] Application is up to date.\n");

    const std::vector<std::string> expected = {"ActivateTool(0)", "ModelCreatorCore::Start()",
                                               "RegisterTools()",
                                               "RegisterSetDeformationOverlayCallback(true)"};
    std::vector<std::string> seen;
    for (const std::string& call : orvmc::CallLog())
        if (std::find(expected.begin(), expected.end(), call) != expected.end()) seen.push_back(call);
    EXPECT_EQ(seen, expected);
    // The build writes version.cfg beside the executables.
    EXPECT_EQ(orvnet::CheckedVersions(), std::vector<std::string>{g_BuildVersionString});
    EXPECT_EQ(GetRegisteredVar<std::string>("local_version"), g_BuildVersionString);
    EXPECT_FALSE(GetRegisteredVar<bool>("show_update_panel"));
    EXPECT_EQ(GetInputCallbacks().onKey, &onKey);
    EXPECT_EQ(GetInputCallbacks().onMouseClick, &onMouseClick);
    EXPECT_EQ(GetInputCallbacks().onMouseMove, &onMouseMove);
    EXPECT_TRUE(g_DeformationPoints.empty());
    EXPECT_FALSE(editor->consoleVisible);
    EXPECT_EQ(g_ProgressReporter, &g_UIProgressReporter);
    EXPECT_EQ(mc_ProgressReporter, &g_UIProgressReporter);
    EXPECT_EQ(g_ToastReporter, &g_UIToastReporter);
    EXPECT_EQ(ms_ToastReporter, &g_UIToastReporter);
    // The variables registered as the libraries loaded are in the registration log.
    std::string log;
    ASSERT_TRUE(orv::ReadRegularFile(kRegistryLogFile, log));
    EXPECT_NE(log.find("[VAR] ui_show_greed_canvas = false\n"), std::string::npos) << log;

    Frame();
    EXPECT_EQ(orvrender::CallCount("DrawNavigationPanel"), 1);
    EXPECT_EQ(orvmc::OperationCount("ModelCreatorCore::UpdateTick"), 1);
}

// Start-up reads the panel file from ../scripts and the UI state file beside the program; a
// reported update shows "UpdateToast" with its description in the panel's label.
TEST_F(UIEditorTest, StartUpAppliesPanelsAndUIStateAndShowsAReportedUpdate) {
    orvnet::SetAnswers({true, "2.0.0", "Faster cuts", false});
    scratch.Write(
        "scripts/ui_panel.lua",
        "panels = { { id = 'UpdateToast', name = 'UpdateToast', visible = false, elements = {\n"
        "  { id = 'd', type = 'label', name = 'update_description', text = '' },\n"
        "  { id = 'z', type = 'SliderFloat', label = 'Zoom', min = '0', max = '4', value = '1' } } } }\n");
    scratch.Write("bin/ui_state.lua", "ui_state = { [\"Zoom\"] = 2.5 }\n");
    testing::internal::CaptureStdout();
    Start();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[Updater] New version available: 2.0.0\n");
    EXPECT_EQ(GetRegisteredVar<std::string>("remote_version"), "2.0.0");
    EXPECT_EQ(GetRegisteredVar<std::string>("update_description"), "Faster cuts");
    EXPECT_TRUE(GetRegisteredVar<bool>("show_update_panel"));
    ASSERT_EQ(panels.size(), 1u);
    ASSERT_EQ(panels[0].elements.size(), 2u);
    EXPECT_TRUE(panels[0].visible);
    EXPECT_EQ(static_cast<const UILabel&>(*panels[0].elements[0]).text, "Faster cuts");
    EXPECT_EQ(*static_cast<const UISliderFloat&>(*panels[0].elements[1]).value, 2.5f);
    Frame();
    EXPECT_TRUE(DrawnLastFrame("UpdateToast"));
}

// Graph variables below ../scripts register, the two start-up scripts run, and the model
// tools' deformation overlay reaches the editor once its callback is in.
TEST_F(UIEditorTest, StartUpLoadsGraphVariablesRunsStartScriptsAndTakesTheOverlay) {
    scratch.Write("scripts/door_vars.lua",
                  "variables = { { name = 'doorOpen', type = 'bool', value = true } }\n");
    scratch.Write("scripts/autorun.lua", GraphScript());
    scratch.Write("scripts/run_application.lua", GraphScript());
    Start();

    const RegisteredVar* door = g_GraphVariables.GetLocalVariable("doorOpen");
    ASSERT_TRUE(door && door->type == VarType::Bool);
    EXPECT_TRUE(*static_cast<const bool*>(door->ptr));
    std::set<std::string> running;
    for (const auto& script : g_RunningScripts)
        if (script) running.insert(script->scriptName);
    EXPECT_EQ(running, (std::set<std::string>{"autorun.lua", "run_application.lua"}));

    const DebugDeformationPoint points[2] = {{{1, 2, 3}, 0.5f}, {{4, 5, 6}, 1.5f}};
    ASSERT_TRUE(orvmc::FireDeformationOverlay(points, 2));
    ASSERT_EQ(g_DeformationPoints.size(), 2u);
    EXPECT_EQ(g_DeformationPoints[1].value, 1.5f);
}

// The start-up values file: what it reports and what it sets.
TEST_F(UIEditorTest, VariablesFileSetsRegisteredVariablesOrSaysWhyNot) {
    struct Case {
        const char* name;
        const char* file;  // nullptr: no file
        const char* error;
        bool preview;  // isDrawPreview afterwards (false before)
        float cubeX;   // baseGizmoX afterwards (7 before)
    };
    const Case cases[] = {
        {"missing file", nullptr, "[Lua] Failed to load vars.lua: ", false, 7.0f},
        {"no table", "other = {}", "[Lua] No 'variables' table found in ../scripts/vars.lua\n", false, 7.0f},
        {"syntax error", "variables = {", "[Lua] Failed to load vars.lua: ", false, 7.0f},
        {"boolean and number",
         "variables = { { name = 'isDrawPreview', type = 'bool', value = true },"
         " { name = 'baseGizmoX', type = 'float', value = 12.5 } }",
         "", true, 12.5f},
        {"bad entries skipped",
         "variables = { 5, 'text', { type = 'float', value = 3 }, { name = '', value = '1' },"
         " { name = 'baseGizmoX', value = '2.25' } }",
         "", false, 2.25f},
        {"a bad value reported, the entries after it applied",
         "variables = { { name = 'tutorial_step', value = 'abc' }, { name = 'baseGizmoX', value = 3.5 },"
         " { name = 'isDrawPreview', value = true } }",
         "[Lua] vars.lua: cannot set \"tutorial_step\" to \"abc\" (stoi)\n", true, 3.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(scratch.path() / "scripts/vars.lua");
        if (c.file) scratch.Write("scripts/vars.lua", c.file);
        GetRegisteredVar<bool>("isDrawPreview") = false;
        GetRegisteredVar<float>("baseGizmoX") = 7.0f;
        testing::internal::CaptureStderr();
        UIEditor().LoadVariablesFromLuaFileToRuntime();
        const std::string err = testing::internal::GetCapturedStderr();
        if (*c.error == '\0')
            EXPECT_EQ(err, "");
        else
            EXPECT_EQ(err.rfind(c.error, 0), 0u) << err;
        EXPECT_EQ(GetRegisteredVar<bool>("isDrawPreview"), c.preview);
        EXPECT_EQ(GetRegisteredVar<float>("baseGizmoX"), c.cubeX);
    }
    GetRegisteredVar<float>("baseGizmoX") = 1180.0f;
}

// The canvas and UI scales follow the display; the style is rescaled with the scale of the
// frame before, as the window-size check runs first.
TEST_F(UIEditorTest, ScalesFollowTheDisplaySize) {
    struct Case {
        ImVec2 display;
        ImVec2 canvas;
        float ui;
    };
    const Case cases[] = {
        {{2560, 1440}, {2, 2}, 2}, {{800, 600}, {0.75f, 600.0f / 720.0f}, 0.75f}, {{3840, 720}, {2, 1}, 1}};
    Start();
    Frame();
    float previousScale = g_UIScale;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display.x);
        Context().SetDisplaySize(c.display);
        Frame();
        EXPECT_FLOAT_EQ(canvasScale.x, c.canvas.x);
        EXPECT_FLOAT_EQ(canvasScale.y, c.canvas.y);
        EXPECT_FLOAT_EQ(g_UIScale, c.ui);
        EXPECT_FLOAT_EQ(publishedCanvasScale.y, c.canvas.y);  // for the panel-positioning functions
        EXPECT_FLOAT_EQ(g_UIContext->GetStyle().WindowPadding.x, 16.0f * previousScale);
        EXPECT_FALSE(styleDirty);
        previousScale = g_UIScale;
    }
}

// The UI Editor window draws only while ui_editor_mode is on.
TEST_F(UIEditorTest, UIEditorModeDrawsTheUIEditorWindow) {
    Start();
    Frame();
    EXPECT_FALSE(DrawnLastFrame("UI Editor"));
    GetRegisteredVar<bool>("ui_editor_mode") = true;
    Frame();
    GetRegisteredVar<bool>("ui_editor_mode") = false;
    EXPECT_TRUE(DrawnLastFrame("UI Editor"));
}

// Ctrl+E held past the key repeat toggles once; a new press toggles again.
TEST_F(UIEditorTest, CtrlEHeldTogglesDebugModeOnce) {
    Start();
    testing::internal::CaptureStdout();
    input.keysDown = {kKeyLeftCtrl, kKeyE};
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_TRUE(GetRegisteredVar<bool>("EnableDebugMode"));
    input.keysDown = {kKeyLeftCtrl};
    Frame();
    input.keysDown = {kKeyLeftCtrl, kKeyE};
    Frame();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "EnableDebugMode: ON\nEnableDebugMode: OFF\n");
    EXPECT_FALSE(GetRegisteredVar<bool>("EnableDebugMode"));
    EXPECT_EQ(g_PrimitiveGizmo.mode, 2);  // E alone sets the scale mode as well
}

// The grave accent shows and hides the console, but only while no text field has the
// keyboard: typed into the console's line (which takes the keyboard on opening) it is text.
// The gizmo debug window opens and closes within the frame; the destroyed editor returns
// the console once.
TEST_F(UIEditorTest, ConsoleKeyDebugWindowAndConsoleReturn) {
    if (g_console == nullptr) g_console = ObjectPool<Console>::Acquire();
    Start();
    GetRegisteredVar<bool>("guizmo_debug_info") = true;
    GetRegisteredVar<bool>("EnableDebugMode") = true;  // the console shows only then
    const auto press = [&](int key, const char* typed = "") {
        input.keysDown = {key};
        input.typed = typed;
        Frame();
        input.keysDown.clear();
        input.typed.clear();
        Frame();
    };
    press(kKeyGraveAccent);
    EXPECT_TRUE(editor->consoleVisible);
    Frame();  // the line takes the keyboard
    press(kKeyGraveAccent, "`");
    EXPECT_TRUE(editor->consoleVisible);
    EXPECT_TRUE(DrawnLastFrame("Console Panel"));
    EXPECT_STREQ(GetConsoleState().input, "`");
    press(kKeyEscape);  // leaves the line
    press(kKeyGraveAccent);
    EXPECT_FALSE(editor->consoleVisible);
    EXPECT_FALSE(DrawnLastFrame("Console Panel"));
    EXPECT_TRUE(DrawnLastFrame("Gizmo Debug Info"));
    GetRegisteredVar<bool>("guizmo_debug_info") = false;

    const std::uint64_t released = ObjectPool<Console>::ReleasedCount();
    editor.reset();
    EXPECT_EQ(g_console, nullptr);
    { UIEditor second; }  // nothing left to return
    EXPECT_EQ(ObjectPool<Console>::ReleasedCount(), released + 1);
}

// Requests run once and clear; the exit script starts again every frame while asked for.
TEST_F(UIEditorTest, OneShotRequestsRunOnceAndTheExitScriptEveryFrame) {
    scratch.Write("scripts/exit_window.lua", GraphScript());
    Start();
    for (const char* flag : {"isLoadModel", "isMultyLoadModel", "isSaveModel", "is_build_plate"})
        GetRegisteredVar<bool>(flag) = true;
    GetRegisteredVar<bool>("showConfirmExitPopup") = true;
    std::vector<std::shared_ptr<NodeGraphExecutor>> exitStarts;  // kept, so no address is reused
    for (int i = 0; i < 3; ++i) {
        Frame();
        for (const auto& script : g_RunningScripts)
            if (script && script->scriptName == "exit_window.lua" &&
                std::find(exitStarts.begin(), exitStarts.end(), script) == exitStarts.end())
                exitStarts.push_back(script);
    }
    EXPECT_EQ(orvrender::CallCount("InlineLoad"), 1);
    EXPECT_EQ(orvrender::CallCount("InlineLoadMulti"), 1);
    EXPECT_EQ(orvmc::OperationCount("SaveToFile"), 1);
    EXPECT_EQ(orvmc::OperationCount("GenerateBaseForSelectedModel"), 1);
    for (const char* flag : {"isLoadModel", "isMultyLoadModel", "isSaveModel", "is_build_plate"})
        EXPECT_FALSE(GetRegisteredVar<bool>(flag)) << flag;
    EXPECT_EQ(exitStarts.size(), 3u);
    EXPECT_TRUE(GetRegisteredVar<bool>("showConfirmExitPopup"));
}

int g_secondTicks = 0;
void StartSecondScript() {
    RunLuaScript("second.lua", "", false);
}
void CountSecondTick() {
    ++g_secondTicks;
}
const AutoFunctionN<> reg_startSecond("EDITOR_TEST_START_SECOND", &StartSecondScript, {});
const AutoFunctionN<> reg_countSecond("EDITOR_TEST_COUNT_SECOND", &CountSecondTick, {});

// A script a running script starts in this frame's event pass ticks from the next frame on.
TEST_F(UIEditorTest, ScriptStartedByTheEventPassRunsFromTheNextFrame) {
    const auto tickCalling = [](const char* function) {
        return std::string(
                   "function BuildGraph(ctx)\n  local tick = ctx:CreateTickNode(ImVec2(0, 0))\n"
                   "  local call = ctx:CreateNodeFromAutoFunction('") +
               function + "', ImVec2(100, 0))\n  ctx:CreateLink(tick, 'exec', call, 'exec')\nend\n";
    };
    scratch.Write("scripts/first.lua", tickCalling("EDITOR_TEST_START_SECOND"));
    scratch.Write("scripts/second.lua", tickCalling("EDITOR_TEST_COUNT_SECOND"));
    Start();
    RunLuaScript("first.lua", "", false);
    g_secondTicks = 0;
    Frame();
    const bool secondRunning =
        std::any_of(g_RunningScripts.begin(), g_RunningScripts.end(),
                    [](const auto& script) { return script && script->scriptName == "second.lua"; });
    EXPECT_TRUE(secondRunning);
    EXPECT_EQ(g_secondTicks, 0);
    Frame();
    EXPECT_EQ(g_secondTicks, 1);
}

// The vertices of exactly that colour on the background draw list of the last frame.
int BackgroundVertices(ImU32 colour) {
    int count = 0;
    for (const ImDrawVert& vertex : g_UIContext->GetBackgroundDrawList()->VtxBuffer)
        count += vertex.col == colour;
    return count;
}

// The heat map: a point behind the camera is skipped, the legend spans the values, and
// equal values fall back to the range 0..1.
TEST_F(UIEditorTest, DeformationPointsDrawInFrontOfTheCameraOnly) {
    constexpr ImU32 kBlue = IM_COL32(0, 0, 255, 255);  // t = 0
    constexpr ImU32 kRed = IM_COL32(255, 0, 0, 255);   // t = 1
    Start();
    camera.projection = glm::mat4(1.0f);  // w = 1 in front; a point with w <= 0 is behind
    camera.projection[3][3] = 0.0f;
    camera.projection[2][3] = -1.0f;  // w = -z
    g_UIContext->GetStyle().AntiAliasedFill = false;
    const DebugDeformationPoint points[2] = {{{0, 0, -5}, 0.0f}, {{0, 0, 5}, 1.0f}};
    OnDeformationOverlay(points, 2);
    Frame();
    EXPECT_EQ(BackgroundVertices(kBlue), 12);  // one filled circle of 12 segments
    EXPECT_EQ(BackgroundVertices(kRed), 0);

    GetRegisteredVar<bool>("showDeformationMap") = true;
    Frame();
    EXPECT_EQ(BackgroundVertices(kRed), 4);  // the legend's last band is t = 99 / 99
}

}  // namespace
