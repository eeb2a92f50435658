// The host's editor driver headless, in process: the display it hands the editor, a start-up
// that throws, a frame that throws followed by a normal one, the sample's start panel
// answering a click, and the UI textures loaded before the panels that show them.
#include "editor_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "orvCore/variable_registry.h"
#include "orvCore/virtual_file_system.h"
#include "orvEditor/canvas_ui.h"
#include "orvEditor/content_browser.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/editor_variables.h"
#include "orvEditor/node_editor.h"
#include "orvEditor/ui_button.h"
#include "orvEditor/ui_editor.h"
#include "orvRender/default_ui_context.h"
#include "orvRender/render_globals.h"
#include "orvResources/resources_globals.h"
#include "orvResources/texture_bridge.h"
#include "scratch_folder.h"
#include "tests/editor/shell/shell_frames.h"
#include "tools/archive_writer.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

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

    // The sample's scripts and configurations in the scratch tree, on a 1280 x 720 display.
    void UseTheSampleTree() {
        const std::filesystem::path sample =
            std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "sample";
        for (const char* folder : {"scripts", "configs"})
            std::filesystem::copy(sample / folder, scratch.path() / folder,
                                  std::filesystem::copy_options::recursive);
        Context().SetDisplaySize(ImVec2(1280, 720));
    }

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
    UseTheSampleTree();
    EditorHost host(Context());
    ASSERT_TRUE(host.Start());
    const UIPanel* menu = FindPanelByName("MainMenu");
    UIPanel* settings = FindPanelByName("Settings");
    ASSERT_TRUE(menu && settings) << "the sample's panel file was not read";
    ASSERT_EQ(menu->elements.size(), 2u);
    EXPECT_TRUE(menu->visible);
    EXPECT_FALSE(settings->visible);

    // The button's rectangle as the first frame placed it: the panel's window plus the
    // element's place and size at the canvas scale.
    orvrender::HeadlessInput input;
    Context().SetFrameInput(input);
    ASSERT_TRUE(host.Frame());
    EXPECT_EQ(settings->screenSize.x, 0.0f) << "the hidden panel was drawn";
    const UIElement& button = *menu->elements[1];
    input.mousePos = ImVec2(menu->screenPos.x + (button.position.x + button.size.x / 2) * canvasScale.x,
                            menu->screenPos.y + (button.position.y + button.size.y / 2) * canvasScale.y);
    for (bool down : {false, true, false}) {
        input.mouseDown[0] = down;
        Context().SetFrameInput(input);
        ASSERT_TRUE(host.Frame());
    }
    EXPECT_TRUE(settings->visible);
    ASSERT_TRUE(host.Frame());
    EXPECT_TRUE(settings->visible);
    EXPECT_GT(settings->screenSize.x, 0.0f) << "the Settings window was not drawn";
}

// One host frame with input; the glyphs it drew.
shelltest::DrawnGlyphs HostFrame(EditorHost& host, orvrender::HeadlessInput& input) {
    Context().SetFrameInput(input);
    EXPECT_TRUE(host.Frame());
    return shelltest::Drawn();
}

// A click (or with twice, a double click) at p, one frame per mouse edge.
shelltest::DrawnGlyphs HostClick(EditorHost& host, orvrender::HeadlessInput& input, ImVec2 p, int button = 0,
                                 bool twice = false) {
    input.mousePos = p;
    HostFrame(host, input);
    for (int i = 0; i < (twice ? 2 : 1); ++i) {
        input.mouseDown[button] = true;
        HostFrame(host, input);
        input.mouseDown[button] = false;
        HostFrame(host, input);
    }
    return HostFrame(host, input);
}

