// Hostile panel files: each reads (or is refused with a message naming its limit) and what
// it reads draws for three frames in run mode and three in edit mode without a crash or an
// assertion; every value it clamps is logged with the file, the element and the field.
#include <gtest/gtest.h>

#include <string>

#include "canvas_fixture.h"
#include "orvCore/logger.h"
#include "orvEditor/panel_file.h"
#include "orvEditor/ui_image.h"
#include "orvEditor/value_elements.h"

namespace {

using orv::test::CanvasTest;

// The fixture adds a draw loop and a log search to CanvasTest. A test clears the log, loads Lua
// text with LoadCanvasPanelsFromText, asks Logged for the messages it expects, and calls
// DrawSixFrames on the panels that the load left in the global canvas.
class HostilePanelFileTest : public CanvasTest {
protected:
    // Three frames in each mode, with the first panel and element selected and the grid on.
    void DrawSixFrames() {
        // Index 0 needs a loaded panel, so a load must succeed before this runs. In the case with
        // no elements the selected element index points past the end of an empty list, and that
        // has to draw too.
        g_canvas.selectedPanel = g_canvas.selectedElement = 0;
        GetRegisteredVar<bool>("ui_show_greed_canvas") = true;
        // Run mode comes first and the mode is set at the start of each pass. EditorMode() is
        // still true when the function returns, so the next load in a loop of cases happens in
        // edit mode.
        for (bool editMode : {false, true}) {
            EditorMode() = editMode;
            input.mousePos = ImVec2(40, 40);
            for (int i = 0; i < 3; ++i)
                EXPECT_TRUE(Frame()) << "frame " << i << (editMode ? " in edit mode" : "");
        }
        GetRegisteredVar<bool>("ui_show_greed_canvas") = false;
    }
    // A plain substring search over the entries held now. Without LOG.ClearLogs() before each
    // load, a message from an earlier case could satisfy it.
    static bool Logged(const std::string& text) {
        for (const auto& entry : LOG.GetLogs())
            if (entry.message.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(HostilePanelFileTest, EveryFileReadsOrIsRefusedAndDrawsWithoutACrash) {
    // In Lua 0/0 gives a NaN, so these fields hold real non-finite numbers, while a bound such as
    // "3e38" arrives as text. The logged text is only the start of the message after the file
    // name.
    const struct Case {
        const char* what;
        const char* elements;  // inside panels = { { name = "P", elements = { ... } } }
        const char* logged;    // the field named in the log, null for none
    } cases[] = {
        {"panel rounding 1e30", "", nullptr},
        {"label size NaN by 1e30", R"({ type = "label", id = "l", size = { 0/0, 1e30 } })",
         "element \"l\": size"},
        {"slider int bounds past Dear ImGui's half range",
         R"({ type = "SliderInt", id = "si", min = "-2000000000", max = 2147483647, size = { 100, 20 } })",
         "element \"si\": min"},
        {"slider float max 3e38", R"({ type = "SliderFloat", id = "sf", max = "3e38", size = { 100, 20 } })",
         "element \"sf\": max"},
        {"min above max", R"({ type = "SliderInt", id = "si", min = "50", max = "10", size = { 100, 20 } })",
         "element \"si\": max"},
        {"legacy corner flags",
         R"({ type = "button", id = "b", size = { 50, 20 }, style = { borderFlags = 17 } })",
         "element \"b\": style.borderFlags"},
        {"button rounding and scales", R"({ type = "button", id = "b", size = { 50, 20 },
             style = { cornerRounding = 1e30, hoverScale = 1e30, animSpeed = 1e30, padding = { 0/0, -1 } } })",
         "element \"b\": style.cornerRounding"},
        {"image index at the int limit",
         R"({ type = "Image", id = "i", autoplay = true, loop = true, switchInterval = 0, currentIndex = 2147483647,
              imagePaths = { "a", "b", "c" } })",
         "element \"i\": currentIndex"},
        {"progress not a number", R"({ type = "ProgressBar", id = "p", value = 0/0, size = { 100, 20 } })",
         "element \"p\": value"},
        {"base style not a number", R"({ type = "checkbox", id = "c", size = { 100, 20 },
             elementStyle = { rounding = 0/0, borderWidth = 1e30, alpha = -5 } })",
         "element \"c\": elementStyle.rounding"},
        {"text area padding",
         R"({ type = "TextArea", id = "t", size = { 100, 40 }, style = { padding = { 1e30, 0/0 } } })",
         "element \"t\": style.padding"},
        {"drag values", R"({ type = "DragFloat3", id = "d", value = "1e39, -1e39, 0", size = { 100, 20 } },
             { type = "DragFloat", id = "df", speed = 0/0, min = "-inf", max = "3e38" })",
         "element \"df\": speed"},
        {"separator thickness",
         R"({ type = "Separator", id = "s", style = { thickness = 1e30, padding = 0/0 } })",
         "element \"s\": style.thickness"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LOG.ClearLogs();
        // The panel around the elements is hostile in every case. It has a name but no id, so the
        // log calls it by the default id "Panel" and not "P".
        const std::string file =
            std::string("panels = { { name = \"P\", position = { 1e30, 0/0 }, size = { 0/0, 1e30 },") +
            " gridScale = 1e-30, style = { rounding = 1e30, alpha = 0/0, padding = 1e30 }," +
            " elements = { " + c.elements + " } } }";
        // A failed load ends the whole test here, not just this case, because the drawing below
        // needs panel 0. The leading @ marks a file name in a Lua chunk name and does not appear
        // in messages.
        ASSERT_TRUE(LoadCanvasPanelsFromText(file, "@hostile.lua"));
        // This is the check for the first case, whose own logged field is null.
        EXPECT_TRUE(Logged("[PanelFile] hostile.lua: panel \"Panel\": style.rounding"));
        if (c.logged) {
            EXPECT_TRUE(Logged("[PanelFile] hostile.lua: " + std::string(c.logged))) << c.logged;
        }
        DrawSixFrames();
    }
}

