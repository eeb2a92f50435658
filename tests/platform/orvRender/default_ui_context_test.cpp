// The headless UI context driven by scripted frames: 1.89 key codes through the
// mapping, mouse clicks, typed text with editing keys, the Begin/End balance rules
// and frame recovery after an exception.
#include "orvRender/default_ui_context.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <cstring>
#include <stdexcept>

#include "orvRender/imgui_keys.h"
#include "orvRender/render_globals.h"

namespace {

using orvrender::HeadlessInput;
using orvrender::RunUIFrame;

class HeadlessContextTest : public ::testing::Test {
protected:
    void SetUp() override { headless.Create(); }
    void TearDown() override { headless.Destroy(); }

    // One scripted frame; the draw step closes the root window as the editor frame does.
    bool Frame(
        const HeadlessInput& input, const std::function<void()>& draw = [] {}) {
        headless.SetFrameInput(input);
        return RunUIFrame(context, [&] {
            draw();
            context.End();
        });
    }

    DefaultUIContext headless;
    IUIContext& context = headless;  // called as the editor calls it, with its defaults
};

TEST(KeyMappingTest, OneEightNineCodesMapToGlfwKeys) {
    const struct {
        int imguiKey;
        int glfwKey;
    } cases[] = {{511, -1},
                 {512, GLFW_KEY_TAB},
                 {525, GLFW_KEY_ENTER},
                 {527, GLFW_KEY_LEFT_CONTROL},
                 {536, GLFW_KEY_0},
                 {546, GLFW_KEY_A},
                 {550, GLFW_KEY_E},
                 {563, GLFW_KEY_R},
                 {565, GLFW_KEY_T},
                 {571, GLFW_KEY_Z},
                 {583, GLFW_KEY_F12},
                 {594, GLFW_KEY_GRAVE_ACCENT},
                 {600, GLFW_KEY_KP_0},
                 {616, GLFW_KEY_KP_EQUAL},
                 {617, -1},
                 {651, -1},
                 {0, -1}};
    for (const auto& c : cases) EXPECT_EQ(orvrender::NativeKeyOf(c.imguiKey), c.glfwKey) << c.imguiKey;
}

TEST(NoContextTest, IoIsNullAndQueriesAreQuiet) {
    DefaultUIContext headless;
    IUIContext& context = headless;
    EXPECT_EQ(context.GetIO(), nullptr);
    EXPECT_FALSE(context.IsKeyDown(594));
    EXPECT_FALSE(context.IsMouseDown(0));
    context.BeginFrame();  // ignored before Create
    context.EndFrame();
    context.Destroy();
    context.GetFontGlobalScale() = 2.0f;  // a dummy, not a crash
}

TEST_F(HeadlessContextTest, KeysReadByOneEightNineCodeWithEdges) {
    ImGuiIO* io = context.GetIO();
    ASSERT_NE(io, nullptr);
    EXPECT_EQ(io->IniFilename, nullptr);

    HeadlessInput held;
    held.deltaTime = 0.25f;
    held.keysDown = {594, 550, 527, 99999};  // an unknown code is ignored
    bool pressed = false, down = false, ctrl = false, other = true, unknown = true;
    Frame(held, [&] {
        pressed = context.IsKeyPressed(594, false);
        down = context.IsKeyDown(550);
        ctrl = context.GetIO()->KeyCtrl;
        other = context.IsKeyDown(565);
        unknown = context.IsKeyDown(651) || context.IsKeyDown(99999) || context.IsKeyDown(-1);
    });
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(down);
    EXPECT_TRUE(ctrl);
    EXPECT_FALSE(other);
    EXPECT_FALSE(unknown);
    EXPECT_FLOAT_EQ(io->DeltaTime, 0.25f);

    Frame(held, [&] { pressed = context.IsKeyPressed(594, false); });
    EXPECT_FALSE(pressed) << "a held key is pressed on its first frame only";

    bool released = false;
    Frame(HeadlessInput{}, [&] {
        released = context.IsKeyReleased(594);
        down = context.IsKeyDown(594);
    });
    EXPECT_TRUE(released);
    EXPECT_FALSE(down);
}

// A click is three frames: hover, press, release. The 1.89 hovered flag 1024 is masked.
TEST_F(HeadlessContextTest, ButtonClickOverThreeFrames) {
    ImVec2 buttonCentre;
    bool clicked = false, hovered = false;
    auto draw = [&] {
        context.SetCursorScreenPos(ImVec2(100, 100));
        clicked |= context.Button("Press", ImVec2(80, 30));
        hovered = context.IsItemHovered(1024);
        buttonCentre = ImVec2(140, 115);
    };
    HeadlessInput input;
    Frame(input, draw);
    input.mousePos = buttonCentre;
    Frame(input, draw);
    EXPECT_TRUE(hovered);
    input.mouseDown[0] = true;
    Frame(input, draw);
    EXPECT_FALSE(clicked);
    input.mouseDown[0] = false;
    Frame(input, draw);
    EXPECT_TRUE(clicked);
}

// The scripted wheel reaches ImGui: it scrolls the child window under the mouse.
TEST_F(HeadlessContextTest, WheelScrollsTheHoveredChild) {
    float scroll = 0.0f;
    auto draw = [&] {
        context.SetCursorScreenPos(ImVec2(50, 50));
        context.BeginChild("list", ImVec2(200, 100));
        for (int i = 0; i < 50; ++i) context.Text("line %d", i);
        scroll = context.GetScrollY();
        context.EndChild();
    };
    HeadlessInput input;
    input.mousePos = ImVec2(100, 100);
    Frame(input, draw);
    Frame(input, draw);  // the child knows how far it can scroll from its second frame
    input.wheel = -3.0f;
    Frame(input, draw);
    input.wheel = 0.0f;
    Frame(input, draw);
    EXPECT_GT(scroll, 0.0f);
}

// 1.86 names an image button after its texture; two buttons on one texture must still
// be told apart by their ids, as 1.89's form does.
TEST_F(HeadlessContextTest, ImageButtonsOnOneTextureAreDistinct) {
    const ImTextureID texture = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(7));
    bool first = false, second = false;
    auto draw = [&] {
        context.SetCursorScreenPos(ImVec2(100, 100));
        first |= context.ImageButton("first", texture, ImVec2(40, 40));
        context.SetCursorScreenPos(ImVec2(300, 100));
        second |= context.ImageButton("second", texture, ImVec2(40, 40));
    };
    HeadlessInput input;
    input.mousePos = ImVec2(320, 120);
    for (bool down : {false, false, true, false}) {
        input.mouseDown[0] = down;
        Frame(input, draw);
    }
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
}

