// The UI Editor window driven by scripted clicks: new panels, the palette, the object
// list, the panel settings, duplicating, deleting, saving and loading.
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <cfloat>
#include <climits>
#include <filesystem>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "orvCore/logger.h"
#include "orvCore/variable_registry.h"
#include "orvEditor/canvas_ui.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/editor_variables.h"
#include "orvEditor/panel_file.h"
#include "orvEditor/ui_button.h"
#include "orvEditor/ui_image.h"
#include "orvEditor/value_elements.h"
#include "orvLua/function.h"
#include "recording_ui_context.h"
#include "scratch_folder.h"
#include "tests/editor/shell/shell_frames.h"

namespace {

using orv::test::RecordedItem;
using orv::test::RecordingUIContext;

// These numbers go into input.keysDown. TypeInto holds the last two together to select a field's
// text, and the tests send the first through Key to commit it.
constexpr int kEnter = 525, kCtrl = 527, kA = 546;

// Each test works on the global canvas through a recording context. Input is set, Frame draws the
// editor once, and the widgets recorded in that frame supply the positions for the next click and
// the answers for Drawn.
class UIEditorWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The previous context is kept because the recording one dies with the fixture; TearDown
        // puts it back for whatever test runs next.
        saved = g_UIContext;
        g_UIContext = &ui;
        ui.Create();
        ui.inner.SetDisplaySize(ImVec2(1280, 1400));  // room for every settings row
        ResetCanvas();
        // TearDown fails on logged "[UI] " messages, so messages left by earlier tests must be
        // gone before the first frame is drawn.
        LOG.ClearLogs();
        Frame();  // the window's first frame, at its own first size; the tests place it after
    }
    void TearDown() override {
        // Every Begin met its End and every Push its Pop: the context recovered nothing.
        for (const auto& entry : LOG.GetLogs())
            EXPECT_EQ(entry.message.find("[UI] "), std::string::npos) << entry.message;
        // Panels and selection are globals, so they are emptied here as well as in SetUp to keep
        // one test's panels out of the next.
        ResetCanvas();
        ui.Destroy();
        g_UIContext = saved;
    }

    // One editor frame; the window is placed at the top left at windowWidth x 1300.
    void Frame() {
        ui.inner.SetFrameInput(input);
        const bool clean = orvrender::RunUIFrame(ui, [&] {
            ui.SetNextWindowPos(ImVec2(0, 0), ImGuiCond_Always, ImVec2(0, 0));
            ui.SetNextWindowSize(ImVec2(windowWidth, 1300), ImGuiCond_Always);
            if (collapsed) ImGui::SetNextWindowCollapsed(true, ImGuiCond_Always);
            ImVec2 scale(1, 1), origin(0, 0);
            g_canvas.DrawEditor(scale, origin);
            // DrawEditor leaves ending its window to the caller, also when the window is
            // collapsed. Dropping this call, or ending the window inside DrawEditor too, would
            // unbalance the frame.
            ui.End();
        });
        EXPECT_TRUE(clean) << "the frame threw";
    }
    // The pointer arrives in one frame, presses in the next and releases in the third, because
    // Dear ImGui buttons normally fire on release over the item that was pressed. After the call,
    // Drawn and Find describe the release frame.
    void Click(ImVec2 at) {
        input.mousePos = at;
        Frame();
        input.mouseDown[0] = true;
        Frame();
        input.mouseDown[0] = false;
        Frame();
    }
    // Clicks the nth widget of that label drawn last frame; false when there is none.
    bool ClickItem(const std::string& label, int nth = 0) {
        const RecordedItem* item = ui.Find(label, nth);
        if (!item) return false;
        // The position is the one recorded in the last frame. After a change that moves widgets, a
        // test must draw a frame before clicking, or the click lands where the widget used to be.
        Click(item->Centre());
        return true;
    }
    bool Drawn(const std::string& label) const { return ui.Find(label) != nullptr; }
    // Clicks the field, selects its text and types text over it, without Enter.
    bool TypeInto(const std::string& label, const std::string& text) {
        if (!ClickItem(label)) return false;
        // Ctrl and the second key select the whole text, so what is typed in the following frame
        // replaces it instead of being inserted. The last frame runs without keys or text, which
        // leaves the input idle for the caller.
        input.keysDown = {kCtrl, kA};
        Frame();
        input.keysDown.clear();
        input.typed = text;
        Frame();
        input.typed.clear();
        Frame();
        return true;
    }
    // The key is down for one frame and up for the next, so a second call with the same key counts
    // as a new press.
    void Key(int key) {
        input.keysDown = {key};
        Frame();
        input.keysDown.clear();
        Frame();
    }
    // The reference points into the global panel list, which may move its panels when it grows.
    // Finish with one panel before adding the next.
    static UIPanel& AddPanel(const std::string& name) {
        UIPanel panel;
        panel.name = name;
        panels.push_back(std::move(panel));
        return panels.back();
    }
    template <class E>
    static E& AddElement(UIPanel& panel, const std::string& id, const std::string& name = "") {
        auto element = std::make_unique<E>();
        element->id = id;
        element->name = name;
        // The reference is taken before ownership moves to the panel. The element itself stays at
        // its heap address, so the reference remains good until the element is deleted.
        E& made = *element;
        panel.elements.push_back(std::move(element));
        return made;
    }
    // Both values are indices, the second into the chosen panel's elements, and -1 stands for no
    // selection. Select(0, -1) therefore picks the first panel itself.
    static void Select(int panel, int element) {
        g_canvas.selectedPanel = panel;
        g_canvas.selectedElement = element;
    }

    RecordingUIContext ui;
    orvrender::HeadlessInput input;
    float windowWidth = 900;
    bool collapsed = false;

