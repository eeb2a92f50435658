// The panel file in a deployed-program tree of its own: the exact text of the writer, a
// round trip of awkward texts, the texture list, and files the reader refuses while the
// canvas stays as it was.
#include "orvEditor/panel_file.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "orvCore/file_io.h"
#include "orvEditor/canvas_ui.h"
#include "orvEditor/scene_objects_element.h"
#include "orvEditor/ui_button.h"
#include "orvEditor/ui_image.h"
#include "orvEditor/value_elements.h"
#include "orvLua/orvlua.h"
#include "orvResources/resources_globals.h"
#include "logged_errors.h"
#include "tests/editor/nodegraph/script_tree.h"

namespace {

using orv::test::Capture;

// Turns a small number into a distinct pointer value, so a test can tell which texture was picked:
// Handle(1) and Handle(2) differ from each other and from null. The pointers are only compared in
// these tests and must not be dereferenced.
void* Handle(std::uintptr_t n) {
    return reinterpret_cast<void*>(n);
}

// Makes an element of class E with its defaults, appends it to the panel and returns it with its
// own type. The panel owns the element through a unique_ptr, so the returned reference stays good
// while more elements are added, and ends when the element is destroyed.
template <class E>
E& Add(UIPanel& panel, const std::string& id) {
    auto element = std::make_unique<E>();
    element->id = id;
    // The reference is taken before the move, because the unique_ptr is null afterwards.
    E& made = *element;
    panel.elements.push_back(std::move(element));
    return made;
}
// Does the same for an element that a factory function has already built and returns as a
// UIElement. The static_cast is not checked at run time, so E must be the real class or a base of
// it; the callers here pass UIElement, which needs no downcast.
template <class E>
E& AddMade(UIPanel& panel, std::unique_ptr<UIElement> element, const std::string& id) {
    element->id = id;
    panel.elements.push_back(std::move(element));
    return static_cast<E&>(*panel.elements.back());
}
// Appends a panel with default fields and uses one text for both its id and its name. Callers here
// finish with the returned reference before they add another panel, so they do not depend on it
// staying valid while the list grows.
UIPanel& AddPanel(const std::string& id) {
    panels.emplace_back();
    panels.back().id = id;
    panels.back().name = id;
    return panels.back();
}

// Runs each test in a script tree of its own and with an empty canvas. The panels, the selection
// and the texture lists are globals that outlive a test, so Reset runs both in the constructor and
// in the destructor: nothing leaks in from an earlier test or out to a later one.
class PanelFileTest : public orv::test::ScriptTree {
protected:
    PanelFileTest() {
        // Saving does not create directories, as the test of failed writes shows with its
        // "missing" folder. The two folders that the panel file and the texture list live in
        // therefore have to exist before a test saves.
        std::filesystem::create_directories(root.path() / "scripts");
        std::filesystem::create_directories(root.path() / "configs");
        Reset();
    }
    ~PanelFileTest() override { Reset(); }

