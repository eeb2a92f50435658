// The host's editor driver headless, in process: the display it hands the editor, a start-up
// that throws, a frame that throws followed by a normal one, and the sample's start panel
// answering a click.
#include "editor_host.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "orvCore/variable_registry.h"
#include "orvEditor/canvas_ui.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/editor_variables.h"
#include "orvRender/default_ui_context.h"
#include "orvRender/render_globals.h"
#include "scratch_folder.h"

namespace {

DefaultUIContext& Context() {
    return *static_cast<DefaultUIContext*>(g_UIContext);
}

// Registers name with storage of the wrong type for the life of the object, then puts the
// editor's own storage back.
class WrongTypeVariable {
public:
    WrongTypeVariable(const std::string& name, VarType original)
        : name(name), original(original), storage(GetRegisteredStorage(name, original)) {
        RegisterVariable(name, &wrong, VarType::Int);
    }
    ~WrongTypeVariable() { RegisterVariable(name, storage, original); }

private:
    std::string name;
    VarType original;
    void* storage;
    int wrong = 0;
};

class EditorHostTest : public ::testing::Test {
protected:
    void SetUp() override { Context().SetDisplaySize(ImVec2(1000, 500)); }
    void TearDown() override { Context().SetDisplaySize(ImVec2(1280, 720)); }

    orv::test::ScratchFolder scratch;
    const std::string bin = (std::filesystem::create_directories(scratch.path() / "bin"), scratch / "bin");
    orv::test::ScopedWorkingDirectory inBin{bin};
};

TEST_F(EditorHostTest, FramesFollowTheDisplayAndRecoverFromAThrowingFrame) {
    EditorHost host(Context());
    ASSERT_TRUE(host.Start());
    EXPECT_TRUE(host.Frame());
    EXPECT_EQ(SCR_WIDTH, 1000);
    EXPECT_EQ(SCR_HEIGHT, 500);
    EXPECT_FLOAT_EQ(camera.aspect, 2.0f);
    {
        const WrongTypeVariable broken("isDrawPreview", VarType::Bool);  // read mid-frame
        EXPECT_FALSE(host.Frame());
        EXPECT_FALSE(Context().InFrame());
    }
    EXPECT_TRUE(host.Frame());
    SCR_WIDTH = 1280;
    SCR_HEIGHT = 720;
}

TEST_F(EditorHostTest, StartUpThatThrowsReportsFailure) {
    EditorHost host(Context());
    const WrongTypeVariable broken("local_version", VarType::String);  // written by the update check
    EXPECT_FALSE(host.Start());
}

// Start-up reads the sample's panel file; a click on the start panel's button runs its graph
// script, which shows the hidden "Settings" panel, and the next frames draw it.
TEST_F(EditorHostTest, SampleStartPanelButtonShowsTheSettingsPanel) {
    const std::filesystem::path sample =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "sample";
    for (const char* folder : {"scripts", "configs"})
        std::filesystem::copy(sample / folder, scratch.path() / folder,
                              std::filesystem::copy_options::recursive);
    Context().SetDisplaySize(ImVec2(1280, 720));
    EditorHost host(Context());
    ASSERT_TRUE(host.Start());
    const UIPanel* menu = FindPanelByName("MainMenu");
    const UIPanel* settings = FindPanelByName("Settings");
    ASSERT_TRUE(menu && settings) << "the sample's panel file was not read";
    EXPECT_TRUE(menu->visible);
    EXPECT_FALSE(settings->visible);

    orvrender::HeadlessInput input;
    input.mousePos = ImVec2(130, 86);  // the "Settings" button of the start panel
    for (bool down : {false, true, false}) {
        input.mouseDown[0] = down;
        Context().SetFrameInput(input);
        ASSERT_TRUE(host.Frame());
    }
    EXPECT_TRUE(FindPanelByName("Settings")->visible);
    EXPECT_TRUE(host.Frame());
    EXPECT_TRUE(FindPanelByName("Settings")->visible);
}

}  // namespace