// On the real start-up: a graph built in the Node Editor, named and saved, then, after a
// restart, double-clicked in the content browser, comes back node for node.
TEST_F(EditorHostTest, GraphSavedUnderItsNameReopensFromTheContentBrowser) {
    UseTheSampleTree();
    orvrender::HeadlessInput input;
    std::string saved;
    {
        EditorHost host(Context());
        ASSERT_TRUE(host.Start());
        GetRegisteredVar<bool>("isShowNodeEditor") = true;
        HostFrame(host, input);
        HostClick(host, input, ImVec2(300, 300), 1);  // the palette
        const ImVec2 entry = HostFrame(host, input).Find("Entry");
        ASSERT_GE(entry.x, 0.0f) << "no palette";
        const ImVec2 name = HostClick(host, input, entry).Find("SaveGraphScript");
        ASSERT_EQ(g_GraphExecutor.Nodes().size(), 1u);
        HostClick(host, input, ImVec2(name.x + 140, name.y));  // the field after the button
        input.typed = "door";
        HostFrame(host, input);
        input.typed.clear();
        const ImVec2 save = HostFrame(host, input).Find("SaveGraph");
        HostClick(host, input, save);
        ASSERT_TRUE(std::filesystem::exists(scratch.path() / "scripts/door.graph.lua"));
        EXPECT_TRUE(std::filesystem::exists(scratch.path() / "scripts/script/door.lua"));
        saved = GraphSnapshot();
        HostClick(host, input, HostFrame(host, input).Find("Close"));
        EXPECT_FALSE(GetRegisteredVar<bool>("isShowNodeEditor")) << "nothing was unsaved";
    }
    g_GraphExecutor = NodeGraphExecutor{};
    g_NodeEditorState = NodeEditorState{};
    GetContentBrowserState() = ContentBrowserState{};

    EditorHost host(Context());
    ASSERT_TRUE(host.Start());
    GetRegisteredVar<bool>("EnableDebugMode") = true;
    input = orvrender::HeadlessInput{};
    input.deltaTime = 0.1f;  // the drawer slides in within a frame while the mouse is in its band
    input.mousePos = ImVec2(1200, 719.5f);
    const ImVec2 scripts = HostFrame(host, input).Find("scripts");
    ASSERT_GE(scripts.x, 0.0f) << "no content browser";
    HostClick(host, input, scripts);
    const ImVec2 door = shelltest::Drawn("Content Browser").Find("door");  // not the save's toast
    ASSERT_GE(door.x, 0.0f) << "the saved graph is not listed";
    HostClick(host, input, ImVec2(door.x + 10, door.y - 30), 0, true);
    EXPECT_TRUE(GetRegisteredVar<bool>("isShowNodeEditor"));
    EXPECT_EQ(g_NodeEditorState.currentScriptPath, "../scripts/door.graph.lua");
    ASSERT_EQ(g_GraphExecutor.Nodes().size(), 1u);
    EXPECT_EQ(GraphSnapshot(), saved);
    GetRegisteredVar<bool>("EnableDebugMode") = false;
    GetRegisteredVar<bool>("isShowNodeEditor") = false;
}

// A width x height PNG of channels channels.
std::vector<std::uint8_t> Png(int width, int height, int channels) {
    const std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * channels, 200);
    std::vector<std::uint8_t> png;
    const auto append = [](void* out, void* data, int size) {
        auto& bytes = *static_cast<std::vector<std::uint8_t>*>(out);
        bytes.insert(bytes.end(), static_cast<unsigned char*>(data),
                     static_cast<unsigned char*>(data) + size);
    };
    stbi_write_png_to_func(append, &png, width, height, channels, pixels.data(), width * channels);
    return png;
}

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// The panel "Icons" with one button whose face is the named UI texture.
std::string PanelFileWithTexturedButton(const std::string& texture) {
    return "panels = { { id = \"Icons\", name = \"Icons\", position = { 0, 0 }, size = { 200, 100 },\n"
           "  elements = { { id = \"play\", type = \"button\", label = \"Play\", position = { 4, 4 },\n"
           "    size = { 64, 64 }, style = { useTexture = true, texture = \"" +
           texture + "\" } } } } }\n";
}