    static void Reset() {
        panels.clear();
        // An index of -1 means that nothing is selected, which is also what a successful load
        // leaves behind.
        g_canvas.selectedPanel = g_canvas.selectedElement = -1;
        SRV_TEXTURE::loadedTextures.clear();
        SRV_TEXTURE::availableTextures.clear();
    }
    // The result of the read is dropped, so a file that cannot be read is noticed only through the
    // text that comes back. A test that goes on to use the text as its expected value should first
    // check that it is not empty, as the round trip does.
    static std::string FileText(const std::string& path) {
        std::string text;
        orv::ReadRegularFile(path, text);
        return text;
    }
};

// One element of every class the file keeps, with their
// defaults; the button names a texture, the text area's text holds a quote.
void FillEveryClass(UIPanel& panel) {
    // The order of these calls and the ids must match the blocks in kEveryClass one for one, since
    // the writer's output is compared with that text as a whole. A new element class needs a call
    // here and a block at the same place there.
    auto& button = Add<UIButton>(panel, "b");
    button.label = "Go";
    // Only the name is set and useTexture keeps its default of false. The writer still has to keep
    // the name, and the save still has to count it as a texture in use.
    button.style.texture = "ui/logo.png";
    Add<UICheckbox>(panel, "c");
    Add<UILabel>(panel, "l");
    Add<UIDragFloat3>(panel, "d3");
    Add<UISeparator>(panel, "s");
    Add<UISliderInt>(panel, "si");
    Add<UISliderFloat>(panel, "sf");
    Add<UIDragFloat>(panel, "df");
    Add<UIComboBox>(panel, "cb");
    // These paths belong to the image's own list and not to a button style. The save test relies
    // on that: neither name is in its texture list, and yet the list must stay untouched.
    Add<UIImage>(panel, "i").imagePaths = {"a.png", "b.png"};
    *Add<UIInputTextArea>(panel, "t").text = "say \"hi\"";
    // The two factory-made elements carry no fields of their own in the file. Their blocks end
    // after the base style, the type name and safeMode.
    AddMade<UIElement>(panel, CreateCross2DWindow(), "x");
    AddMade<UIElement>(panel, CreateSceneObjectsElement(), "so");
    Add<UIProgressBar>(panel, "p");
}

// The body of a default panel "P" at (1234567, 0.25) whose size is not finite.
constexpr const char* kPanelHead = R"(panels = {
    {
        id = "P",
        name = "P",
        position = { 1.23457e+06, 0.25 },
        size = { 0, 0 },
        minSize = { 0, 0 },
        maxSize = { 0, 0 },
        isStatic = false,
        hasInitialPosition = false,
        gridScale = 1,
        visible = true,
        style = {
            bgColor = { 0.235294, 0.235294, 0.235294, 1 },
            alpha = 1,
            rounding = 4,
            padding = 4
        },
        borderless = false,
        noTitleBar = false,
        noResize = false,
        noMove = false,
        noScrollbar = false,
        noCollapse = false,
        noBackground = false,
        HorisontalScrollbar = false,
)";

// The expected blocks for FillEveryClass, compared byte for byte, so spaces and trailing commas
// count. Most packed colours are written as four fractions with six significant digits, for
// example 60/255 as 0.235294. The combo box style writes the packed number itself: 4282137660 is
// 0xFF3C3C3C, whose three low bytes are that same 60. Lua accepts a comma after the last field of
// a table, so both endings seen here load.
constexpr const char* kEveryClass = R"(            {
                id = "b",
                position = { 0, 0 },
                size = { 0, 0 },
                elementStyle = {
                    bgColor = { 0.235294, 0.235294, 0.235294, 1 },
                    borderColor = { 0.784314, 0.784314, 0.784314, 1 },
                    fillColor = { 0.392157, 0.784314, 0.392157, 1 },
                    markColor = { 1, 1, 1, 1 },
                    textColor = { 1, 1, 1, 1 },
                    borderWidth = 2,
                    rounding = 4,
                    padding = 4,
                    alpha = 1
                },
                type = "button",
                label = "Go",
                script = "",
                tooltip = "",
                safeMode = true,
                name = "",
                style = {
                    bgColor = { 0.478431, 0.478431, 0.501961, 1 },
                    hoverColor = { 0.478431, 0.478431, 0.501961, 1 },
                    activeColor = { 0.478431, 0.478431, 0.501961, 1 },
                    textColor = { 1, 1, 1, 1 },
                    borderColor = { 1, 1, 1, 1 },
                    cornerRounding = 6,
                    hoverScale = 0.1,
                    animSpeed = 6,
                    borderThickness = 1.8,
                    borderFlags = 240,
                    padding = { 8, 6 },
                    useTexture = false,
                    alpha = 1,
                    borderEnabled = true,
                    texture = "ui/logo.png"
                }
            },
            {
                id = "c",
                position = { 0, 0 },
                size = { 0, 0 },
                elementStyle = {
                    bgColor = { 0.235294, 0.235294, 0.235294, 1 },
                    borderColor = { 0.784314, 0.784314, 0.784314, 1 },
                    fillColor = { 0.392157, 0.784314, 0.392157, 1 },
                    markColor = { 1, 1, 1, 1 },
                    textColor = { 1, 1, 1, 1 },
                    borderWidth = 2,
                    rounding = 4,
                    padding = 4,
                    alpha = 1
                },
                type = "checkbox",
                label = "",
                script = "",
                safeMode = true,
                name = "",
                value = false,
                style = {
                    bgColor = { 0.235294, 0.235294, 0.235294, 1 },
                    hoverColor = { 0.478431, 0.478431, 0.501961, 1 },
                    activeColor = { 0.392157, 0.784314, 0.392157, 1 },
                    textColor = { 1, 1, 1, 1 },
                    borderColor = { 0.784314, 0.784314, 0.784314, 1 },
                    cornerRounding = 4,
                    hoverScale = 0.1,
                    animSpeed = 6,
                    borderThickness = 2,
                    borderFlags = 240,
                    padding = { 4, 4 },
                    useTexture = false,
                    alpha = 1,
                    borderEnabled = true,
                    texture = ""
                }
            },
            {
                id = "l",
                position = { 0, 0 },
                size = { 0, 0 },
                elementStyle = {
                    bgColor = { 0.235294, 0.235294, 0.235294, 1 },
                    borderColor = { 0.784314, 0.784314, 0.784314, 1 },
                    fillColor = { 0.392157, 0.784314, 0.392157, 1 },
                    markColor = { 1, 1, 1, 1 },
                    textColor = { 1, 1, 1, 1 },
                    borderWidth = 2,
                    rounding = 4,
                    padding = 4,
                    alpha = 1
                },
                type = "label",
                text = "",
                script = "",
                name = "",
                label = "Label",
                safeMode = true,
                style = {
                    bgColor = { 0, 0, 0, 0 },
                    textColor = { 1, 1, 1, 1 },
                    borderColor = { 0.784314, 0.784314, 0.784314, 1 },
                    alpha = 1,
                    cornerRounding = 4,
                    padding = { 4, 4 }
                }
            },
            {
                id = "d3",
                position = { 0, 0 },
                size = { 0, 0 },
                elementStyle = {
                    bgColor = { 0.235294, 0.235294, 0.235294, 1 },
                    borderColor = { 0.784314, 0.784314, 0.784314, 1 },
                    fillColor = { 0.392157, 0.784314, 0.392157, 1 },
                    markColor = { 1, 1, 1, 1 },
                    textColor = { 1, 1, 1, 1 },
                    borderWidth = 2,
                    rounding = 4,
                    padding = 4,
                    alpha = 1
                },
                type = "DragFloat3",
                label = "",
                script = "",
                name = "",
                stateKey = "",
                safeMode = true,
                value = "0, 0, 0",
                style = {
                    bgColor = { 0.235294, 0.235294, 0.235294, 1 },
                    textColor = { 1, 1, 1, 1 },
                    borderColor = { 0.392157, 0.392157, 0.392157, 1 },
                    alpha = 1,
                     cornerRounding = 4,
                    padding = { 4, 4 }
                }
            },
            {
                id = "s",
                position = { 0, 0 },
                size = { 0, 0 },
                elementStyle = {
                    bgColor = { 0.235294, 0.235294, 0.235294, 1 },
                    borderColor = { 0.784314, 0.784314, 0.784314, 1 },
                    fillColor = { 0.392157, 0.784314, 0.392157, 1 },
                    markColor = { 1, 1, 1, 1 },
                    textColor = { 1, 1, 1, 1 },
                    borderWidth = 2,
                    rounding = 4,
                    padding = 4,
                    alpha = 1
                },
                type = "Separator",
                name = "",
                style = {
                    color = { 1, 1, 1, 1 },
                    alpha = 1,
                    thickness = 5,
                    padding = 2,
                    vertical = false
                }
            },
            {
                id = "si",
                position = { 0, 0 },
                size = { 0, 0 },
                elementStyle = {
                    bgColor = { 0.235294, 0.235294, 0.235294, 1 },
                    borderColor = { 0.784314, 0.784314, 0.784314, 1 },
                    fillColor = { 0.392157, 0.784314, 0.392157, 1 },
                    markColor = { 1, 1, 1, 1 },
                    textColor = { 1, 1, 1, 1 },
                    borderWidth = 2,
                    rounding = 4,
                    padding = 4,
                    alpha = 1
                },
                type = "SliderInt",
                label = "",
                script = "",
                max = "100",
                min = "0",
                value = "0",
                name = "",
                stateKey = "",
                safeMode = true,
                style = {
                    bgColor = { 0.27451, 0.27451, 0.27451, 1 },
                    textColor = { 1, 1, 1, 1 },
                    borderColor = { 0.470588, 0.470588, 0.470588, 1 },
                    grabColor = { 0.705882, 0.705882, 0.705882, 1 },
                    grabActiveColor = { 0.862745, 0.862745, 0.862745, 1 },
                    frameHoveredColor = { 0.392157, 0.392157, 0.392157, 1 },
                    frameActiveColor = { 0.470588, 0.470588, 0.470588, 1 },
                    cornerRounding = 4,
                    grabRounding = 2,
                    grabMinSize = 8,
                    padding = { 4, 4 },
                    alpha = 1,
                    borderEnabled = true,
                    borderThickness = 1,
                    borderFlags = 240
                }
            },
            {
                id = "sf",
                position = { 0, 0 },
                size = { 0, 0 },
                elementStyle = {
                    bgColor = { 0.235294, 0.235294, 0.235294, 1 },
                    borderColor = { 0.784314, 0.784314, 0.784314, 1 },
                    fillColor = { 0.392157, 0.784314, 0.392157, 1 },
                    markColor = { 1, 1, 1, 1 },
                    textColor = { 1, 1, 1, 1 },
                    borderWidth = 2,
                    rounding = 4,
                    padding = 4,
                    alpha = 1
                },
                type = "SliderFloat",
                label = "",
                script = "",
                max = "1",
                min = "0",
                value = "0",
                name = "",
                stateKey = "",
                safeMode = true,
                style = {
                    bgColor = { 0.27451, 0.27451, 0.27451, 1 },
                    textColor = { 1, 1, 1, 1 },
                    borderColor = { 0.470588, 0.470588, 0.470588, 1 },
                    grabColor = { 0.705882, 0.705882, 0.705882, 1 },
                    grabActiveColor = { 0.862745, 0.862745, 0.862745, 1 },
                    frameHoveredColor = { 0.392157, 0.392157, 0.392157, 1 },
                    frameActiveColor = { 0.470588, 0.470588, 0.470588, 1 },
                    cornerRounding = 4,
                    grabRounding = 2,
                    grabMinSize = 8,
                    padding = { 4, 4 },
                    alpha = 1,
                    borderEnabled = true,
                    borderThickness = 1,
                    borderFlags = 240
                }
            },
            {
                id = "df",
                position = { 0, 0 },
                size = { 0, 0 },
                elementStyle = {
                    bgColor = { 0.235294, 0.235294, 0.235294, 1 },
                    borderColor = { 0.784314, 0.784314, 0.784314, 1 },
                    fillColor = { 0.392157, 0.784314, 0.392157, 1 },
                    markColor = { 1, 1, 1, 1 },
                    textColor = { 1, 1, 1, 1 },
                    borderWidth = 2,
                    rounding = 4,
                    padding = 4,
                    alpha = 1
                },
                type = "DragFloat",
                label = "DragFloat",
                script = "",
                max = "0",
                min = "0",
                speed = 1,
                name = "",
                value = "0",
                safeMode = true,
            },
            {
                id = "cb",
                position = { 0, 0 },
                size = { 0, 0 },
                elementStyle = {
                    bgColor = { 0.235294, 0.235294, 0.235294, 1 },
                    borderColor = { 0.784314, 0.784314, 0.784314, 1 },
                    fillColor = { 0.392157, 0.784314, 0.392157, 1 },
                    markColor = { 1, 1, 1, 1 },
                    textColor = { 1, 1, 1, 1 },
                    borderWidth = 2,
                    rounding = 4,
                    padding = 4,
                    alpha = 1
                },
                type = "ComboBox",
                label = "Combo Box",
                name = "",
                enabled = true,
                tooltip = "",
                selectedIndex = 0,
                optionsCount = 3,
                safeMode = true,
                style = {
                    bgColor = 4282137660,
                    textColor = 4294967295,
                    cornerRounding = 4,
                    paddingX = 4,
                    paddingY = 4,
                    alpha = 1
                },
                items = {
                    { label = "Option 1", script = "" },
                    { label = "Option 2", script = "" },
                    { label = "Option 3", script = "" },
                },
            },
            {
                id = "i",
                position = { 0, 0 },
                size = { 0, 0 },
                elementStyle = {
                    bgColor = { 0.235294, 0.235294, 0.235294, 1 },
                    borderColor = { 0.784314, 0.784314, 0.784314, 1 },
                    fillColor = { 0.392157, 0.784314, 0.392157, 1 },
                    markColor = { 1, 1, 1, 1 },
                    textColor = { 1, 1, 1, 1 },
                    borderWidth = 2,
                    rounding = 4,
                    padding = 4,
                    alpha = 1
                },
                type = "Image",
                label = "Image",
                name = "",
                useAlpha = true,
                alpha = 1,
                autoplay = false,
                loop = true,
                crossFade = true,
                switchInterval = 3,
                fadeDuration = 0.5,
                currentIndex = 0,
                safeMode = true,
                imagePaths = {
                    "a.png",
                    "b.png",
                }
            },
            {
                id = "t",
                position = { 0, 0 },
                size = { 0, 0 },
                elementStyle = {
                    bgColor = { 0.235294, 0.235294, 0.235294, 1 },
                    borderColor = { 0.784314, 0.784314, 0.784314, 1 },
                    fillColor = { 0.392157, 0.784314, 0.392157, 1 },
                    markColor = { 1, 1, 1, 1 },
                    textColor = { 1, 1, 1, 1 },
                    borderWidth = 2,
                    rounding = 4,
                    padding = 4,
                    alpha = 1
                },
                type = "TextArea",
                label = "Text Area",
                text = [[say "hi"]],
                script = "",
                name = "",
                safeMode = true,
                stateKey = "",
                style = {
                    bgColor = { 0.235294, 0.235294, 0.235294, 1 },
                    textColor = { 1, 1, 1, 1 },
                    borderColor = { 0.784314, 0.784314, 0.784314, 1 },
                    alpha = 1,
                    cornerRounding = 4,
                    padding = { 4, 4 }
                }
            },
            {
                id = "x",
                position = { 0, 0 },
                size = { 0, 0 },
                elementStyle = {
                    bgColor = { 0.235294, 0.235294, 0.235294, 1 },
                    borderColor = { 0.784314, 0.784314, 0.784314, 1 },
                    fillColor = { 0.392157, 0.784314, 0.392157, 1 },
                    markColor = { 1, 1, 1, 1 },
                    textColor = { 1, 1, 1, 1 },
                    borderWidth = 2,
                    rounding = 4,
                    padding = 4,
                    alpha = 1
                },
                type = "cross_section",
                safeMode = true
            },
            {
                id = "so",
                position = { 0, 0 },
                size = { 0, 0 },
                elementStyle = {
                    bgColor = { 0.235294, 0.235294, 0.235294, 1 },
                    borderColor = { 0.784314, 0.784314, 0.784314, 1 },
                    fillColor = { 0.392157, 0.784314, 0.392157, 1 },
                    markColor = { 1, 1, 1, 1 },
                    textColor = { 1, 1, 1, 1 },
                    borderWidth = 2,
                    rounding = 4,
                    padding = 4,
                    alpha = 1
                },
                type = "scene_objects",
                safeMode = true
            },
            {
                id = "p",
                position = { 0, 0 },
                size = { 0, 0 },
                elementStyle = {
                    bgColor = { 0.235294, 0.235294, 0.235294, 1 },
                    borderColor = { 0.784314, 0.784314, 0.784314, 1 },
                    fillColor = { 0.392157, 0.784314, 0.392157, 1 },
                    markColor = { 1, 1, 1, 1 },
                    textColor = { 1, 1, 1, 1 },
                    borderWidth = 2,
                    rounding = 4,
                    padding = 4,
                    alpha = 1
                },
                type = "ProgressBar",
                value = 0,
                safeMode = true,
                updateScript = ""
            }
)";

