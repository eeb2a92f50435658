// The shared edit-mode interaction on a button: selecting, moving at the canvas scale,
// resizing with its lower bound, nothing outside edit mode, the outline whenever the
// element is selected, and a missing mode variable as an error the frame survives.
#include "orvEditor/ui_element.h"

#include <gtest/gtest.h>

#include <functional>

#include "canvas_fixture.h"
#include "orvCore/logger.h"
#include "orvCore/variable_registry.h"
#include "orvEditor/panel_file.h"
#include "orvEditor/scene_objects_element.h"
#include "orvEditor/ui_button.h"
#include "orvEditor/ui_image.h"
#include "orvEditor/value_elements.h"

namespace {

using orv::test::CanvasTest;

constexpr ImU32 kGold = 0xff00d7ff;

// At canvas scale 2 the panel window sits at (20, 20); the button (20, 40, 50 x 30) covers
// (60, 100) to (160, 160) on screen.
class EditModeTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        canvasScale = ImVec2(2.0f, 2.0f);
        UIPanel& panel = AddPanel("Tools", ImVec2(10, 10), ImVec2(300, 200));
        button = &AddElement<UIButton>(panel, "btn", ImVec2(20, 40), ImVec2(50, 30));
        button->label = "Go";
    }

    // Holds button down at from, moves to to, releases.
    void Drag(int mouseButton, ImVec2 from, ImVec2 to) {
        MoveTo(from, 2);
        Press(mouseButton);
        MoveTo(to);
        Release(mouseButton);
    }

    UIButton* button = nullptr;
};

TEST_F(EditModeTest, DragsMoveAndResizeOnlyInEditMode) {
    struct Case {
        const char* what;
        bool editMode;
        int mouseButton;
        ImVec2 from, to;
        ImVec2 position, size;
        int selected;  // a click selects in edit mode; a run-mode button click selects too
    } cases[] = {
        {"left drag of 10 pixels at scale 2", true, 0, {110, 130}, {120, 130}, {25, 40}, {50, 30}, 0},
        {"right drag: width below 20 becomes 20", true, 1, {150, 130}, {70, 140}, {20, 40}, {20, 35}, 0},
        {"left drag outside edit mode", false, 0, {110, 130}, {120, 130}, {20, 40}, {50, 30}, 0},
        {"right drag outside edit mode", false, 1, {150, 130}, {70, 140}, {20, 40}, {50, 30}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        button->position = ImVec2(20, 40);
        button->size = ImVec2(50, 30);
        g_canvas.selectedPanel = g_canvas.selectedElement = -1;
        EditorMode() = c.editMode;
        Drag(c.mouseButton, c.from, c.to);
        EXPECT_FLOAT_EQ(button->position.x, c.position.x);
        EXPECT_FLOAT_EQ(button->position.y, c.position.y);
        EXPECT_FLOAT_EQ(button->size.x, c.size.x);
        EXPECT_FLOAT_EQ(button->size.y, c.size.y);
        EXPECT_EQ(g_canvas.selectedElement, c.selected);
    }
}

TEST_F(EditModeTest, OutlineShowsOnTheSelectedElementInEditModeOnly) {
    const struct {
        bool editMode;
        int panel, element;
        bool outline;
    } cases[] = {{false, 0, 0, false}, {true, 0, 0, true}, {true, 0, -1, false}, {true, -1, 0, false}};
    for (const auto& c : cases) {
        EditorMode() = c.editMode;
        g_canvas.selectedPanel = c.panel;
        g_canvas.selectedElement = c.element;
        Frame();
        EXPECT_EQ(orv::test::DrawsColor(Window("Tools"), kGold), c.outline)
            << c.editMode << c.panel << c.element;
    }
}

TEST_F(EditModeTest, MissingModeVariableFailsTheFrameNotTheNext) {
    VarRegistry& registry = GetVarRegistry();
    const RegisteredVar saved = registry.at("ui_editor_mode");
    registry.erase("ui_editor_mode");
    std::string error;
    try {
        Context().SetFrameInput(input);
        g_UIContext->BeginFrame();
        ImVec2 scale = canvasScale, origin = canvasOrigin;
        g_canvas.DrawAllPanels(scale, origin);
    } catch (const std::runtime_error& e) {
        error = e.what();
    }
    g_UIContext->End();  // the root window, as the editor frame closes it
    g_UIContext->EndFrame();
    registry.emplace("ui_editor_mode", saved);
    EXPECT_EQ(error, "Variable not found: ui_editor_mode");
    EXPECT_FALSE(g_canvas.IsDrawing());
    EXPECT_TRUE(Frame());
    EXPECT_EQ(GImGui->StyleVarStack.Size, 0);
}

}  // namespace

