// The canvas: unique names and lookups, where panels are placed and with which window
// flags, titles that would share a window, panel copies and moves, and scripts that grow
// the canvas or remove elements while it draws.
#include "orvEditor/canvas_ui.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "canvas_fixture.h"
#include "orvEditor/panel_file.h"
#include "orvEditor/ui_button.h"
#include "orvEditor/value_elements.h"
#include "tests/editor/shell/shell_frames.h"

namespace {

using orv::test::CanvasTest;

TEST_F(CanvasTest, UniqueNamesSkipWhatIsTaken) {
    EXPECT_EQ(UniquePanelName("Panel"), "Panel");
    // The taken names are now Panel and Panel##1, while the taken ids are Panel and Other. Names
    // and ids are searched apart, so the same base gives Panel##2 as the next name and Panel##1 as
    // the next id.
    AddPanel("Panel", {}, {}).id = "Panel";
    AddPanel("Panel##1", {}, {}).id = "Other";
    EXPECT_EQ(UniquePanelName("Panel"), "Panel##2");
    EXPECT_EQ(UniquePanelId("Panel"), "Panel##1");

    // Taken after both panels are in the list, since appending can reallocate panels and leave
    // earlier references dangling.
    UIPanel& panel = panels[0];
    EXPECT_EQ(UniqueElementId("Element"), "Element");
    AddElement<UILabel>(panel, "Element", {}, {});
    EXPECT_EQ(UniqueElementId("Element"), "Element##1");

    // Button labels are made unique within one panel, and with a space and a number, because a ##
    // suffix would not be visible and two buttons would read the same.
    EXPECT_EQ(UniqueButtonLabel(panel, "Button"), "Button");
    AddElement<UIButton>(panel, "b7", {}, {}).label = "Button##7";
    EXPECT_EQ(UniqueButtonLabel(panel, "Button"), "Button 1") << "Button##7 counts as Button";
    AddElement<UICheckbox>(panel, "c1", {}, {}).label = "Button 1";
    AddElement<UILabel>(panel, "l2", {}, {}).label = "Button 2";  // labels of other classes do not count
    EXPECT_EQ(UniqueButtonLabel(panel, "Button"), "Button 2");

    // The cut is made at a single # already, so "#hidden" leaves an empty text just as an empty
    // label does.
    const struct {
        const char* label;
        const char* bare;
    } bare[] = {{"Save##3", "Save"}, {"Plain", "Plain"}, {"#hidden", ""}, {"", ""}};
    for (const auto& c : bare) EXPECT_EQ(LabelWithoutId(c.label), c.bare) << c.label;
}

TEST_F(CanvasTest, LookupsFindTheFirstMatchInOrder) {
    UIPanel& first = AddPanel("Main", {}, {});
    first.id = "shared";
    AddElement<UILabel>(first, "a", {}, {}).name = "title";
    // From here on the reference first may dangle, as the append can move the list. Later lines go
    // through panels[0] and panels[1] or through second, the newest reference.
    UIPanel& second = AddPanel("Main", {}, {});
    second.id = "shared";
    AddElement<UILabel>(second, "b", {}, {}).name = "other";
    // "title" now exists at panel 0, element 0 and at panel 1, element 1. The lookup by name has
    // to stop at the first, while id "c" leads to the second.
    AddElement<UILabel>(panels[1], "c", {}, {}).name = "title";

    EXPECT_EQ(FindPanelByName("Main"), &panels[0]);
    EXPECT_EQ(FindPanelByID("shared"), &panels[0]);
    EXPECT_EQ(FindPanelByName("main"), nullptr) << "names compare exactly";

    // 7 is no index in this canvas, so the checks after the failed lookup can tell that a miss
    // leaves both outputs untouched.
    int panel = 7, element = 7;
    EXPECT_TRUE(FindElementByName("title", panel, element));
    EXPECT_EQ(panel, 0);
    EXPECT_EQ(element, 0);
    EXPECT_TRUE(FindElementIndexById("c", panel, element));
    EXPECT_EQ(panel, 1);
    EXPECT_EQ(element, 1);
    panel = element = 7;
    EXPECT_FALSE(FindElementByName("missing", panel, element));
    EXPECT_EQ(panel, 7);
    EXPECT_EQ(element, 7);
}

TEST_F(CanvasTest, PanelsArePlacedAndFlaggedAsTheirSwitchesSay) {
    // The display width minus 2000 is negative, so clamping to that limit alone would push the
    // window off the left edge. Raising the result to 0 afterwards keeps its top left corner
    // reachable.
    UIPanel& big = AddPanel("Big", ImVec2(50, 40), ImVec2(2000, 1000));
    big.isStatic = true;
    UIPanel& bare = AddPanel("Bare", ImVec2(100, 100), ImVec2(200, 150));
    bare.borderless = true;
    bare.noMove = bare.HorisontalScrollbar = true;
    UIPanel& plain = AddPanel("Plain", ImVec2(300, 300), ImVec2(200, 200));
    plain.noMove = plain.noCollapse = true;
    AddPanel("Hidden", ImVec2(10, 10), ImVec2(200, 200)).visible = false;
    Frame();
    Frame();

    ImGuiWindow* window = Window("Big");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Pos.x, 0.0f) << "larger than the display: the upper limit, then 0";
    EXPECT_EQ(window->Pos.y, 0.0f);
    EXPECT_TRUE(window->Flags & ImGuiWindowFlags_NoMove);
    EXPECT_TRUE(window->Flags & ImGuiWindowFlags_NoResize);
    EXPECT_FLOAT_EQ(panels[0].position.x, 50.0f) << "a static panel keeps what is stored";