// Supplies the values that kPanelHead expects in their odd form. With six significant digits
// 1234567 becomes 1.23457e+06, which reads back as 1234570, while 0.25 is written exactly.
UIPanel& AddOddPanel() {
    UIPanel& panel = AddPanel("P");
    panel.position = ImVec2(1234567.0f, 0.25f);
    // Lua has no literal for NaN or infinity; a bare nan in the file would be read as an unset
    // global. The writer must put 0 in place of each, which is the "size = { 0, 0 }" in
    // kPanelHead.
    panel.size = ImVec2(std::nanf(""), INFINITY);
    return panel;
}

// Builds the canvas up in steps and compares the whole text at the first three: no panels, one
// panel without elements, and one panel with an element of every class. A second panel then shows
// the separators. Any change to the file format has to be made in these expected texts as well.
TEST_F(PanelFileTest, WritesTheExactText) {
    EXPECT_EQ(PanelFileText(panels), "panels = {\n}\n");
    AddOddPanel();
    // A panel without elements still gets an elements table, written as an opening and a closing
    // line with nothing between them.
    EXPECT_EQ(PanelFileText(panels), std::string(kPanelHead) + "        elements = {\n        }\n    }\n}\n");
    FillEveryClass(panels.back());
    EXPECT_EQ(PanelFileText(panels),
              std::string(kPanelHead) + "        elements = {\n" + kEveryClass + "        }\n    }\n}\n");

    AddPanel("Q");
    const std::string two = PanelFileText(panels);
    // The search text runs from the end of the first panel to the id of the second, so the comma
    // must stand directly between the two blocks. The check after it pins the other half of the
    // rule, that the last panel is closed without one.
    EXPECT_NE(two.find("\n    },\n    {\n        id = \"Q\",\n"), std::string::npos)
        << "a comma between panels";
    EXPECT_TRUE(two.ends_with("        elements = {\n        }\n    }\n}\n")) << "none after the last";
}