private:
    static void ResetCanvas() {
        panels.clear();
        Select(-1, -1);
    }
    IUIContext* saved = nullptr;
};

// Declared first: the set-up runs once per process, so the first Add New Panel of the
// process is the one that lists the variables.
TEST_F(UIEditorWindowTest, FirstNewPanelOpensLuaLibrariesAndListsVariablesOnce) {
    Frame();
    std::ostringstream out;
    std::streambuf* old = std::cout.rdbuf(out.rdbuf());
    // The result is kept and asserted only after std::cout has its own buffer back. A failing
    // assertion returns from the test at once and would leave std::cout writing to a destroyed
    // stream.
    const bool clicked = ClickItem("Add New Panel") && ClickItem("Add New Panel");
    std::cout.rdbuf(old);
    ASSERT_TRUE(clicked);
    std::size_t listed = 0;
    for (std::size_t at = out.str().find("[VarRegistry] "); at != std::string::npos;
         at = out.str().find("[VarRegistry] ", at + 1))
        ++listed;
    // Two clicks were made but one line per variable is expected, so a listing repeated by the
    // second click would double the count and fail.
    EXPECT_EQ(listed, GetVarRegistry().size());
    // The newline is part of the search so that a longer variable name beginning with the same
    // text does not match.
    EXPECT_NE(out.str().find("[VarRegistry] ui_editor_mode\n"), std::string::npos);
    for (const char* library : {"table", "package", "print"})
        EXPECT_NE(orvlua::GlobalType(g_LuaState, library), orvlua::Type::Nil) << library;
}

TEST_F(UIEditorWindowTest, NewPanelIsSelectedAndGetsThePaletteInTheSameFrame) {
    Frame();
    EXPECT_FALSE(Drawn("Add Button")) << "no panel selected, no palette";
    EXPECT_FALSE(Drawn("Name")) << "nor settings";
    ASSERT_TRUE(ClickItem("Add New Panel"));
    EXPECT_TRUE(Drawn("Add Button")) << "the palette shows in the frame of the click";
    ASSERT_EQ(panels.size(), 1u);
    const UIPanel& panel = panels[0];
    EXPECT_EQ(panel.name, "New Panel");
    EXPECT_EQ(panel.id, "");
    EXPECT_EQ(panel.position, ImVec2(50, 50));
    EXPECT_EQ(panel.size, ImVec2(300, 300));
    EXPECT_EQ(panel.minSize, ImVec2(10, 10));
    EXPECT_EQ(panel.maxSize, ImVec2(3000, 5000));
    EXPECT_TRUE(panel.hasInitialPosition);
    EXPECT_TRUE(panel.visible);
    EXPECT_EQ(g_canvas.selectedPanel, 0);

    // The new panels have no elements, so 3 is not a usable index. It is a marker that shows
    // whether adding a panel writes to the element selection.
    g_canvas.selectedElement = 3;  // left alone by the next one
    ASSERT_TRUE(ClickItem("Add New Panel"));
    ASSERT_EQ(panels.size(), 2u);
    // Dear ImGui hides the text from "##" on but uses the whole string as the window's identity,
    // so both panels show the same title and remain separate windows.
    EXPECT_EQ(panels[1].name, "New Panel##1");
    EXPECT_EQ(g_canvas.selectedPanel, 1);
    EXPECT_EQ(g_canvas.selectedElement, 3);
}