    const int borderless = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                           ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoCollapse |
                           ImGuiWindowFlags_NoBackground;
    ASSERT_NE(Window("Bare"), nullptr);
    // The mask also holds the two flags that noMove and HorisontalScrollbar ask for. Comparing
    // with borderless alone therefore proves both that its five flags are set and that these two
    // are not.
    EXPECT_EQ(
        Window("Bare")->Flags & (borderless | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_HorizontalScrollbar),
        borderless)
        << "borderless ignores the switches";
    ASSERT_NE(Window("Plain"), nullptr);
    // Neither static nor borderless, this panel gets just the flags of its two switches. NoResize
    // is in the mask, so the user must still be able to resize it.
    EXPECT_EQ(Window("Plain")->Flags & (borderless | ImGuiWindowFlags_NoMove),
              ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse);
    // Dear ImGui creates a window on its first Begin, so a null result means that the pass skipped
    // the hidden panel entirely and did not merely draw it empty.
    EXPECT_EQ(Window("Hidden"), nullptr);
}

TEST_F(CanvasTest, FreePanelReadsTheUsersResizeBackInCanvasUnitsInEditMode) {
    EditorMode() = true;
    canvasScale = ImVec2(0.5f, 0.5f);
    // At scale 0.5 the design of 400 x 300 at (400, 200) is drawn as 200 x 150 pixels at (100 +
    // 100, 100). Reading these pixels back unscaled would halve the design with each frame.
    UIPanel& panel = AddPanel("Free", ImVec2(400, 200), ImVec2(400, 300));
    Frame();
    EXPECT_FLOAT_EQ(panels[0].position.x, 400.0f);
    EXPECT_FALSE(panels[0].hasInitialPosition) << "drawing alone changes nothing of the design";
    ImGui::SetWindowSize("Free", ImVec2(50, 50));  // the user shrinks it
    Frame();
    EXPECT_TRUE(panels[0].hasInitialPosition);
    EXPECT_FLOAT_EQ(panels[0].size.x, 100.0f) << "50 pixels at scale 0.5 would be 100, the lower bound";
    EXPECT_FLOAT_EQ(panels[0].size.y, 100.0f);
    // At scale 1 the same 50 pixels are 50 canvas units, so this time the lower bound itself has
    // to raise the size to 100.
    canvasScale = ImVec2(1, 1);
    ImGui::SetWindowSize("Free", ImVec2(50, 50));
    Frame();
    EXPECT_FLOAT_EQ(panel.size.x, 100.0f) << "50 x 50 at scale 1 reads back as 100 x 100";

    // An unset maximum size is bounded by the display only; a set one holds.
    panels[0].maxSize = ImVec2(0, 150);
    // Without this the next frame would take the window's present size as the user's and overwrite
    // the new design. With it the window is set from the design: width 600 stays, height 400 is
    // cut to 150.
    panels[0].needsPlacement = true;
    panels[0].size = ImVec2(600, 400);
    Frame();
    EXPECT_FLOAT_EQ(Window("Free")->Size.x, 600.0f);
    EXPECT_FLOAT_EQ(Window("Free")->Size.y, 150.0f);
}

TEST_F(CanvasTest, PanelsWithOneTitleGetWindowsOfTheirOwn) {
    // The first panel is shown under its translation, "Same", which is also the second panel's own
    // name. The clash exists between the displayed titles, not between the stored names.
    g_labelTranslations["one"] = "Same";
    AddPanel("one", ImVec2(0, 0), ImVec2(200, 200));
    AddPanel("Same", ImVec2(300, 0), ImVec2(200, 200));
    Frame();
    ASSERT_NE(Window("Same"), nullptr);
    // Dear ImGui knows a window by its title and would merge both panels into one. After ### only
    // the suffix forms the id and nothing of it is shown, so the panel at index 1 gets its own
    // window and still reads "Same".
    ASSERT_NE(Window("Same###1"), nullptr);
    EXPECT_NE(Window("Same"), Window("Same###1"));
    EXPECT_FLOAT_EQ(panels[1].screenPos.x, 300.0f);

    AddPanel("", ImVec2(600, 0), ImVec2(200, 200));  // a default panel has no name
    // Begin asserts on an empty title, so the nameless panel at index 2 needs the suffix even
    // though it clashes with no other.
    EXPECT_TRUE(Frame());
    EXPECT_NE(Window("###2"), nullptr);
}