TEST_F(PanelFileTest, SaveWritesTheFileAndAddsStyleTexturesToTheListOnce) {
    // The list starts with the texture that FillEveryClass gives its button, so the first save has
    // nothing to add.
    root.Write("configs/ui_textures.lua", "return { \"ui/icon.png\", \"ui/logo.png\" }");
    FillEveryClass(AddOddPanel());
    SaveCanvasPanels(kPanelFilePath);
    // The saved file must be exactly what PanelFileText returns, which lets the other tests
    // compare texts in memory and trust that the same holds on disk.
    EXPECT_EQ(FileText(kPanelFilePath), PanelFileText(panels));
    // The list keeps even its one-line layout. A rewrite would have put each name on a line of its
    // own, so this also proves that the file was not written again.
    EXPECT_EQ(FileText(kUITextureListPath), "return { \"ui/icon.png\", \"ui/logo.png\" }")
        << "no new name: the list is left as it is";

    // Two buttons share one new name, and it must be added once. The result below keeps the old
    // names in their order, puts the new one last and has one name per line.
    Add<UIButton>(panels.back(), "b2").style.texture = "ui/new.png";
    Add<UIButton>(panels.back(), "b3").style.texture = "ui/new.png";
    SaveCanvasPanels(kPanelFilePath);
    EXPECT_EQ(FileText(kUITextureListPath),
              "return {\n    \"ui/icon.png\",\n    \"ui/logo.png\",\n    \"ui/new.png\",\n}\n");

    // Lua reports a border of 2^49 for this list: the save reads up to its first nil instead.
    root.Write("configs/ui_textures.lua",
               "local t = {} for i = 49, 0, -1 do t[2^i] = 'ui/' .. i end return t");
    // The list sets only the keys 1, 2, 4, 8 and so on. Key 1 holds "ui/0" and key 2 holds "ui/1",
    // but key 3 is nil, so reading stops there and "ui/2" at key 4 is never reached. A loop up to
    // the reported length would run about 2^49 times.
    SaveCanvasPanels(kPanelFilePath);
    const std::string list = FileText(kUITextureListPath);
    // After the two names that were read, the next entry is again a texture of the canvas. The
    // names saved earlier were lost when the test replaced the list, so the save has to add them
    // once more.
    EXPECT_TRUE(list.starts_with("return {\n    \"ui/0\",\n    \"ui/1\",\n    \"ui/")) << list;
    EXPECT_EQ(list.find("\"ui/2\""), std::string::npos) << list;
}

// Covers two failures: a panel file whose folder does not exist, and a texture list that is not
// valid Lua. Each must be reported on the error stream, and neither may leave damage behind on
// disk.
TEST_F(PanelFileTest, FailedWritesAreReportedAndKeepNoPartialFile) {
    AddPanel("P");
    const std::string path = root / "missing/ui_panel.lua";
    EXPECT_EQ(Capture([&] { SaveCanvasPanels(path); }).err, "Cannot open file for writing: " + path + "\n");
    // The save must not create the folder on its way to failing.
    EXPECT_FALSE(std::filesystem::exists(root.path() / "missing"));

    root.Write("configs/ui_textures.lua", "return {");
    // The new texture gives the save a reason to change the list, so it has to read the broken one
    // first.
    Add<UIButton>(panels.back(), "b").style.texture = "ui/new.png";
    EXPECT_NE(Capture([&] { SaveCanvasPanels(kPanelFilePath); }).err.find("Cannot read the UI texture list"),
              std::string::npos);
    // Writing a fresh list with only the new name would throw away whatever the broken file still
    // holds, so the save must leave it for someone to mend.
    EXPECT_EQ(FileText(kUITextureListPath), "return {") << "a list that cannot be read is kept";
}

