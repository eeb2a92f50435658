// Buttons: the hover-grow animation and its outline, the latch, the editable button's
// bounds, and the canvas button's click in run and edit mode and its middle release.
#include "orvEditor/ui_button.h"

#include <gtest/gtest.h>

#include "canvas_fixture.h"

namespace {

using orv::test::CanvasTest;

// Each DrawFrame draws the same button again, so tests step its animation and latch by changing
// the input between calls. The action only counts, which shows how often a press fired.
class StyledButtonTest : public CanvasTest {
protected:
    // The styled button at (100, 100), 80 x 30, drawn in the root window.
    void DrawFrame(const std::string& label, bool* latch = nullptr) {
        Frame([&] {
            g_UIContext->SetCursorScreenPos(ImVec2(100, 100));
            StyledButton::DrawStyledButton(*g_UIContext, label, ImVec2(80, 30), [this] { ++clicks; }, latch,
                                           true, style, {}, {});
        });
    }
    ImGuiWindow* Root() { return Window("##OrvaneRoot"); }

    UIButtonStyle style;
    int clicks = 0;
};

TEST_F(StyledButtonTest, HoverGrowsTowardsItsScaleAndFadesTheOutlineIn) {
    style.borderColor = ImVec4(1, 0, 0, 1);
    input.deltaTime = 0.05f;
    input.mousePos = ImVec2(140, 115);
    float last = 1.0f;
    bool outlineSeen = false;
    for (int frame = 0; frame < 40; ++frame) {
        DrawFrame("Grow");
        const float now = StyledButton::AnimationScale("Grow");
        EXPECT_GE(now, last);
        last = now;
        bool red = false;
        // The mask drops the alpha byte, so the red outline is recognised at whatever opacity it
        // has reached while fading in.
        for (const ImDrawVert& v : Root()->DrawList->VtxBuffer) red |= (v.col & 0x00ffffff) == 0x0000ff;
        if (now <= 1.01f) {
            EXPECT_FALSE(red) << "no outline until the scale passes 1.01";
        }
        outlineSeen |= red;
    }
    EXPECT_NEAR(last, 1.1f, 0.01f);
    EXPECT_TRUE(outlineSeen);

    input.mousePos = ImVec2(-100, -100);
    for (int frame = 0; frame < 40; ++frame) DrawFrame("Grow");
    EXPECT_NEAR(StyledButton::AnimationScale("Grow"), 1.0f, 0.01f);
}

TEST_F(StyledButtonTest, LatchFiresOncePerPress) {
    bool latch = false;
    input.mousePos = ImVec2(140, 115);
    // The button goes down twice, once for two frames and once for one. Two clicks therefore mean
    // that holding does not repeat the action, and the last released frame leaves the latch clear.
    for (bool down : {false, false, true, true, false, false, true, false}) {
        input.mouseDown[0] = down;
        DrawFrame("Latched", &latch);
    }
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(latch);
}

TEST_F(StyledButtonTest, EditableButtonNeverShrinksBelowItsBounds) {
    ImVec2 position(100, 100), size(80, 30);
    bool editable = false;
    auto draw = [&] {
        editable =
            StyledButton::DrawEditableStyledButton(*g_UIContext, "Edit", position, size, style, {}, true);
    };
    input.mousePos = ImVec2(175, 125);
    Frame(draw);
    Frame(draw);
    input.mouseDown[1] = true;
    Frame(draw);
    // Applied in full, the drag would leave 80 - 73 = 7 by 30 - 23 = 7 pixels. The size stops at
    // the lower bounds of 30 and 15 instead.
    input.mousePos = ImVec2(102, 102);  // 73 by 23 pixels back, still over the button
    Frame(draw);
    input.mouseDown[1] = false;
    Frame(draw);
    EXPECT_TRUE(editable);
    EXPECT_FLOAT_EQ(size.x, 30.0f);
    EXPECT_FLOAT_EQ(size.y, 15.0f);
}

class ButtonElementTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        UIPanel& panel = AddPanel("Buttons", ImVec2(0, 0), ImVec2(400, 300));
        panel.isStatic = true;
        // The panel owns the element; the fixture keeps a plain pointer so that tests can change
        // the button after it was added.
        button = &AddElement<UIButton>(panel, "go", ImVec2(20, 20), ImVec2(100, 40));
        button->label = "Go";
        button->onClick = [this] { ++clicks; };
    }
    UIButton* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonElementTest, ClickRunsItsActionOutsideEditModeAndSelectsInEither) {
    for (bool editMode : {false, true}) {
        EditorMode() = editMode;
        clicks = 0;
        // Both results are reset for each mode; otherwise the selection made in the first pass
        // would satisfy the check in the second.
        g_canvas.selectedElement = -1;
        Click(ImVec2(70, 40));
        EXPECT_EQ(clicks, editMode ? 0 : 1) << editMode;
        EXPECT_EQ(g_canvas.selectedElement, 0) << editMode;
    }
}

TEST_F(ButtonElementTest, MiddleReleaseOverTheButtonLeavesEditMode) {
    EditorMode() = true;
    // The button covers x 20 to 120 and y 20 to 60, so this point lies in the panel but off the
    // button, and edit mode must survive the release.
    Click(ImVec2(300, 200), 2);  // elsewhere in the panel
    EXPECT_TRUE(EditorMode());
    Click(ImVec2(70, 40), 2);
    EXPECT_FALSE(EditorMode());
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonElementTest, CloneKeepsTheLookButNotSafeModeOrName) {
    // Each field is moved off the value expected of a fresh button, so the checks can tell a
    // copied field from one left at its default.
    button->safeMode = false;
    button->name = "Start";
    button->style.hoverScale = 0.3f;
    button->tooltip = "Starts";
    const auto copy = button->Clone();
    // Casting to a reference throws if the clone is not a UIButton, so a wrong type fails the test
    // here.
    const auto& clone = dynamic_cast<const UIButton&>(*copy);
    EXPECT_EQ(clone.id, "go");
    EXPECT_EQ(clone.label, "Go");
    EXPECT_FLOAT_EQ(clone.style.hoverScale, 0.3f);
    EXPECT_EQ(clone.tooltip, "Starts");
    EXPECT_TRUE(clone.onClick);
    EXPECT_TRUE(clone.safeMode);
    EXPECT_TRUE(clone.name.empty());
}

}  // namespace