TEST_F(UIEditorWindowTest, PaletteButtonsAddTheirElementInsideTheContentAreaAndSelectIt) {
    const struct Case {
        const char* button;
        const std::type_info& type;
        const char* id;
        ImVec2 position, size;
    } cases[] = {
        {"Add Button", typeid(UIButton), "Button", {10, 10}, {120, 30}},
        {"Add Checkbox", typeid(UICheckbox), "Checkbox", {10, 10}, {120, 30}},
        {"Add Separator", typeid(UISeparator), "Separator", {30, 90}, {120, 30}},
        {"Add Progress Bar", typeid(UIProgressBar), "ProgressBar", {10, 120}, {200, 20}},
        {"Add Label", typeid(UILabel), "Label", {10, 10}, {200, 30}},
        {"Add ComboBox", typeid(UIComboBox), "ComboBox", {10, 10}, {150, 30}},
        {"Add DragFloat3", typeid(UIDragFloat3), "DragFloat3", {10, 10}, {200, 30}},
        {"Slider Int", typeid(UISliderInt), "Slider Int", {10, 10}, {200, 30}},
        {"Slider Float", typeid(UISliderFloat), "Slider Float", {10, 10}, {200, 30}},
        {"Drag Float", typeid(UIDragFloat), "Drag Float", {10, 10}, {200, 30}},
        {"Image", typeid(UIImage), "Image", {10, 10}, {200, 30}},
        {"InputText", typeid(UIInputTextArea), "InputText", {10, 10}, {200, 30}},
    };
    // This first panel is never selected, and the check that it stays empty shows that new
    // elements go to the selected panel.
    AddPanel("Other");
    UIPanel& target = AddPanel("Target");
    Select(1, -1);
    Frame();
    // Below the title bar, inside the padding.
    const ImVec2 content = ContentOrigin(target, ImVec2(1, 1));
    EXPECT_GT(content.y, ImGui::GetFontSize() + target.padding);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(ClickItem(c.button));
        ASSERT_FALSE(target.elements.empty());
        const UIElement& made = *target.elements.back();
        // typeid on a reference to a polymorphic object gives its actual class, so an element of a
        // derived or sibling type would not pass.
        EXPECT_EQ(typeid(made), c.type);
        EXPECT_EQ(made.id, c.id);
        // The table holds positions relative to the content area. The separator, for example, is
        // stored at (30, 90) plus the content origin, which keeps it clear of the title bar.
        EXPECT_EQ(made.position, ImVec2(c.position.x + content.x, c.position.y + content.y));
        EXPECT_EQ(made.size, c.size);
        EXPECT_EQ(g_canvas.selectedPanel, 1);
        EXPECT_EQ(g_canvas.selectedElement, static_cast<int>(target.elements.size()) - 1);
    }
    EXPECT_EQ(target.elements.size(), std::size(cases));
    EXPECT_TRUE(panels[0].elements.empty());

    const auto& elements = target.elements;
    // The loop added one element per table row, so the indices here are row numbers in cases. A
    // row inserted further up shifts them, and the casts would then name the wrong type.
    EXPECT_EQ(static_cast<UICheckbox&>(*elements[1]).label, "Enable Feature");
    EXPECT_EQ(*static_cast<UIProgressBar&>(*elements[3]).value, 0.5f);
    EXPECT_EQ(static_cast<UILabel&>(*elements[4]).text, "Static Text Here");
    const auto& options = static_cast<UIComboBox&>(*elements[5]).options;
    ASSERT_EQ(options.size(), 3u);
    EXPECT_EQ(options[2], (std::pair<std::string, std::string>("Option 3", "script3")));
    EXPECT_EQ(static_cast<UISliderInt&>(*elements[7]).label, "Slider Int");
    EXPECT_EQ(static_cast<UIImage&>(*elements[10]).label, "Image");
}