// Every saved field away from its default, texts with quotes, backslashes, line ends and '%'.
void FillAwkwardCanvas() {
    // Each part of this text can break a careless writer. The quotes and the backslash need
    // escapes in a quoted Lua string, the line end cannot stand bare in one, and "%s" would be
    // taken as a conversion if the text were ever used as a format string.
    const std::string odd = "a \"q\" \\ back\nline 100% %s";
    UIPanel& panel = AddPanel("id " + odd);
    panel.name = "name " + odd;
    // The numbers in this canvas have at most six significant digits, 200.125 being the longest
    // here, so the writer's rounding does not change them. A value such as 1234567 would come back
    // different.
    panel.position = ImVec2(1.5f, -2.25f);
    panel.size = ImVec2(300, 200.125f);
    panel.minSize = ImVec2(10, 11);
    panel.maxSize = ImVec2(900, 901);
    panel.isStatic = panel.hasInitialPosition = true;
    panel.gridScale = 2.5f;
    panel.visible = false;
    // Each byte of the packed colour is written as a fraction of 255 and has to be found again on
    // load. 0x10 is 16, written as 0.0627451; times 255 that is so close to 16 that rounding gives
    // the byte back. The four bytes differ, so swapped channels would show.
    panel.bgColor = 0x80102030;
    panel.alpha = 0.75f;
    panel.rounding = 7;
    panel.padding = 9;
    panel.borderless = panel.noTitleBar = panel.noResize = panel.noMove = true;
    panel.noScrollbar = panel.noCollapse = panel.noBackground = panel.HorisontalScrollbar = true;

    auto& button = Add<UIButton>(panel, "b " + odd);
    button.position = ImVec2(3, 4);
    button.size = ImVec2(50, 20);
    button.label = "label " + odd;
    button.script = "script " + odd;
    button.tooltip = "tip " + odd;
    button.safeMode = false;
    button.name = "name " + odd;
    UIButtonStyle& style = button.style;
    style.bgColor = 0x11223344;
    style.hoverColor = 0x22334455;
    style.activeColor = 0x33445566;
    style.textColor = 0x44556677;
    // Unlike the other colours of the button style, this one is held as four floats and not as a
    // packed number, so it can take values that are not a multiple of 1/255.
    style.borderColor = ImVec4(0.1f, 0.2f, 0.3f, 0.4f);
    style.cornerRounding = 1.25f;
    style.hoverScale = 0.2f;
    style.animSpeed = 3;
    style.borderThickness = 2.5f;
    style.borderFlags = 0x30;
    style.padding = ImVec2(5, 7);
    style.useTexture = true;
    // No loaded texture has this name, so loading the file reports it as not found. The name
    // itself must still survive, or the next save would lose it.
    style.texture = "tex " + odd;

    auto& box = Add<UICheckbox>(panel, "c");
    box.label = "check " + odd;
    box.script = "s.lua";
    box.safeMode = false;
    box.name = "box";
    // The check box has no colours of its own: these fields are the ones of its UIElementStyle
    // base.
    box.bgColor = 0x01020304;
    box.rounding = 3;
    box.padding = 6;
    box.borderWidth = 1.5f;
    box.borderColor = 0x05060708;
    box.textColor = 0x090a0b0c;
    box.fillColor = 0x0d0e0f10;

    auto& label = Add<UILabel>(panel, "l");
    label.text = "text " + odd;
    label.script = "l.lua";
    label.name = "label";
    label.label = "lab";
    // The label's bgColor is a separate member from the one in its base style. The defaults show
    // the difference: kEveryClass has all zeros for it in style, but 0.235294 in elementStyle.
    label.bgColor = 0x10203040;
    label.textColor = 0x20304050;
    label.borderColor = 0x30405060;
    label.alpha = 0.5f;
    label.cornerRounding = 2;

    auto& drag3 = Add<UIDragFloat3>(panel, "d3");
    drag3.label = "xyz";
    drag3.script = "d.lua";
    drag3.name = "drag3";
    drag3.stateKey = "key " + odd;
    drag3.safeMode = false;
    *drag3.value = {1.5f, -2, 1e-3f};
    drag3.style.bgColor = 0x40506070;
    drag3.style.textColor = 0x50607080;
    drag3.style.borderColor = 0x60708090;
    drag3.style.alpha = 0.25f;
    drag3.style.cornerRounding = 5;

    auto& separator = Add<UISeparator>(panel, "s");
    separator.name = "sep";
    separator.color = 0x708090a0;
    separator.alpha = 0.3f;
    separator.thickness = 3;
    separator.padding = 4;
    separator.vertical = true;

    auto& sliderInt = Add<UISliderInt>(panel, "si");
    sliderInt.label = "int";
    sliderInt.script = "i.lua";
    // The value set below, 7, lies between these bounds, so the reader has no reason to change it.
    // The writer puts the slider's bounds and value in quotes, so they travel as text.
    sliderInt.min = -5;
    sliderInt.max = 50;
    *sliderInt.value = 7;
    sliderInt.name = "sliderInt";
    UISliderStyle& s = sliderInt.style;
    // Each colour differs from the other six, so a key that is written or read into the wrong
    // field changes the text of the second save.
    s.bgColor = 0x01010101;
    s.textColor = 0x02020202;
    s.borderColor = 0x03030303;
    s.grabColor = 0x04040404;
    s.grabActiveColor = 0x05050505;
    s.frameHoveredColor = 0x06060606;
    s.frameActiveColor = 0x07070707;
    s.cornerRounding = 1;
    s.grabRounding = 3;
    s.grabMinSize = 9;
    s.alpha = 0.9f;
    s.borderEnabled = false;
    s.borderThickness = 2;
    s.borderFlags = 0x90;

    auto& sliderFloat = Add<UISliderFloat>(panel, "sf");
    sliderFloat.label = "float";
    sliderFloat.min = -0.5f;
    sliderFloat.max = 2.5f;
    *sliderFloat.value = 0.125f;
    sliderFloat.name = "sliderFloat";
    sliderFloat.style.grabRounding = 4;

    auto& drag = Add<UIDragFloat>(panel, "df");
    drag.label = "drag";
    drag.script = "f.lua";
    drag.min = -3;
    drag.max = 3;
    drag.speed = 0.05f;
    drag.name = "drag1";

    auto& combo = Add<UIComboBox>(panel, "cb");
    combo.label = "combo";
    combo.name = "comboName";
    combo.enabled = false;
    combo.tooltip = "tip " + odd;
    *combo.selectedIndex = 1;
    // Two options replace the three defaults, so an option list that was added to the defaults on
    // load would show. The selected index of 1 is the last valid one for this list.
    combo.options = {{"first " + odd, "one.lua"}, {"second", ""}};
    // The combo box colours are written as whole numbers. This one is 4261412865, which is too
    // large for a signed 32-bit integer and would be damaged by rounding to six digits.
    combo.frameColor = 0xfe000001;
    combo.textColor = 0x00fe0002;
    combo.cornerRounding = 2;
    combo.padding = ImVec2(3, 5);
    combo.alpha = 0.6f;

    auto& image = Add<UIImage>(panel, "i");
    image.label = "";
    image.name = "img";
    image.useAlpha = false;
    image.alpha = 0.4f;
    image.autoplay = true;
    image.loop = false;
    image.switchInterval = 1.5f;
    image.fadeDuration = 0.25f;
    // With two image paths, 1 is the highest index that is still in range.
    image.currentIndex = 1;
    image.imagePaths = {"one " + odd, "two"};

    // The two texts call for two ways of writing. The first fits in a long bracket, [[...]], which
    // needs no escapes. The second contains "]]", which would close such a bracket early, so it
    // must be written as a quoted string with its quotes escaped.
    for (const char* text : {"quoted \"hi\" \\ 100%\nnext line", "no long form: a]]b \"q\""}) {
        // The id uses the number of elements already in the panel. Ten come before the loop, so
        // the two text areas are "t10" and "t11", and the first of them is elements[10] in the
        // round trip test.
        auto& area = Add<UIInputTextArea>(panel, "t" + std::to_string(panel.elements.size()));
        area.label = "area";
        *area.text = text;
        area.script = "t.lua";
        area.name = "areaName";
        area.safeMode = false;
        area.stateKey = "areaKey";
        area.frameColor = 0x0a0b0c0d;
        area.textColor = 0x0b0c0d0e;
        area.borderColor = 0x0c0d0e0f;
        area.alpha = 0.8f;
        area.cornerRounding = 6;
        area.padding = ImVec2(2, 3);
    }
    AddMade<UIElement>(panel, CreateCross2DWindow(), "x").safeMode = false;
    AddMade<UIElement>(panel, CreateSceneObjectsElement(), "so").safeMode = false;
    // A second panel with defaults makes the round trip cover the separator between panels, and
    // shows that nothing from the first one carries over to the next.
    AddPanel("second");
}