namespace {

using orv::test::CanvasTest;

// Every class's drawing and settings rows leave ImGui's stacks as they found them: an
// unbalanced push would assert in Debian's ImGui, so the context repairs it and logs.
TEST_F(CanvasTest, EveryElementDrawsAndEditsBalanced) {
    std::vector<std::unique_ptr<UIElement>> all;
    all.push_back(std::make_unique<UIButton>());
    all.push_back(std::make_unique<UICheckbox>());
    all.push_back(std::make_unique<UILabel>());
    all.push_back(std::make_unique<UIDragFloat3>());
    all.push_back(std::make_unique<UISeparator>());
    all.push_back(std::make_unique<UISliderInt>());
    all.push_back(std::make_unique<UISliderFloat>());
    all.push_back(std::make_unique<UIDragFloat>());
    all.push_back(std::make_unique<UIComboBox>());
    all.push_back(std::make_unique<UIImage>());
    all.push_back(std::make_unique<UIInputTextArea>());
    all.push_back(std::make_unique<UIProgressBar>());
    all.push_back(CreateSceneObjectsElement());
    all.push_back(CreateCross2DWindow());
    UIPanel& panel = AddPanel("All", ImVec2(0, 0), ImVec2(800, 600));
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i]->id = "e" + std::to_string(i);
        all[i]->position = ImVec2(10, 10 + 30.0f * static_cast<float>(i));
        all[i]->size = ImVec2(150, 24);
        panel.elements.push_back(all[i]->Clone());
    }
    LOG.ClearLogs();
    for (bool editMode : {false, true}) {
        EditorMode() = editMode;
        EXPECT_TRUE(Frame([&] {
            for (auto& element : all) element->DrawSettings(*g_UIContext);
        }));
    }
    for (const auto& entry : LOG.GetLogs()) ADD_FAILURE() << entry.message;
}

}  // namespace

namespace {

using orv::test::CanvasTest;

// Edit mode over every element class that draws at its position, at two canvas scales: a
// press selects, a drag moves the element by the pointer's movement since the press over
// the scale (the steps below the drag threshold included), the panel stays where it is,
// and the element runs nothing and changes no value.
TEST_F(CanvasTest, EveryElementClassMovesWithThePointerInEditModeAndDoesNothingElse) {
    int clicks = 0;
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<UIElement>()>>> classes = {
        {"button",
         [&] {
             auto button = std::make_unique<UIButton>();
             button->label = "Go";
             button->onClick = [&] { ++clicks; };
             return button;
         }},
        {"checkbox", [] { return std::make_unique<UICheckbox>(); }},
        {"label",
         [] {
             auto label = std::make_unique<UILabel>();
             label->text = "Text";
             return label;
         }},
        {"combo box", [] { return std::make_unique<UIComboBox>(); }},
        {"slider int", [] { return std::make_unique<UISliderInt>(); }},
        {"slider float", [] { return std::make_unique<UISliderFloat>(); }},
        {"drag float", [] { return std::make_unique<UIDragFloat>(); }},
        {"drag float 3", [] { return std::make_unique<UIDragFloat3>(); }},
        {"text area", [] { return std::make_unique<UIInputTextArea>(); }},
        {"progress bar", [] { return std::make_unique<UIProgressBar>(); }},
        {"separator", [] { return std::make_unique<UISeparator>(); }},
        {"image", [] { return std::make_unique<UIImage>(); }},
        {"cross section", [] { return CreateCross2DWindow(); }},
    };
    for (const float scale : {1.0f, 2.0f}) {
        for (const auto& [what, make] : classes) {
            SCOPED_TRACE(std::string(what) + " at scale " + std::to_string(scale));
            panels.clear();
            canvasScale = ImVec2(scale, scale);
            UIPanel& panel = AddPanel("Tools", ImVec2(10, 10), ImVec2(400, 300));
            std::unique_ptr<UIElement> made = make();
            made->id = "e";
            made->position = ImVec2(20, 40);
            made->size = ImVec2(100, 30);
            panel.elements.push_back(std::move(made));
            clicks = 0;
            EditorMode() = true;
            g_canvas.selectedPanel = g_canvas.selectedElement = -1;
            Frame();
            const std::string before = PanelFileText(panels);
            const ImVec2 window = panels[0].screenPos;
            const ImVec2 press(window.x + 20 * scale + 10, window.y + 40 * scale + 10);
            MoveTo(press, 2);
            Press();
            for (int step = 1; step <= 10; ++step) MoveTo(ImVec2(press.x + step, press.y + 0.6f * step));
            Release();
            EXPECT_EQ(g_canvas.selectedElement, 0);
            const UIElement& moved = *panels[0].elements[0];
            EXPECT_FLOAT_EQ(moved.position.x, 20 + 10 / scale);
            EXPECT_FLOAT_EQ(moved.position.y, 40 + 6 / scale);
            EXPECT_EQ(panels[0].screenPos.x, window.x) << "the panel did not move";
            EXPECT_EQ(panels[0].screenPos.y, window.y);
            EXPECT_EQ(clicks, 0);
            EXPECT_EQ(Window("##Combo_00"), nullptr);
            panels[0].elements[0]->position = ImVec2(20, 40);
            EXPECT_EQ(PanelFileText(panels), before) << "no value changed";
        }
    }
}

}  // namespace