// Start-up with the UI texture folder and list on disk (false) or only in a mounted archive
// (true). The service keys images by file stem, also in a subfolder and whatever the
// extension's case; names differ per case because the texture service keeps its images
// for the life of the process.
class EditorHostTextureTest : public EditorHostTest, public ::testing::WithParamInterface<bool> {
protected:
    void TearDown() override {
        g_VFS.UnmountAll();
        EditorHostTest::TearDown();
    }
};

TEST_P(EditorHostTextureTest, StartLoadsTheListedUITexturesBeforeThePanels) {
    const bool packed = GetParam();
    const std::string color = packed ? "packed_color" : "disk_color";
    const std::string gray = packed ? "packed_gray" : "disk_gray";
    const std::vector<orv::tools::ArchiveFile> files = {
        {"content/textures/icons/" + color + ".png", Png(3, 2, 4)},
        {"content/textures/" + gray + ".PNG", Png(5, 1, 1)},
        {"configs/ui_textures.lua", Bytes("return { \"" + color + "\", \"" + gray + "\" }\n")},
    };
    std::vector<orv::tools::ArchiveFile> archived;
    for (const auto& file : files) {
        if (!packed)
            scratch.Write(file.path, std::string(file.data.begin(), file.data.end()));
        else
            archived.push_back({"../" + file.path, file.data});
    }
    if (packed) {
        const std::string archive = scratch / "content.orvdata";
        ASSERT_TRUE(orv::tools::WriteFileAtomically(archive, orv::tools::BuildArchive(archived)));
        ASSERT_TRUE(g_VFS.Mount(archive));
    }
    scratch.Write("scripts/ui_panel.lua", PanelFileWithTexturedButton(color));

    {
        EditorHost host(Context());
        ASSERT_TRUE(host.Start());
        const auto& loaded = SRV_TEXTURE::loadedTextures;
        ASSERT_TRUE(loaded.count(color) && loaded.count(gray)) << "the listed textures were not loaded";
        EXPECT_NE(loaded.at(color), nullptr);
        EXPECT_NE(loaded.at(gray), nullptr);
        EXPECT_NE(loaded.at(color), loaded.at(gray));
        EXPECT_EQ(SRV_TEXTURE::availableTextures, (std::vector<std::string>{color, gray}));

        const UIPanel* panel = FindPanelByName("Icons");
        ASSERT_TRUE(panel && panel->elements.size() == 1) << "the panel file was not read";
        const auto* button = dynamic_cast<const UIButton*>(panel->elements.front().get());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->style.textureHandle, loaded.at(color));

        // The provider stays installed after start-up.
        const TextureRawData raw = GetTextureByName(gray);
        EXPECT_EQ(raw.width, 5);
        EXPECT_EQ(raw.height, 1);
        EXPECT_EQ(raw.channels, 1);
        FreeTextureData(raw.data);

        // An image file on the disk that the service does not hold comes by its path, as
        // the content browser asks for its icons; a path to nothing gives nothing.
        const std::vector<std::uint8_t> icon = Png(2, 3, 3);
        scratch.Write("content/browser/" + color + ".png", std::string(icon.begin(), icon.end()));
        const TextureRawData byPath = GetTextureByName("../content/browser/" + color + ".png");
        EXPECT_EQ(byPath.width, 2);
        EXPECT_EQ(byPath.height, 3);
        FreeTextureData(byPath.data);
        EXPECT_EQ(GetTextureByName("../content/browser/missing.png").data, nullptr);
    }
    EXPECT_EQ(g_textureProvider, nullptr);
    EXPECT_EQ(SRV_TEXTURE::g_textureLoader, nullptr);
    EXPECT_TRUE(SRV_TEXTURE::loadedTextures.empty());
    EXPECT_TRUE(SRV_TEXTURE::availableTextures.empty());
}

INSTANTIATE_TEST_SUITE_P(FromDiskOrArchive, EditorHostTextureTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Packed" : "OnDisk";
                         });

}  // namespace