TEST_F(UIEditorWindowTest, TwoButtonsGetFreeIdsAndLabelsAndTheElementLook) {
    AddPanel("Main");
    Select(0, -1);
    Frame();
    ASSERT_TRUE(ClickItem("Add Button"));
    ASSERT_TRUE(ClickItem("Add Button"));
    ASSERT_EQ(panels[0].elements.size(), 2u);
    const auto& first = static_cast<const UIButton&>(*panels[0].elements[0]);
    const auto& second = static_cast<const UIButton&>(*panels[0].elements[1]);
    EXPECT_EQ(first.id, "Button");
    EXPECT_EQ(second.id, "Button##1");
    EXPECT_EQ(first.label, "Click Me");
    EXPECT_EQ(second.label, "Click Me 1");
    // A default element style is the reference. The button takes its pressed colour from fillColor
    // and its corner rounding from rounding, fields that have other names in its own style.
    const UIElementStyle look;
    EXPECT_EQ(second.style.bgColor, look.bgColor);
    EXPECT_EQ(second.style.activeColor, look.fillColor);
    EXPECT_EQ(second.style.cornerRounding, look.rounding);
    ASSERT_TRUE(second.onClick);
    std::ostringstream out;
    std::streambuf* old = std::cout.rdbuf(out.rdbuf());
    second.onClick();
    std::cout.rdbuf(old);
    EXPECT_EQ(out.str(), "[UI] Button clicked\n");
}

TEST_F(UIEditorWindowTest, PaletteRowsHoldAsManyButtonsAsTheColumnFits) {
    const struct Case {
        float windowWidth;  // the column is 400 wide when the window has room, else narrower
        int perRow;
    } cases[] = {{900, 2}, {250, 1}};
    AddPanel("Main");
    Select(0, -1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowWidth);
        windowWidth = c.windowWidth;
        // The positions are read from the second frame at the new width, not from the one in which
        // the width changes.
        Frame();
        Frame();
        const char* order[] = {"Add Button", "Add Checkbox", "Add Separator", "Add Progress Bar"};
        std::vector<float> rows;
        for (const char* label : order) {
            const RecordedItem* item = ui.Find(label);
            ASSERT_NE(item, nullptr) << label;
            rows.push_back(item->min.y);
        }
        // Equal tops mean the same row. With two per row, buttons 1 and 3 share a row with the one
        // before them and button 2 starts a new one. With one per row, k % 1 is 0, so each button
        // starts its own.
        for (int k = 1; k < 4; ++k) EXPECT_EQ(rows[k] == rows[k - 1], k % c.perRow != 0) << order[k];
    }
}