// Typed characters land in a text field, and Backspace and Enter work through the key
// map the GLFW back end would set.
TEST_F(HeadlessContextTest, TypedTextWithBackspaceAndEnter) {
    char buffer[32] = "";
    bool entered = false;
    auto draw = [&] {
        if (!context.IsAnyItemActive()) context.SetKeyboardFocusHere(0);
        entered |= context.InputText("##field", buffer, sizeof buffer, ImGuiInputTextFlags_EnterReturnsTrue);
    };
    HeadlessInput input;
    Frame(input, draw);  // asks for the focus
    Frame(input, draw);  // the field takes it
    input.typed = "abc";
    Frame(input, draw);
    input.typed.clear();
    input.keysDown = {523};  // Backspace
    Frame(input, draw);

    input.keysDown = {525};  // Enter
    Frame(input, draw);
    EXPECT_STREQ(buffer, "ab");
    EXPECT_TRUE(entered);
}

TEST_F(HeadlessContextTest, ThrowingFrameRecoversAndNextFrameDraws) {
    const bool clean = Frame(HeadlessInput{}, [&] {
        context.Begin("Half built");
        context.PushStyleVar(ImGuiStyleVar_Alpha, 0.5f);
        context.PushStyleColor(ImGuiCol_Text, IM_COL32(255, 0, 0, 255));
        context.PushID("scope");
        context.BeginChild("child");
        context.BeginGroup();
        throw std::runtime_error("draw failed");
    });
    EXPECT_FALSE(clean);
    EXPECT_FALSE(headless.InFrame());
    EXPECT_EQ(GImGui->StyleVarStack.Size, 0);
    EXPECT_EQ(GImGui->ColorStack.Size, 0);

    bool drawn = false;
    EXPECT_TRUE(Frame(HeadlessInput{}, [&] {
        context.Begin("Half built");
        drawn = context.Button("Again");
        context.End();
    }));
    ImDrawData* data = ImGui::GetDrawData();
    ASSERT_NE(data, nullptr);
    EXPECT_GT(data->TotalVtxCount, 0);
    EXPECT_FLOAT_EQ(ImGui::GetStyle().Alpha, 1.0f);
}