// Saves the awkward canvas, loads it and writes it again; the second text must equal the first.
// That covers each field the writer knows without naming it, but a field that is never written
// would go unnoticed here, so a new one also needs a check by value.
TEST_F(PanelFileTest, RoundTripKeepsEveryFieldAndText) {
    FillAwkwardCanvas();
    SaveCanvasPanels(kPanelFilePath);
    const std::string saved = FileText(kPanelFilePath);
    ASSERT_FALSE(saved.empty());
    // Inside the long bracket the quotes, the backslash and the line end stand as they are.
    EXPECT_NE(saved.find("text = [[quoted \"hi\" \\ 100%\nnext line]],"), std::string::npos);
    EXPECT_NE(saved.find("text = \"no long form: a]]b \\\"q\\\"\","), std::string::npos);

    // Without this a load that did nothing would leave the old panels in place and the comparison
    // below would pass.
    panels.clear();
    // The missing texture of the button must be the only thing reported. The name is printed
    // whole, with its line end and its "%s" intact.
    EXPECT_EQ(Capture([] { LoadCanvasPanels(kPanelFilePath); }).err,
              "Texture not found in loadedTextures: tex a \"q\" \\ back\nline 100% %s\n");
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_EQ(PanelFileText(panels), saved);
    // Two texts are also compared by value, since a writer and a reader that made matching
    // mistakes could still produce the same file twice.
    const auto& area = dynamic_cast<const UIInputTextArea&>(*panels[0].elements[10]);
    EXPECT_EQ(*area.text, "quoted \"hi\" \\ 100%\nnext line");
    EXPECT_EQ(dynamic_cast<const UIButton&>(*panels[0].elements[0]).tooltip,
              "tip a \"q\" \\ back\nline 100% %s");
}

TEST_F(PanelFileTest, MissingKeysTakeDefaultsAndUnknownTypesAreDropped) {
    const std::string file = root.Write("scripts/ui_panel.lua", R"(panels = {
        { elements = { { type = "button" }, { type = "checkbox", position = { 5 } },
                       { type = "SliderInt", value = 7, max = "9", min = "x" }, { type = "mystery" },
                       { id = "Element", type = "label" }, 42 } },
        { id = 5, name = 6 },
    })");
    // The selection is set to 0 so that the change to -1 after the load can be seen. The old
    // indices would otherwise point into panels that no longer exist.
    g_canvas.selectedPanel = g_canvas.selectedElement = 0;
    AddPanel("old");
    LoadCanvasPanels("scripts/ui_panel.lua");  // the start-up's bare name reads ../scripts on disk
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_EQ(g_canvas.selectedPanel, -1);
    EXPECT_EQ(g_canvas.selectedElement, -1);
    EXPECT_EQ(panels[0].id, "Panel");
    EXPECT_EQ(panels[0].name, "Unnamed");
    // The id 5 is a number and not text, so this panel takes the default id as well. "Panel" is
    // already used by the first one, so a suffix is added to keep them apart. The name 6 is turned
    // down in the same way.
    EXPECT_EQ(panels[1].id, "Panel##1");
    EXPECT_EQ(panels[1].name, "Unnamed");
    const auto& elements = panels[0].elements;
    // Of the six entries, the unknown type "mystery" and the bare number 42 are dropped, while the
    // four others stay in their order. One bad entry does not refuse the file.
    ASSERT_EQ(elements.size(), 4u);
    EXPECT_EQ(elements[0]->id, "Element");
    EXPECT_EQ(dynamic_cast<const UIButton&>(*elements[0]).label, "Button");
    EXPECT_EQ(elements[1]->id, "Element##1");
    EXPECT_EQ(dynamic_cast<const UICheckbox&>(*elements[1]).label, "Check");
    EXPECT_EQ(elements[1]->position.x, 5);
    // The position has only one number, { 5 }, and the missing second one becomes 0.
    EXPECT_EQ(elements[1]->position.y, 0);
    const auto& slider = dynamic_cast<const UISliderInt&>(*elements[2]);
    EXPECT_EQ(slider.label, "Int");
    // A slider takes its numbers either way: value is the number 7 and max is the text "9". The
    // text "x" is no number, so min falls back to its default of 0.
    EXPECT_EQ(*slider.value, 7);
    EXPECT_EQ(slider.max, 9);
    EXPECT_EQ(slider.min, 0);
    // An id that the file states is kept as written, even though the first element was given the
    // same one by default.
    EXPECT_EQ(elements[3]->id, "Element");
    EXPECT_EQ(dynamic_cast<const UILabel&>(*elements[3]).text, "Label");
}

// What "Save" wrote on disk wins over the packed copy, which serves when there is none.
TEST_F(PanelFileTest, TheSavedDiskCopyComesBeforeTheArchivesAndNothingReachesTheEditorState) {
    // There is no copy on disk yet, so the load must fall back to the packed one.
    Archive({{"ui_panel.lua", "panels = { { name = \"archive\" } }"}});
    LoadCanvasPanels("scripts/ui_panel.lua");
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0].name, "archive");
    // The same call now has both copies to choose from. Without this order an edit saved by the
    // user would be hidden by the packed file at the next start.
    root.Write("scripts/ui_panel.lua", "panels = { { name = \"disk\" } }");
    LoadCanvasPanels("scripts/ui_panel.lua");
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0].name, "disk");
    // The file assigns a global called panels, but it must not be visible in the editor's own Lua
    // state, where it could overwrite something that scripts use.
    EXPECT_EQ(orvlua::GlobalType(g_LuaState, "panels"), orvlua::Type::Nil);
}