TEST_F(CanvasTest, CopyResetsIdentityAndFlagsMoveKeepsThem) {
    // Each field set here differs from what the copy is expected to hold, so a field that was
    // carried over by mistake shows up below.
    UIPanel& source = AddPanel("Src", ImVec2(5, 6), ImVec2(200, 100));
    source.id = "src";
    source.visible = false;
    source.borderless = source.noMove = true;
    source.needsPlacement = false;
    source.gridScale = 2.0f;
    auto& slider = AddElement<UISliderFloat>(source, "s", {}, {});
    *slider.value = 0.25f;

    const UIPanel copy = source;
    EXPECT_EQ(copy.name, "Src");
    EXPECT_FLOAT_EQ(copy.position.x, 5.0f);
    EXPECT_TRUE(copy.id.empty());
    EXPECT_TRUE(copy.visible);
    EXPECT_FALSE(copy.borderless || copy.noMove);
    EXPECT_TRUE(copy.needsPlacement) << "a copy is placed at its design on its first frame";
    EXPECT_FLOAT_EQ(copy.gridScale, 1.0f);
    ASSERT_EQ(copy.elements.size(), 1u);
    // Elements are held by unique_ptr, so a copied panel has to own clones. Editing the copy must
    // not reach the source's elements.
    EXPECT_NE(copy.elements[0].get(), source.elements[0].get());

    // Growing the list moves every panel: nothing may be reset on the way.
    const std::size_t capacity = panels.capacity();
    while (panels.capacity() == capacity) AddPanel("More", {}, {});
    // When a list grows, std::vector copies its items instead of moving them if their move
    // constructor may throw. A copy resets the id and flags, so these checks also guard that
    // UIPanel's move stays noexcept. The reference source dangles by now, hence panels[0].
    EXPECT_EQ(panels[0].id, "src");
    EXPECT_FALSE(panels[0].visible);
    EXPECT_TRUE(panels[0].borderless && panels[0].noMove && !panels[0].needsPlacement);
    EXPECT_FLOAT_EQ(panels[0].gridScale, 2.0f);
    EXPECT_EQ(panels[0].elements.size(), 1u);
}

// The button's own action plays a script: it appends panels past the list's capacity and
// removes the button itself while the pass is still drawing it.
TEST_F(CanvasTest, ScriptGrowsTheCanvasAndRemovesItsElementDuringThePass) {
    UIPanel& panel = AddPanel("Host", ImVec2(0, 0), ImVec2(300, 200));
    panel.id = "host";
    panel.noMove = true;
    auto& button = AddElement<UIButton>(panel, "self", ImVec2(20, 20), ImVec2(100, 40));
    button.label = "Run";
    AddElement<UILabel>(panel, "after", ImVec2(20, 80), ImVec2(100, 20)).text = "drawn after the button";
    // The action is stored in the button it removes. Destroying that button at once would destroy
    // the function while it runs, and the label after it would shift under the loop that is
    // drawing the panel.
    button.onClick = [] {
        const std::size_t capacity = panels.capacity();
        while (panels.capacity() == capacity) CanvasTest::AddPanel("Added", ImVec2(400, 0), ImVec2(150, 100));
        g_canvas.RemoveElement(0, 0);
        EXPECT_EQ(panels[0].elements.size(), 2u) << "removal waits for the end of the pass";
    };
    // The selection starts on the label. The click moves it to the button at index 0, so its
    // removal must clear the selection and not shift it from 1 to 0.
    g_canvas.selectedPanel = 0;
    g_canvas.selectedElement = 1;

    // The centre of the button: it starts at (20, 20) and measures 100 x 40 in a panel placed at
    // the origin.
    Click(ImVec2(70, 40));
    ASSERT_EQ(panels[0].elements.size(), 1u);
    EXPECT_EQ(panels[0].elements[0]->id, "after");
    EXPECT_EQ(g_canvas.selectedElement, -1) << "the removed element was selected by its click";
    EXPECT_EQ(panels[0].id, "host");
    EXPECT_TRUE(panels[0].noMove);
    EXPECT_GE(panels.size(), 2u);
    EXPECT_TRUE(Frame());

    g_canvas.RemovePanel(0);  // outside a pass: at once, the selection follows
    EXPECT_EQ(panels[0].name, "Added");
    EXPECT_EQ(g_canvas.selectedPanel, -1);
}

