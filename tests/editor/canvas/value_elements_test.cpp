// Value and text elements through scripted frames: slider and drag commits and their state
// keys, the check box's hit area and box, combo choices in edit mode and the options count,
// clones that share or copy their cells, the cursor a 3-float drag hides, the separator.
#include "orvEditor/value_elements.h"

#include <gtest/gtest.h>

#include "canvas_fixture.h"
#include "recording_cursor.h"

namespace {

using orv::test::CanvasTest;

// One static panel at the display's corner: element units are window pixels.
class ValueElementsTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        AddPanel("Values", ImVec2(0, 0), ImVec2(600, 400)).isStatic = true;
    }
    UIPanel& Panel() { return panels[0]; }
};

TEST_F(ValueElementsTest, SliderDragCommitsEveryChangeUnderItsStateKey) {
    auto& slider = AddElement<UISliderFloat>(Panel(), "gain", ImVec2(20, 20), ImVec2(200, 24));
    slider.label = "Gain";
    slider.stateKey = "audio.gain";
    std::vector<float> set;
    slider.setter = [&set](float v) { set.push_back(v); };
    auto& drag = AddElement<UIDragFloat>(Panel(), "speed", ImVec2(20, 80), ImVec2(200, 24));
    drag.min = 0.0f;
    drag.max = 100.0f;

    MoveTo(ImVec2(30, 32), 2);
    Press();
    MoveTo(ImVec2(120, 32));
    MoveTo(ImVec2(200, 32));
    Release();
    EXPECT_GT(*slider.value, 0.5f);
    ASSERT_GE(set.size(), 2u) << "each frame that changes the value commits";
    EXPECT_FLOAT_EQ(set.back(), *slider.value);
    EXPECT_EQ(g_changedStateKeys, (std::unordered_set<std::string>{"audio.gain"}))
        << "the state key, not the label, is recorded";

    g_changedStateKeys.clear();
    slider.stateKey.clear();
    MoveTo(ImVec2(40, 32), 2);
    Press();
    MoveTo(ImVec2(30, 32));
    Release();
    EXPECT_EQ(g_changedStateKeys, (std::unordered_set<std::string>{"Gain"})) << "no state key: the label";

    g_changedStateKeys.clear();
    MoveTo(ImVec2(100, 92), 2);
    Press();
    MoveTo(ImVec2(160, 92));
    Release();
    EXPECT_GT(*drag.value, 0.0f);
    EXPECT_TRUE(g_changedStateKeys.empty()) << "a 1-float drag records no key";
}

TEST_F(ValueElementsTest, CheckboxBoxSideAndWholeRectangleTogglesOutsideEditMode) {
    const struct {
        ImVec2 size;
        float side;
    } cases[] = {{{100, 10}, 8}, {{5, 100}, 5}, {{40, 40}, 32}};
    for (const auto& c : cases) {
        const ScreenRect box = CheckboxBox({ImVec2(10, 20), c.size}, ImVec2(1, 1));
        EXPECT_FLOAT_EQ(box.size.x, c.side) << c.size.x << " x " << c.size.y;
        EXPECT_FLOAT_EQ(box.pos.x, 14.0f);
        EXPECT_FLOAT_EQ(box.pos.y, 20.0f + (c.size.y - c.side) / 2.0f);
    }

    auto& box = AddElement<UICheckbox>(Panel(), "check", ImVec2(20, 20), ImVec2(200, 20));
    Click(ImVec2(200, 30));  // far right of the box: still the hit area
    EXPECT_TRUE(*box.checked);
    EXPECT_EQ(g_canvas.selectedElement, 0) << "a toggle calls the panel's callback";
    EditorMode() = true;
    Click(ImVec2(200, 30));
    EXPECT_TRUE(*box.checked) << "in edit mode a press selects, it toggles nothing";

    // Without a size the hit area still exists (ImGui refuses an empty invisible button).
    AddElement<UICheckbox>(Panel(), "empty", ImVec2(20, 60), ImVec2(0, 0));
    EXPECT_TRUE(Frame());
}

TEST_F(ValueElementsTest, ComboChoiceRecordsTheKey) {
    auto& combo = AddElement<UIComboBox>(Panel(), "mode", ImVec2(20, 20), ImVec2(200, 24));
    Click(ImVec2(100, 32));
    ImGuiWindow* popup = Window("##Combo_00");
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->Active);
    const float row = ImGui::GetTextLineHeightWithSpacing();
    Click(ImVec2(popup->DC.CursorStartPos.x + 20, popup->DC.CursorStartPos.y + 2 * row + row / 2));
    EXPECT_EQ(*combo.selectedIndex, 2);
    EXPECT_EQ(g_changedStateKeys, (std::unordered_set<std::string>{"Combo Box"}));

    // A selection past the options shows an empty preview instead of reading past them.
    *combo.selectedIndex = 9;
    EXPECT_TRUE(Frame());
    combo.enabled = false;
    EXPECT_TRUE(Frame());
}