// Calls ImGui would assert on: ends and pops without their begins and pushes, a window
// left open, an End closing a child first. The frame still renders.
TEST_F(HeadlessContextTest, UnbalancedCallsAreRepairedNotFatal) {
    EXPECT_TRUE(Frame(HeadlessInput{}, [&] {
        context.PopStyleVar(3);
        context.PopStyleColor();
        context.PopID();
        context.PopFont();
        context.TreePop();
        context.EndGroup();
        context.EndChild();
        context.EndPopup();
        context.Begin("Outer");
        context.BeginChild("inner");
        context.PushStyleVar(ImGuiStyleVar_FrameRounding, 3.0f);
        context.End();  // closes "inner" (and its push), then "Outer"
        context.Begin("Left open");
        context.Begin("Left open too");
        context.PushStyleVar(99, 1.0f);  // an index 1.86 lacks still pairs with its pop
        context.PopStyleVar();
    }));
    ASSERT_NE(ImGui::GetDrawData(), nullptr);
    EXPECT_EQ(GImGui->StyleVarStack.Size, 0);
    EXPECT_TRUE(Frame(HeadlessInput{}));
}

TEST_F(HeadlessContextTest, BeginWindowClosesItselfWhenCollapsed) {
    int stackAfterFalse = -1;
    bool shown = true;
    for (int frame = 0; frame < 2; ++frame) {  // a new window shows its first frame
        Frame(HeadlessInput{}, [&] {
            ImGui::SetNextWindowCollapsed(true);
            shown = context.BeginWindow("Collapsed", 0);
            stackAfterFalse = GImGui->CurrentWindowStack.Size;
            if (shown) context.EndWindow();
        });
    }
    EXPECT_FALSE(shown);
    EXPECT_EQ(stackAfterFalse, 2) << "only ImGui's implicit window and the root window stay open";

    ImVec2 min, max;
    EXPECT_TRUE(context.GetWindowScreenRect("Collapsed", min, max));
    EXPECT_FALSE(context.GetWindowScreenRect("Never drawn", min, max));
}

// Without the back-end flag for vertex offsets, a draw list past 65,536 vertices asserts
// in Render.
TEST_F(HeadlessContextTest, LargeDrawListRenders) {
    EXPECT_TRUE(Frame(HeadlessInput{}, [&] {
        ImDrawList* list = context.GetWindowDrawList();
        for (int i = 0; i < 20000; ++i)
            list->AddRectFilled(ImVec2(float(i % 600), float(i % 400)), ImVec2(float(i % 600 + 3), 40.0f),
                                IM_COL32(200, 100, 50, 255));
    }));
    ASSERT_NE(ImGui::GetDrawData(), nullptr);
    EXPECT_GT(ImGui::GetDrawData()->TotalVtxCount, 65536);
}

TEST_F(HeadlessContextTest, FontReloadDuringFrameWaitsForTheFrameEnd) {
    ImFont* before = ui_Font;
    ASSERT_NE(before, nullptr);
    const float sizeBefore = before->FontSize;
    Frame(HeadlessInput{}, [&] { context.ReloadFontWithScale(2.0f); });
    Frame(HeadlessInput{}, [&] { context.TextUnformatted("scaled"); });
    ASSERT_NE(ui_Font, nullptr);
    EXPECT_FLOAT_EQ(ui_Font->FontSize, sizeBefore * 2.0f);
    EXPECT_EQ(context.GetFont(0), ui_Font);
    EXPECT_EQ(context.GetFont(1), nullptr);
}

}  // namespace

namespace {

// Text is measured before the first frame and between frames (after a font reload too) as
// a frame measures it; before Create there is no font and nothing to measure.
TEST(TextMeasureTest, OutsideFramesMeasuresAsAFrameDoes) {
    DefaultUIContext headless;
    IUIContext& context = headless;
    EXPECT_EQ(context.CalcTextSize("Node").x, 0.0f);
    headless.Create();
    const ImVec2 early = context.CalcTextSize("Node Title##id", nullptr, true);
    const float earlyLine = context.GetTextLineHeightWithSpacing();
    ImVec2 inFrame, empty;
    float line = 0.0f;
    orvrender::RunUIFrame(context, [&] {
        inFrame = context.CalcTextSize("Node Title##id", nullptr, true);
        empty = context.CalcTextSize("");
        line = context.GetTextLineHeightWithSpacing();
        context.End();
    });
    EXPECT_GT(early.x, 0.0f);
    EXPECT_EQ(early.x, inFrame.x);
    EXPECT_EQ(early.y, inFrame.y);
    EXPECT_EQ(earlyLine, line);
    EXPECT_EQ(context.CalcTextSize("").y, empty.y);
    context.ReloadFontWithScale(2.0f);
    EXPECT_FLOAT_EQ(context.CalcTextSize("Node").y, 2.0f * inFrame.y);
    headless.Destroy();
}

}  // namespace
