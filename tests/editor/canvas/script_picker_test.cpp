// The script picker lists the ".lua" names under "../scripts" once per process (this
// program scans a tree of its own), in byte order of their paths with duplicates, and
// "Paste" takes a copied reference only when its file name is listed.
#include <gtest/gtest.h>

#include "canvas_fixture.h"
#include "orvEditor/ui_element.h"
#include "scratch_folder.h"

namespace {

using orv::test::CanvasTest;

class ScriptPickerTest : public CanvasTest {
protected:
    ScriptPickerTest() {
        for (const char* file : {"scripts/ui/run.lua", "scripts/B/run.lua", "scripts/a.lua",
                                 "scripts/notes.txt", "scripts/ui/deep/menu.lua"})
            root.Write(file, "-- script");
    }
    static std::filesystem::path Bin(const orv::test::ScratchFolder& folder) {
        std::filesystem::create_directories(folder.path() / "bin");
        return folder.path() / "bin";
    }

    // One frame with the picker at (50, 50); remembers the Paste button's centre.
    bool PickerFrame() {
        bool changed = false;
        Frame([&] {
            g_UIContext->SetCursorScreenPos(ImVec2(50, 50));
            changed = ScriptPicker(*g_UIContext, "Script", script);
            paste = ImVec2((ImGui::GetItemRectMin().x + ImGui::GetItemRectMax().x) / 2,
                           (ImGui::GetItemRectMin().y + ImGui::GetItemRectMax().y) / 2);
        });
        return changed;
    }
    // Clicks Paste; true when a frame reported a change.
    bool ClickPaste() {
        bool changed = false;
        input.mousePos = paste;
        for (bool down : {false, true, false}) {
            input.mouseDown[0] = down;
            changed |= PickerFrame();
        }
        return changed;
    }

    orv::test::ScratchFolder root;
    orv::test::ScopedWorkingDirectory cwd{Bin(root)};
    std::string script = "a.lua";
    ImVec2 paste;
};

TEST_F(ScriptPickerTest, ListsOnceInPathOrderAndPastesOnlyListedNames) {
    EXPECT_EQ(ListedScripts(), (std::vector<std::string>{"run.lua", "a.lua", "menu.lua", "run.lua"}))
        << "../scripts/B/run.lua, a.lua, ui/deep/menu.lua, ui/run.lua in byte order";
    root.Write("scripts/late.lua", "-- added after the first use");
    EXPECT_EQ(ListedScripts().size(), 4u) << "the list is not refreshed";

    EXPECT_FALSE(PickerFrame());
    g_CopiedScriptReference = "sub\\dir/menu.lua";
    EXPECT_TRUE(ClickPaste());
    EXPECT_EQ(script, "menu.lua");
    for (const char* reference : {"other/unknown.lua", "late.lua", ""}) {
        g_CopiedScriptReference = reference;
        EXPECT_FALSE(ClickPaste()) << reference;
        EXPECT_EQ(script, "menu.lua");
    }
}

}  // namespace