TEST_F(ValueElementsTest, OptionsCountGrowsWithNewOptionsAndShrinksToOne) {
    UIComboBox combo;
    const struct {
        int count;
        std::size_t size;
        const char* last;
    } cases[] = {{5, 5, "New Option"}, {2, 2, "Option 2"}, {0, 1, "Option 1"}, {-3, 1, "Option 1"}};
    for (const auto& c : cases) {
        combo.SetOptionsCount(c.count);
        ASSERT_EQ(combo.options.size(), c.size) << c.count;
        EXPECT_EQ(combo.options.back().first, c.last);
    }
}

TEST_F(ValueElementsTest, ClonesCopyValuesExceptTheCheckboxWhichShares) {
    UISliderFloat slider;
    slider.id = "s";
    slider.safeMode = false;
    *slider.value = 0.4f;
    auto sliderClone = slider.Clone();
    auto* copied = dynamic_cast<UISliderFloat*>(sliderClone.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_FLOAT_EQ(*copied->value, 0.4f);
    EXPECT_FALSE(copied->safeMode);
    *copied->value = 0.9f;
    EXPECT_FLOAT_EQ(*slider.value, 0.4f);

    UICheckbox box;
    box.id = "c";
    box.label = "On";
    box.name = "named";
    box.safeMode = false;
    box.fillColor = 0xff0000ff;
    auto boxClone = box.Clone();
    auto* shared = dynamic_cast<UICheckbox*>(boxClone.get());
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->label, "On");
    EXPECT_EQ(shared->fillColor, 0xff0000ffu);
    EXPECT_TRUE(shared->safeMode) << "safeMode and name keep their defaults";
    EXPECT_TRUE(shared->name.empty());
    *box.checked = true;
    EXPECT_TRUE(*shared->checked);

    UIComboBox combo;
    auto comboClone = combo.Clone();
    *static_cast<UIComboBox&>(*comboClone).selectedIndex = 2;
    EXPECT_EQ(*combo.selectedIndex, 0);
}

TEST_F(ValueElementsTest, DragOfThreeFloatsHidesTheCursorUntilTheButtonIsUp) {
    orv::test::RecordingCursor cursor;
    auto& drag = AddElement<UIDragFloat3>(Panel(), "pos", ImVec2(20, 20), ImVec2(300, 24));
    drag.stateKey = "model.pos";
    MoveTo(ImVec2(40, 32), 2);
    Press();
    MoveTo(ImVec2(80, 32));
    MoveTo(ImVec2(90, 32));
    EXPECT_TRUE(cursor.IsHidden());
    Release();
    EXPECT_EQ(cursor.calls, (std::vector<std::string>{"Hide", "Show"}));
    EXPECT_GT((*drag.value)[0], 0.0f);
    EXPECT_EQ(g_changedStateKeys.count("model.pos"), 1u);

    // Removed while dragging: nothing draws it any more, yet the release shows the cursor.
    cursor.calls.clear();
    MoveTo(ImVec2(40, 32), 2);
    Press();
    MoveTo(ImVec2(80, 32));
    ASSERT_TRUE(cursor.IsHidden());
    g_canvas.RemoveElement(0, 0);
    MoveTo(ImVec2(90, 32));
    Release();
    EXPECT_FALSE(cursor.IsHidden());
    EXPECT_EQ(cursor.calls, (std::vector<std::string>{"Hide", "Show"}));
}

TEST_F(ValueElementsTest, SeparatorWithoutSizeDrawsAHundredUnitLine) {
    auto& line = AddElement<UISeparator>(Panel(), "sep", ImVec2(20, 20), ImVec2(0, 0));
    line.thickness = 0.05f;
    line.color = 0xff123456;
    Frame();
    EXPECT_FLOAT_EQ(line.thickness, 1.0f);
    float right = 0.0f;
    for (const ImDrawVert& v : Window("Values")->DrawList->VtxBuffer)
        if (v.col == 0xff123456) right = std::max(right, v.pos.x);
    EXPECT_FLOAT_EQ(right, 120.0f);
}

}  // namespace