TEST_F(UIEditorWindowTest, DuplicateCopiesThePanelUnderTheBaseNameWithCopy) {
    const struct Case {
        std::vector<std::string> others;
        const char* copyName;
    } cases[] = {{{}, "Main Copy"}, {{"Main Copy"}, "Main Copy##1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copyName);
        panels.clear();
        // The copy's name is built from the part before "##", so "Main##3" gives "Main Copy". When
        // that name is taken, as in the second case, a number is appended to it.
        UIPanel& source = AddPanel("Main##3");
        source.id = "main";
        source.bgColor = 0xff102030;
        source.noMove = true;
        AddElement<UILabel>(source, "title").text = "Hello";
        for (const std::string& name : c.others) AddPanel(name);
        Select(0, -1);
        Frame();
        ASSERT_TRUE(ClickItem("Duplicate"));
        // The panels now are the source, the others and the copy, hence the two on top of the
        // others.
        ASSERT_EQ(panels.size(), c.others.size() + 2);
        const UIPanel& copy = panels.back();
        EXPECT_EQ(copy.name, c.copyName);
        EXPECT_EQ(copy.id, "");
        EXPECT_EQ(copy.bgColor, 0xff102030u);
        // The source had noMove set, yet the copy does not: colour and elements are carried over,
        // while id and this flag are not.
        EXPECT_FALSE(copy.noMove);
        ASSERT_EQ(copy.elements.size(), 1u);
        // The elements must be separate objects, or editing the copy would change the original.
        EXPECT_NE(copy.elements[0].get(), panels[0].elements[0].get());
        EXPECT_EQ(static_cast<const UILabel&>(*copy.elements[0]).text, "Hello");
        EXPECT_EQ(g_canvas.selectedPanel, 0);
    }
}

// "Save" writes the panel file a deployed program keeps in ../scripts; "Load" brings that
// canvas back over whatever was changed since.
TEST_F(UIEditorWindowTest, SaveThenLoadRestoresTheCanvas) {
    orv::test::ScratchFolder tree;
    for (const char* folder : {"bin", "scripts", "configs"})
        std::filesystem::create_directories(tree / folder);
    // The relative path ../scripts now leads into the scratch tree. This object is declared after
    // the tree and so is destroyed before it.
    const orv::test::ScopedWorkingDirectory inBin(tree.path() / "bin");
    UIPanel& main = AddPanel("Main");
    // The quotes and the line break have to be escaped in the written Lua file, and a mistake
    // there would show as a difference after loading.
    AddElement<UILabel>(main, "title", "Title").text = "Say \"hi\"\n";
    AddElement<UIButton>(main, "go", "Go");
    AddPanel("Second").visible = false;
    // The canvas is compared through the text it would be saved as, which covers the fields that
    // are written without listing them here.
    const std::string saved = PanelFileText(panels);
    Frame();
    ASSERT_TRUE(ClickItem("Save"));
    ASSERT_TRUE(std::filesystem::is_regular_file(tree.path() / "scripts/ui_panel.lua"));

    // One panel is removed and the other renamed, so loading has to replace the whole list and
    // cannot pass by adding to it.
    panels.erase(panels.begin());
    panels[0].name = "Renamed";
    const std::string changed = PanelFileText(panels);
    Frame();
    // Over unsaved changes Load asks first: Cancel keeps them, the modal's Load loads.
    ASSERT_TRUE(ClickItem("Load"));
    Frame();  // the modal sizes itself on its first frame
    ASSERT_TRUE(ClickItem("Cancel"));
    EXPECT_EQ(PanelFileText(panels), changed);
    Frame();
    EXPECT_FALSE(Drawn("Cancel"));
    ASSERT_TRUE(ClickItem("Load"));
    Frame();
    // While the modal is open two widgets are labelled "Load". Index 0 is the window's own button
    // and index 1 the modal's, which is drawn after it.
    ASSERT_TRUE(ClickItem("Load", 1));
    EXPECT_EQ(PanelFileText(panels), saved);
    Frame();
    EXPECT_FALSE(Drawn("Cancel"));
    ASSERT_TRUE(ClickItem("Load")) << "nothing unsaved: Load loads at once";
    EXPECT_FALSE(Drawn("Cancel"));
    EXPECT_EQ(PanelFileText(panels), saved);
}

TEST_F(UIEditorWindowTest, DeletingTheLastPanelClearsTheSelectionAndEndsTheFrame) {
    AddPanel("Only");
    Select(0, -1);
    Frame();
    ASSERT_TRUE(ClickItem("Delete Panel"));
    EXPECT_TRUE(panels.empty());
    EXPECT_EQ(g_canvas.selectedPanel, -1);
    EXPECT_EQ(g_canvas.selectedElement, -1);
    Frame();
    EXPECT_FALSE(Drawn("Name"));
    EXPECT_FALSE(Drawn("Add Button"));
}

// The click frame itself draws nothing after the button, and leaves the window balanced.
TEST_F(UIEditorWindowTest, DeletePanelDrawsNothingMoreThatFrame) {
    AddPanel("First");
    AddPanel("Second");
    Select(0, -1);
    Frame();
    // The position is read before the button is pressed, because the frames that follow replace
    // the recorded items.
    const ImVec2 at = ui.Find("Delete Panel")->Centre();
    input.mousePos = at;
    Frame();
    input.mouseDown[0] = true;
    Frame();
    input.mouseDown[0] = false;
    Frame();  // the click
    // The frame of the click records the button itself, then stops. Duplicate would otherwise
    // follow from settings of a panel that has just been erased.
    EXPECT_TRUE(Drawn("Delete Panel"));
    EXPECT_FALSE(Drawn("Duplicate"));
    ASSERT_EQ(panels.size(), 1u);
    // The second panel has moved to index 0, the index that was selected. Clearing the selection
    // keeps it from being picked in place of the deleted one.
    EXPECT_EQ(panels[0].name, "Second");
    EXPECT_EQ(g_canvas.selectedPanel, -1);
}

// A collapsed window draws nothing and is not ended a second time (TearDown checks).
TEST_F(UIEditorWindowTest, CollapsedWindowDrawsNothing) {
    AddPanel("Main");
    Select(0, -1);
    collapsed = true;
    Frame();
    Frame();
    // Frame still ends the window once after DrawEditor, so an End inside the collapsed branch
    // would be one too many.
    EXPECT_FALSE(Drawn("Add New Panel"));
    EXPECT_FALSE(Drawn("Name"));
}

TEST_F(UIEditorWindowTest, DeletingTheSelectedElementKeepsThePanelSelected) {
    UIPanel& panel = AddPanel("Main");
    AddElement<UICheckbox>(panel, "a");
    AddElement<UICheckbox>(panel, "b");
    Select(0, 0);
    Frame();
    EXPECT_FALSE(Drawn("Name")) << "element settings instead of the panel's";
    ASSERT_TRUE(ClickItem("Delete Element"));
    ASSERT_EQ(panel.elements.size(), 1u);
    // Element "b" now has index 0, the index just deleted. Resetting the selection to -1 keeps a
    // second click from deleting it as well.
    EXPECT_EQ(panel.elements[0]->id, "b");
    EXPECT_EQ(g_canvas.selectedPanel, 0);
    EXPECT_EQ(g_canvas.selectedElement, -1);
    Frame();
    EXPECT_TRUE(Drawn("Name")) << "the panel settings show";
    EXPECT_FALSE(Drawn("Delete Element"));
}

TEST_F(UIEditorWindowTest, NameIsCommittedOnEnterAsAFreeName) {
    const struct Case {
        const char* typed;  // null: Enter on the name as it is
        // In the last case the search for a free name also counts the panel being renamed. Enter
        // on an unchanged "Main" thus finds it taken and yields "Main##1".
        const char* renamed;
    } cases[] = {{"Menu", "Menu"}, {"Other", "Other##1"}, {nullptr, "Main##1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.renamed);
        panels.clear();
        AddPanel("Main");
        AddPanel("Other");
        Select(0, -1);
        Frame();
        if (c.typed) {
            ASSERT_TRUE(TypeInto("Name", c.typed));
            // The typed text lives in the input field until Enter, so a half-typed name never
            // reaches the panel.
            EXPECT_EQ(panels[0].name, "Main") << "typing alone commits nothing";
        } else {
            ASSERT_TRUE(ClickItem("Name"));
        }
        Key(kEnter);
        EXPECT_EQ(panels[0].name, c.renamed);
    }
}

TEST_F(UIEditorWindowTest, ObjectListShowsEveryPanelAndElementAndPicksTheSelection) {
    UIPanel& main = AddPanel("Main##2");
    AddElement<UIButton>(main, "b1");
    AddElement<UILabel>(main, "l1", "Title");
    AddElement<UISliderInt>(main, "s1");
    AddElement<UIImage>(main, "i1");
    AddPanel("Side");
    Frame();
    Frame();
    // Glyphs only: the list box draws its lines without their spaces here.
    const shelltest::DrawnGlyphs list = shelltest::Drawn("UI Editor/ObjectListSection");
    // A line shows the element's name, or its id when the name is empty, as with b1 and s1. The
    // panel's "##2" is left out, and the image appears under the general tag "[Element]".
    EXPECT_TRUE(shelltest::Contains(list.text,
                                    "[Panel]Main[Button]b1[Label]Title[SliderInt]s1[Element]i1[Panel]Side"))
        << list.text;

    const struct Case {
        const char* line;
        int panel, element;
    } cases[] = {{"[Label]Title", 0, 1}, {"[Panel]Side", 1, -1}, {"[Element]i1", 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Frame();  // the list moves once a selected panel brings the palette
        const ImVec2 at = shelltest::Drawn("UI Editor/ObjectListSection").Find(c.line);
        // A negative x means the line was not found. Stopping here avoids clicking outside the
        // window and reporting a misleading selection.
        ASSERT_GE(at.x, 0.0f);
        Click(at);
        EXPECT_EQ(g_canvas.selectedPanel, c.panel);
        EXPECT_EQ(g_canvas.selectedElement, c.element);
    }
}

}  // namespace

namespace {

// What a user types into the settings stays within what Dear ImGui draws: the rows that
// use the typed bounds in the same frame, and the canvas after it, neither crash nor assert.
TEST_F(UIEditorWindowTest, TypedSettingsStayWithinWhatDearImGuiDraws) {
    UIPanel& panel = AddPanel("Main");
    auto& sliderInt = AddElement<UISliderInt>(panel, "si");
    auto& sliderFloat = AddElement<UISliderFloat>(panel, "sf");
    auto& combo = AddElement<UIComboBox>(panel, "cb");
    auto& button = AddElement<UIButton>(panel, "b");
    const struct Case {
        int element;
        const char* field;
        const char* typed;
        // The check is stored as a function because it must read the element after the text was
        // typed; a plain bool would be evaluated while the table is built.
        std::function<bool()> holds;
    } cases[] = {
        {0, "Min", "-2000000000", [&] { return sliderInt.min == INT_MIN / 2; }},
        {0, "Max", "2147483647", [&] { return sliderInt.max == INT_MAX / 2; }},
        {0, "Min", "999999999", [&] { return sliderInt.max >= sliderInt.min; }},
        {1, "Max", "3e38", [&] { return sliderFloat.max == FLT_MAX / 2; }},
        {1, "Min", "nan", [&] { return sliderFloat.min == 0.0f; }},
        {2, "Options Count", "2000000000", [&] { return combo.options.size() == 1000u; }},
        {3, "Border Flags (ImDrawFlags)", "17", [&] { return button.style.borderFlags == 16; }},
        {3, "Corner Rounding", "1e30", [&] { return button.style.cornerRounding <= 256.0f; }},
    };
    // The cases run in order on the same elements, so later ones see earlier results. When the
    // third sets the minimum to 999999999, the maximum is already 1073741823, half of INT_MAX,
    // from the second.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.typed);
        Select(0, c.element);
        Frame();
        ASSERT_TRUE(TypeInto(c.field, c.typed));
        Key(kEnter);
        // Dear ImGui's sliders assert on bounds beyond half the type's range, which is why the
        // limits are INT_MIN / 2, INT_MAX / 2 and FLT_MAX / 2. For the flags, 17 is 16 + 1 and
        // only the 16 is kept.
        EXPECT_TRUE(c.holds());
        // The canvas is drawn with the stored values in a frame of its own, since the elements use
        // them there as well as in the settings rows.
        orvrender::RunUIFrame(ui, [] {
            ImVec2 scale(1, 1), origin(0, 0);
            g_canvas.DrawAllPanels(scale, origin);
            g_UIContext->End();
        });
    }
}

TEST_F(UIEditorWindowTest, OpensAtAUsableSizeTheFirstTimeAndTheObjectListFollowsTheSelection) {
    // SetUp drew the window's first frame before any test placement.
    ui.Destroy();
    // A fresh context has no size remembered for the window, so its next frame is a true first
    // one.
    ui.Create();
    ui.inner.SetDisplaySize(ImVec2(1280, 720));
    ImVec2 scale(1, 1), origin(0, 0);
    // The frame is run directly because the fixture's Frame would force the window to 900 by 1300
    // and hide the size it picks for itself.
    orvrender::RunUIFrame(ui, [&] {
        g_canvas.DrawEditor(scale, origin);
        ui.End();
    });
    const ImGuiWindow* window = ImGui::FindWindowByName("UI Editor");
    ASSERT_NE(window, nullptr);
    EXPECT_GE(window->Size.x, 800.0f);
    EXPECT_GE(window->Size.y, 600.0f);

    UIPanel& panel = AddPanel("Main");
    AddElement<UILabel>(panel, "a");
    AddElement<UILabel>(panel, "b");
    Select(0, 1);
    Frame();
    const RecordedItem* list = ui.Find("##ObjectList");
    ASSERT_NE(list, nullptr);
    // Rows count from 0 with the panel first, so element index 1 lies on row 2. With nothing
    // selected the list reports -1.
    EXPECT_EQ(list->value, "2") << "rows: the panel, a, b";
    Select(-1, -1);
    Frame();
    EXPECT_EQ(ui.Find("##ObjectList")->value, "-1");
}

}  // namespace