TEST_F(HostilePanelFileTest, CountsPastTheirSettingsAreCutOrRefuseTheFile) {
    LOG.ClearLogs();
    // Both lists hold 1500 entries and each must come out with 1000, so an overlong list is cut
    // and the file still loads. Panels and elements past their limits refuse the file instead, as
    // the table further down shows.
    ASSERT_TRUE(LoadCanvasPanelsFromText(
        R"(local items, paths = {}, {}
           for i = 1, 1500 do items[i] = { label = "o" .. i }; paths[i] = "p" .. i end
           panels = { { elements = { { type = "ComboBox", id = "c", items = items },
                                      { type = "Image", id = "i", imagePaths = paths } } } })",
        "@counts.lua"));
    EXPECT_EQ(dynamic_cast<UIComboBox&>(*panels[0].elements[0]).options.size(), 1000u);
    EXPECT_EQ(dynamic_cast<UIImage&>(*panels[0].elements[1]).imagePaths.size(), 1000u);
    EXPECT_TRUE(Logged("counts.lua: element \"c\": items cut to 1000 (setting element_max_items)"));
    DrawSixFrames();

    const struct {
        const char* file;
        const char* message;
    } refused[] = {
        {"panels = {} for i = 1, 30000 do panels[i] = {} end",
         "more than 256 panels (setting canvas_max_panels)"},
        {"local e = {} for i = 1, 5000 do e[i] = { type = 'label' } end panels = { { elements = e } }",
         "more than 4096 elements (setting canvas_max_elements)"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.message);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(LoadCanvasPanelsFromText(r.file, "@flood.lua"));
        // The comparison is exact, so a refused load must print this one line and nothing more.
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  std::string("Lua load error: flood.lua: ") + r.message + "\n");
        // The one panel is the one from the counts.lua load above, which shows that neither
        // refused file replaced or emptied the canvas.
        EXPECT_EQ(panels.size(), 1u) << "the canvas as it was";
    }
}

}  // namespace