TEST_F(PanelFileTest, ButtonsFindTheirTexturesByNameThenByStem) {
    // The map gives the handle for each full name. The distinct handles let the checks below see
    // which entry a button was matched with, not only that one was found.
    SRV_TEXTURE::loadedTextures = {{"ui/logo.png", Handle(1)}, {"icons/save.png", Handle(2)}};
    SRV_TEXTURE::availableTextures = {"ui/logo.png", "icons/save.png"};
    root.Write("scripts/ui_panel.lua", R"(panels = { { elements = {
        { type = "button", style = { texture = "ui/logo.png" } },
        { type = "button", style = { texture = "save" } },
        { type = "button", style = { texture = "gone" } },
    } } })");
    // Only the third button is reported. "save" is no full name, but it is the stem of
    // "icons/save.png", so it is found on the second try without a message.
    EXPECT_EQ(Capture([] { LoadCanvasPanels(kPanelFilePath); }).err,
              "Texture not found in loadedTextures: gone\n");
    ASSERT_EQ(panels.size(), 1u);
    // A match by stem also replaces the short name with the full one, so "save" becomes
    // "icons/save.png". A name that is not found is kept with a null handle, which lets a later
    // save write it unchanged.
    const struct {
        std::string name;
        void* handle;
    } expected[] = {{"ui/logo.png", Handle(1)}, {"icons/save.png", Handle(2)}, {"gone", nullptr}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const UIButtonStyle& style = dynamic_cast<const UIButton&>(*panels[0].elements[i]).style;
        EXPECT_EQ(style.texture, expected[i].name);
        EXPECT_EQ(style.textureHandle, expected[i].handle);
    }
}

// The script field of a button is the name of a global Lua function. Loading turns it into an
// onClick action, and the function is looked up when the button is pressed.
TEST_F(PanelFileTest, LoadedButtonsCallTheGlobalFunctionOfTheirScript) {
    root.Write("scripts/ui_panel.lua",
               "panels = { { elements = { { type = \"button\", script = \"PanelFileTestPress\" } } } }");
    LoadCanvasPanels(kPanelFilePath);
    ASSERT_EQ(panels.size(), 1u);
    auto& button = dynamic_cast<UIButton&>(*panels[0].elements[0]);
    ASSERT_TRUE(button.onClick);
    button.script = "changed later";  // the action keeps the name it was loaded with
    // The function is defined only after the file was loaded, so a load must not require it to
    // exist.
    ASSERT_TRUE(
        orvlua::RunChunk(g_LuaState, "presses = 0 function PanelFileTestPress() presses = presses + 1 end")
            .Ok());
    button.onClick();
    EXPECT_EQ(orvlua::GetGlobal<int>(g_LuaState, "presses"), 1);
    // Replacing the global takes effect for the button that is already loaded, because the action
    // holds the name and not the function. The "=" in the chunk name makes Lua use the rest as it
    // stands, hence "press:1:" in the message below.
    ASSERT_TRUE(
        orvlua::RunChunk(g_LuaState, "function PanelFileTestPress() local t; return t.x end", "=press").Ok());
    LOG.ClearLogs();
    // An error in the script must end up in the log and not escape from onClick, since a press
    // happens while the canvas is running.
    button.onClick();
    EXPECT_EQ(orv::test::LastLoggedError(), "[Lua] Script error: press:1: attempt to index a nil value (local 't')");
    // Both globals are removed from the editor's state again, so they cannot be found by other
    // code that uses it.
    orvlua::ClearGlobal(g_LuaState, "PanelFileTestPress");
    orvlua::ClearGlobal(g_LuaState, "presses");
}

TEST_F(PanelFileTest, RefusedFilesLeaveTheCanvasAsItWas) {
    // Each case stops the load at a different point: parsing, running, the shape of the result, a
    // value or a limit. The counts are one past their limits, 100001 entries against 100000 and
    // 257 panels against 256. A bad DragFloat3 text refuses the whole file, whereas a bad slider
    // bound only falls back to its default.
    const struct {
        const char* what;
        const char* file;  // null: no file
        std::string message;
    } cases[] = {
        {"panels a number", "panels = 5", "[Lua] 'panels' table not found!\n"},
        {"syntax error", "panels = {",
         "Lua load error: ../scripts/bad.lua:1: unexpected symbol near <eof>\n"},
        {"bad DragFloat3 value",
         "panels = { { elements = { { type = 'DragFloat3', value = '1, two, 3' } } } }",
         "Lua load error: ../scripts/bad.lua: not three numbers \"x, y, z\": \"1, two, 3\"\n"},
        {"only the base library", "panels = {} os.remove('x')",
         "Lua load error: ../scripts/bad.lua:1: attempt to index a nil value (global 'os')\n"},
        {"endless chunk", "panels = {} while true do end",
         "Lua load error: ../scripts/bad.lua exceeded its instruction budget\n"},
        {"too many entries", "panels = {} for i = 1, 100001 do panels[i] = 0 end",
         "Lua load error: ../scripts/bad.lua: more than 100000 list entries\n"},
        {"too many panels", "panels = {} for i = 1, 257 do panels[i] = {} end",
         "Lua load error: ../scripts/bad.lua: more than 256 panels (setting canvas_max_panels)\n"},
        {"no file", nullptr, "Lua load error: cannot open ../scripts/bad.lua\n"},
    };
    Add<UILabel>(AddPanel("kept"), "l").text = "still here";
    // The text of the canvas stands in for a comparison field by field, so it must be taken before
    // the first refused load.
    const std::string before = PanelFileText(panels);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The file of the previous case is removed first; otherwise the last case, which writes
        // none, would load that one instead of finding nothing.
        std::filesystem::remove(root.path() / "scripts/bad.lua");
        if (c.file) root.Write("scripts/bad.lua", c.file);
        // A successful load sets both indices to -1, so finding them still at 0 afterwards shows
        // that a refused file did not get as far as changing the selection.
        g_canvas.selectedPanel = g_canvas.selectedElement = 0;
        EXPECT_EQ(Capture([] { LoadCanvasPanels("../scripts/bad.lua"); }).err, c.message);
        EXPECT_EQ(PanelFileText(panels), before);
        EXPECT_EQ(g_canvas.selectedPanel, 0);
        EXPECT_EQ(g_canvas.selectedElement, 0);
    }
}

// The file's tables are read raw: a metamethod that would raise or hand out entries without
// end never runs, and the panels are what the table itself holds.
TEST_F(PanelFileTest, MetamethodsOfTheFileNeverRun) {
    // This panel has to be gone at the end. It separates a load that succeeded with no panels from
    // one that was refused, which would have kept it.
    AddPanel("replaced");
    // An ordinary index into this table would raise "boom", and an ordinary length would report
    // 2^40 entries. Raw access sees neither metamethod and finds an empty table.
    root.Write("scripts/meta.lua",
               "panels = setmetatable({}, { __index = function() error('boom', 0) end,\n"
               "  __len = function() return 2^40 end })");
    EXPECT_EQ(Capture([] { LoadCanvasPanels("../scripts/meta.lua"); }).err, "");
    EXPECT_TRUE(panels.empty());
}