TEST_F(CanvasTest, HideOnOutsideClickTestsTheRectangleTheWindowWasDrawnAt) {
    canvasScale = ImVec2(2, 1);                                        // the UI scale stays 1
    AddPanel("Menu", ImVec2(10, 10), ImVec2(50, 50)).isStatic = true;  // drawn from (20, 10) to (120, 60)
    AddPanel("Menu", ImVec2(300, 10), ImVec2(50, 50)).visible = false;
    // The corner (120, 60) still counts as inside, and 121 is the first x outside. The point (100,
    // 30) tells the scales apart: with the width taken at UI scale 1 the panel would end at 70,
    // and this click would wrongly hide it.
    struct Case {
        ImVec2 click;
        bool hidden;
    } cases[] = {{{120, 60}, false}, {{100, 30}, false}, {{121, 30}, true}};
    for (const Case& c : cases) {
        panels[0].visible = true;
        input.mousePos = c.click;
        input.mouseDown[0] = true;
        // The call runs after the panels are drawn, so it compares the click with this frame's
        // rectangle. The button goes up in the next frame so that each case begins with a fresh
        // press.
        Frame([] { HidePanelsOnOutsideClick("Menu"); });
        input.mouseDown[0] = false;
        Frame();
        EXPECT_EQ(!panels[0].visible, c.hidden) << c.click.x;
        EXPECT_FALSE(panels[1].visible);
    }
    Frame([] { HidePanelsOnOutsideClick("Nothing"); });
}

}  // namespace

namespace {

using orv::test::CanvasTest;

// The window shrinks to 400 x 300 and grows back, as the editor frame scales the canvas:
// the design never changes, the windows come back where they were, Dear ImGui keeps no
// settings of them; a move outside edit mode is the run's, and Load places anew.
TEST_F(CanvasTest, ResizingTheWindowNeverChangesTheDesign) {
    EditorMode() = true;
    AddPanel("Free", ImVec2(900, 500), ImVec2(300, 200));
    AddPanel("Fixed", ImVec2(1000, 600), ImVec2(200, 100)).isStatic = true;
    // At 400 x 300 the ratios 0.31 and 0.42 are both raised to 0.75. Free would then start at x =
    // 675, beyond the display, so its window has to be pulled back while the stored 900 stays.
    const auto show = [&](ImVec2 display) {
        Context().SetDisplaySize(display);
        const auto scale = [](float ratio) { return std::clamp(ratio, 0.75f, 2.0f); };
        canvasScale = ImVec2(scale(display.x / 1280.0f), scale(display.y / 720.0f));
        g_UIScale = std::min(canvasScale.x, canvasScale.y);
        Frame();
        Frame();
    };
    show(ImVec2(1280, 720));
    // The whole saved text serves as the snapshot, so a change to any field that is written to the
    // file is noticed, not just one to position or size.
    const std::string design = PanelFileText(panels);
    const ImVec2 free = Window("Free")->Pos, fixed = Window("Fixed")->Pos;
    EXPECT_EQ(free, ImVec2(900, 500));
    show(ImVec2(400, 300));
    EXPECT_LE(Window("Free")->Pos.x + Window("Free")->Size.x, 400.0f) << "kept on the small display";
    EXPECT_EQ(PanelFileText(panels), design);
    show(ImVec2(1280, 720));
    EXPECT_EQ(Window("Free")->Pos, free);
    EXPECT_EQ(Window("Fixed")->Pos, fixed);
    EXPECT_EQ(PanelFileText(panels), design);
    const std::string settings = ImGui::SaveIniSettingsToMemory();
    // Settings kept by Dear ImGui would be a second source of window positions and could compete
    // with the design.
    EXPECT_EQ(settings.find("[Window][Free]"), std::string::npos) << settings;
    EXPECT_EQ(settings.find("[Window][Fixed]"), std::string::npos);

    EditorMode() = false;
    ImGui::SetWindowPos("Free", ImVec2(5, 5));
    Frame();
    EXPECT_EQ(Window("Free")->Pos, ImVec2(5, 5)) << "the user's move in run mode";
    EXPECT_EQ(PanelFileText(panels), design) << "is not a design change";
    ASSERT_TRUE(LoadCanvasPanelsFromText(design, "design.lua"));
    Frame();
    EXPECT_EQ(Window("Free")->Pos, free) << "Load places every panel anew";

    // The scale is back at 1, so the window's pixels and the design's units are equal and the move
    // can be compared without conversion.
    EditorMode() = true;
    ImGui::SetWindowPos("Free", ImVec2(100, 50));
    Frame();
    EXPECT_EQ(panels[0].position, ImVec2(100, 50)) << "a move in edit mode is the design's";
}

}  // namespace