// What the UI Editor sets survives Save then Load, compared field by field: the keys the
// file gained (slider state keys, the progress bar, every element's base style block,
// safe modes, the check box's value, the 1-float drag's value, paddings, the button's alpha
// and border switch, the slideshow's transition) and the designed visibility.
TEST_F(PanelFileTest, EveryFieldTheEditorSetsSurvivesSaveThenLoad) {
    UIPanel& panel = AddPanel("P");
    // Only the designed visibility is changed. The checks after the load expect visible to be
    // false as well, because loading sets both from the one key in the file.
    panel.designVisible = false;
    // The nine values all differ, so two swapped fields would show. The floats can be written
    // exactly in a few digits, which is why the checks below can compare them with EXPECT_EQ.
    const UIElementStyle look{0x11223344, 0x22334455, 0x33445566, 0x44556677, 0x55667788, 3.5f, 7, 9, 0.5f};
    // Assigning through a UIElementStyle reference replaces only the base style and leaves the
    // fields of the derived class alone. The lambda returns a plain UIElement, so callers cast
    // back to the class they have just added.
    const auto base = [&](UIElement& e) -> UIElement& {
        static_cast<UIElementStyle&>(e) = look;
        e.safeMode = false;
        return e;
    };
    auto& si = static_cast<UISliderInt&>(base(Add<UISliderInt>(panel, "si")));
    si.stateKey = "intKey";
    si.style.padding = ImVec2(3, 5);
    auto& sf = static_cast<UISliderFloat&>(base(Add<UISliderFloat>(panel, "sf")));
    sf.stateKey = "floatKey";
    auto& bar = static_cast<UIProgressBar&>(base(Add<UIProgressBar>(panel, "p")));
    *bar.value = 0.25f;
    bar.updateScript = "progress";
    *static_cast<UICheckbox&>(base(Add<UICheckbox>(panel, "c"))).checked = true;
    *static_cast<UIDragFloat&>(base(Add<UIDragFloat>(panel, "df"))).value = 2.5f;
    // This padding is the label's own pair of numbers, which hides the single float of the same
    // name in the base style. The file keeps both: 6 and 7 in the label's style block, and 9 in
    // elementStyle.
    static_cast<UILabel&>(base(Add<UILabel>(panel, "l"))).padding = ImVec2(6, 7);
    static_cast<UIDragFloat3&>(base(Add<UIDragFloat3>(panel, "d3"))).style.padding = ImVec2(8, 9);
    auto& button = static_cast<UIButton&>(base(Add<UIButton>(panel, "b")));
    button.style.alpha = 0.75f;
    button.style.borderEnabled = false;
    static_cast<UIImage&>(base(Add<UIImage>(panel, "i"))).crossFade = false;
    base(Add<UIComboBox>(panel, "cb"));
    base(Add<UIInputTextArea>(panel, "t"));
    ASSERT_TRUE(SaveCanvasPanels(kPanelFilePath));
    panels.clear();
    ASSERT_TRUE(LoadCanvasPanels(kPanelFilePath));

    ASSERT_EQ(panels.size(), 1u);
    EXPECT_FALSE(panels[0].designVisible);
    EXPECT_FALSE(panels[0].visible);
    const auto& elements = panels[0].elements;
    // The elements come back in the order they were added, and the casts below depend on it: index
    // 0 is the integer slider, 2 the progress bar and 7 the button. An element inserted above
    // shifts those after it.
    ASSERT_EQ(elements.size(), 11u) << "the progress bar is kept";
    for (const auto& e : elements) {
        SCOPED_TRACE(e->id);
        // Reading through the base type matters here, because on a label e.padding and e.bgColor
        // would otherwise mean members of the derived class.
        const UIElementStyle& got = *e;
        EXPECT_EQ(got.bgColor, look.bgColor);
        EXPECT_EQ(got.borderColor, look.borderColor);
        EXPECT_EQ(got.fillColor, look.fillColor);
        EXPECT_EQ(got.markColor, look.markColor);
        EXPECT_EQ(got.textColor, look.textColor);
        EXPECT_EQ(got.borderWidth, look.borderWidth);
        EXPECT_EQ(got.rounding, look.rounding);
        EXPECT_EQ(got.padding, look.padding);
        EXPECT_EQ(got.alpha, look.alpha);
        EXPECT_FALSE(e->safeMode);
    }
    const auto& siBack = dynamic_cast<const UISliderInt&>(*elements[0]);
    EXPECT_EQ(siBack.stateKey, "intKey");
    EXPECT_EQ(siBack.style.padding.x, 3.0f);
    EXPECT_EQ(siBack.style.padding.y, 5.0f);
    EXPECT_EQ(dynamic_cast<const UISliderFloat&>(*elements[1]).stateKey, "floatKey");
    const auto& barBack = dynamic_cast<const UIProgressBar&>(*elements[2]);
    EXPECT_EQ(*barBack.value, 0.25f);
    EXPECT_EQ(barBack.updateScript, "progress");
    EXPECT_TRUE(*dynamic_cast<const UICheckbox&>(*elements[3]).checked);
    EXPECT_EQ(*dynamic_cast<const UIDragFloat&>(*elements[4]).value, 2.5f);
    EXPECT_EQ(dynamic_cast<const UILabel&>(*elements[5]).padding.y, 7.0f);
    EXPECT_EQ(dynamic_cast<const UIDragFloat3&>(*elements[6]).style.padding.y, 9.0f);
    const auto& buttonBack = dynamic_cast<const UIButton&>(*elements[7]);
    EXPECT_EQ(buttonBack.style.alpha, 0.75f);
    EXPECT_FALSE(buttonBack.style.borderEnabled);
    EXPECT_FALSE(dynamic_cast<const UIImage&>(*elements[8]).crossFade);
}

// A script that shows a panel at run time changes what is drawn, not what Save writes.
TEST_F(PanelFileTest, SaveWritesTheDesignedVisibilityNotTheRuns) {
    UIPanel& settings = AddPanel("Settings");
    // Both flags start as false, the state of a panel designed to be hidden. From here on only
    // visible changes, as it does during a run.
    settings.visible = settings.designVisible = false;
    settings.visible = true;  // as SetPanelVisibleByName does for a start-panel button
    ASSERT_TRUE(SaveCanvasPanels(kPanelFilePath));
    // The panel has no elements, and its text holds the key visible once, so this match can only
    // be the panel's own flag.
    EXPECT_NE(FileText(kPanelFilePath).find("visible = false"), std::string::npos);
    // The canvas is not cleared first: the panel in memory is still visible, and the load has to
    // replace it with the hidden one from the file.
    ASSERT_TRUE(LoadCanvasPanels(kPanelFilePath));
    EXPECT_FALSE(panels[0].visible) << "the start screen is the design's";
}

}  // namespace
