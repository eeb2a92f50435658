// The content browser in a scratch deployed tree (the working folder is bin/, the root
// "../"): icons, columns, search, quick-create and rename without overwriting, Back,
// opening files, the file menu and the drawer's slide.
#include "orvEditor/content_browser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "orvCore/logger.h"
#include "orvEditor/editor_variables.h"
#include "orvLua/orvlua.h"
#include "orvResources/resources_globals.h"
#include "orvResources/texture_bridge.h"
#include "shell_frames.h"
#include "tests/core/fake_programs.h"

namespace {

namespace fs = std::filesystem;
using shelltest::Contains;
using shelltest::FindWindow;
using shelltest::HeadlessInput;

constexpr int kEnter = 525, kCtrl = 527, kA = 546;
const std::string kIcons = "../content/textures/icons/";

TEST(ContentBrowserIconTest, SuffixTableBeforeExtensionTableInAnyCase) {
    const struct {
        const char* name;
        bool folder;
        std::string icon;
    } cases[] = {
        {"graph.graph.lua", false, "node.png"},
        {"settings.graph_vars.lua", false, "config.png"},
        {"tool.lua", false, "script.png"},
        {"TOOL.GRAPH.LUA", false, "node.png"},
        {"PART.Stl", false, "stl.png"},
        {"m.glb", false, "model.png"},
        {"a.glsl", false, "shader_v.png"},
        {"b.FRAG", false, "shader_f.png"},
        {"pic.jpeg", false, "info.png"},
        {"c.json", false, "config.png"},
        {"readme.txt", false, ""},
        {"noextension", false, ""},
        {"folder.lua", true, "path_icon.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ContentBrowserIconPath(c.name, c.folder), c.icon.empty() ? "" : kIcons + c.icon);
    }
}

TEST(ContentBrowserColumnsTest, WholeTilesAtLeastOne) {
    const struct {
        float width;
        int columns;
    } cases[] = {{1000, 9}, {100, 1}, {0, 1}, {-5, 1}, {107.9f, 1}, {216, 2}, {1080, 10}};
    for (const auto& c : cases) EXPECT_EQ(ContentBrowserColumns(c.width), c.columns) << c.width;
}

class RecordingLoader : public ITextureLoader {
public:
    std::uint32_t UploadTexture(const unsigned char* pixels, int width, int height, int channels) override {
        uploaded.assign(pixels, pixels + width * height * channels);
        return 77;
    }
    std::vector<unsigned char> uploaded;
};

class TwoRowProvider : public ITextureProvider {
public:
    TextureRawData FetchRaw(const std::string& name) override {
        fetched.push_back(name);
        auto* pixels = new unsigned char[2]{'t', 'b'};  // 1 x 2, one channel: top row, bottom row
        return TextureRawData{pixels, 1, 2, 1};
    }
    void ReleaseRaw(unsigned char* data) override {
        ++released;
        delete[] data;
    }
    std::vector<std::string> fetched;
    int released = 0;
};

class ContentBrowserTest : public fake::ProgramFolder {
protected:
    void SetUp() override {
        fake::ProgramFolder::SetUp();
        fs::create_directories(tree.path() / "bin");
        cwd.emplace(tree.path() / "bin");
        GetContentBrowserState() = ContentBrowserState{};
        GetRegisteredVar<bool>("EnableDebugMode") = true;
        GetRegisteredVar<bool>("isShowNodeEditor") = false;
        LOG.ClearLogs();
    }
    void TearDown() override {
        GetRegisteredVar<bool>("EnableDebugMode") = false;
        GetContentBrowserState() = ContentBrowserState{};
        cwd.reset();
        fake::ProgramFolder::TearDown();
    }

    fs::path Root() const { return tree.path(); }
    void Touch(const std::string& relative, const std::string& text = "x") const {
        tree.Write(relative, text);
    }

    // The drawer slides fully open in one 0.1 s frame; the mouse stays in its band.
    shelltest::DrawnGlyphs Draw(HeadlessInput input = {}) {
        input.deltaTime = 0.1f;
        if (input.mousePos.y < 0) input.mousePos = ImVec2(1200, 719.5f);
        frames.Frame(input, [this] {
            browser.Draw(ImVec2(1, 1), ImVec2(0, 0),
                         [this](const std::string& path) { opened.push_back(path); });
        });
        return shelltest::Drawn();
    }
    void Click(ImVec2 at, int button = 0) {
        HeadlessInput input;
        input.mousePos = at;
        Draw(input);
        input.mouseDown[button] = true;
        Draw(input);
        input.mouseDown[button] = false;
        Draw(input);
    }
    // Clicks the first drawn occurrence of text (spaces left out).
    void ClickText(const std::string& text, int button = 0) {
        const ImVec2 at = Draw().Find(text);
        ASSERT_GE(at.x, 0) << "not drawn: " << text;
        Click(at, button);
    }
    // Screen position inside tile i of the tile view.
    ImVec2 Tile(int i) {
        Draw();
        const ImGuiWindow* view = FindWindow("Content Browser/TileView");
        EXPECT_NE(view, nullptr);
        const int columns = ContentBrowserColumns(view->ContentRegionRect.GetWidth());
        return ImVec2(view->DC.CursorStartPos.x + 108.0f * (i % columns) + 30,
                      view->DC.CursorStartPos.y + 108.0f * (i / columns) + 30);
    }
    void Type(const std::string& text) {
        HeadlessInput input;
        input.keysDown = {kCtrl, kA};  // select all, so typing replaces
        Draw(input);
        Draw();
        input = HeadlessInput{};
        input.typed = text;
        Draw(input);
        input = HeadlessInput{};
        input.keysDown = {kEnter};
        Draw(input);
        Draw();
    }
    // Names of the tiles shown by the search, in listing order.
    std::vector<std::string> Listed(const std::string& part) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Root())) {
            const std::string name = entry.path().filename().string();
            if (name.find(part) != std::string::npos) names.push_back(name);
        }
        return names;
    }
    static std::string Read(const fs::path& path) { return fake::ReadFile(path); }

    orv::test::ScratchFolder tree;
    std::optional<orv::test::ScopedWorkingDirectory> cwd;
    shelltest::ShellFrames frames;
    ContenBrowser browser;
    std::vector<std::string> opened;
};

bool Logged(const std::string& part) {
    for (const auto& entry : LOG.GetLogs())
        if (Contains(entry.message, part)) return true;
    return false;
}

// Only names holding the search text (in its case) get tiles, one after another with no
// gap for those left out; each tile's tooltip names its entry.
TEST_F(ContentBrowserTest, SearchShowsMatchesPackedWithoutGaps) {
    for (const char* name : {"ab1.txt", "cd.txt", "xab.cfg", "Ab.txt", "zz.lua"}) Touch(name);
    fs::create_directory(Root() / "abdir");
    std::snprintf(GetContentBrowserState().search, 128, "ab");
    const std::vector<std::string> expected = Listed("ab");
    ASSERT_EQ(expected.size(), 3u);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        HeadlessInput hover;
        hover.mousePos = Tile(static_cast<int>(i));
        Draw(hover);
        Draw(hover);  // a tooltip shows from its second frame
        Draw(hover);
        EXPECT_EQ(shelltest::Drawn("##Tooltip").text, expected[i]) << "tile " << i;
    }
    HeadlessInput hover;
    hover.mousePos = Tile(3);
    Draw(hover);
    EXPECT_EQ(shelltest::Drawn("##Tooltip").text, "") << "no fourth tile";
    const std::string text = Draw().text;
    EXPECT_FALSE(Contains(text, "cd.txt"));
    EXPECT_FALSE(Contains(text, "Ab.txt"));
    EXPECT_FALSE(Contains(text, "??")) << "no icon file: a drawn shape, no placeholder text";
}

// Quick-create never replaces an item; the new item's name field renames it, refusing a
// taken name; a new folder gets its field too.
TEST_F(ContentBrowserTest, QuickCreateAndRenameNeverOverwrite) {
    Touch("new_item.lua", "keep me");
    const ImVec2 empty(Tile(6).x, Tile(6).y);  // right of the few tiles
    Click(empty, 1);
    ClickText("Script(.lua)");
    const fs::path created = Root() / "new_item_1.lua";
    ASSERT_TRUE(fs::is_regular_file(created));
    EXPECT_EQ(Read(created), "-- Created via Content Browser\n");
    orvlua::State lua(orvlua::Libs::None, "created script");
    EXPECT_TRUE(orvlua::RunChunk(lua, Read(created), "@new_item_1.lua").Ok()) << "a Lua comment runs";
    EXPECT_EQ(Read(Root() / "new_item.lua"), "keep me");
    EXPECT_TRUE(GetContentBrowserState().newItemRename);

    Type("new_item.lua");
    EXPECT_TRUE(Logged("File already exists: new_item.lua"));
    EXPECT_EQ(Read(Root() / "new_item.lua"), "keep me");
    EXPECT_TRUE(fs::exists(created));
    EXPECT_TRUE(GetContentBrowserState().newItemRename) << "the field stays for another name";

    Type("a/b.lua");
    EXPECT_TRUE(Logged("Invalid file name: a/b.lua"));
    EXPECT_TRUE(fs::exists(created));

    Type("renamed.lua");
    EXPECT_FALSE(fs::exists(created));
    EXPECT_EQ(Read(Root() / "renamed.lua"), "-- Created via Content Browser\n");
    EXPECT_FALSE(GetContentBrowserState().newItemRename);

    Click(empty, 1);
    ClickText("Folder");
    ASSERT_TRUE(fs::is_directory(Root() / "new_item"));
    Type("made");
    EXPECT_TRUE(fs::is_directory(Root() / "made")) << "the folder's field matched its tile";
    EXPECT_FALSE(fs::exists(Root() / "new_item"));
}

// Back is offered below the root only; a folder chosen in the tree is compared in its
// normal form, so its parent, the root, shows no Back.
TEST_F(ContentBrowserTest, BackOnlyBelowTheRoot) {
    fs::create_directories(Root() / "sub" / "deeper");
    EXPECT_FALSE(Contains(Draw().text, "Back"));
    ClickText("sub");
    EXPECT_EQ(fs::path(GetContentBrowserState().current), fs::path("../sub"));
    EXPECT_TRUE(Contains(Draw().text, "Back"));
    ClickText("Back");
    EXPECT_EQ(fs::path(GetContentBrowserState().current).lexically_normal(), fs::path(".."));
    EXPECT_FALSE(Contains(Draw().text, "Back")) << "the root reached by Back is the root";
}

// A double-clicked folder is entered, a script opens in the node editor, any other file
// goes to the caller.
TEST_F(ContentBrowserTest, DoubleClickOpensByKind) {
    fs::create_directory(Root() / "folder");
    std::vector<std::string> scripts;
    GetContentBrowserState().openGraphScript = [&](const std::string& path) { scripts.push_back(path); };
    for (const char* name : {"graph.lua", "model.stl"}) Touch(name);
    const std::vector<std::string> order = Listed("");
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i] == "bin") continue;
        SCOPED_TRACE(order[i]);
        GetContentBrowserState().current = "../";
        HeadlessInput input;
        input.mousePos = Tile(static_cast<int>(i));
        for (bool down : {false, true, false, true, false}) {
            input.mouseDown[0] = down;
            Draw(input);
        }
        const fs::path path = fs::path("../") / order[i];
        if (order[i] == "folder") {
            EXPECT_EQ(fs::path(GetContentBrowserState().current), path);
        } else if (order[i] == "graph.lua") {
            EXPECT_EQ(scripts, std::vector<std::string>{path.string()});
            EXPECT_TRUE(GetRegisteredVar<bool>("isShowNodeEditor"));
        } else {
            EXPECT_EQ(opened, std::vector<std::string>{path.string()});
        }
    }
    EXPECT_EQ(scripts.size(), 1u) << "each file went to one place only";
    EXPECT_EQ(opened.size(), 1u);
}

// The file menu: script references, the external editor getting an awkward name as one
// argument, deletion that never takes a folder's contents, and renaming.
TEST_F(ContentBrowserTest, FileMenu) {
    const std::string awkward = "a\"; $(x).lua";
    Touch(awkward);
    Touch("full/inside.txt");
    Touch("old.cfg");
    WriteProgram("fake-editor", "", 0);
    PutFolderFirstOnPath();
    const char* savedEditor = std::getenv("ORV_EXTERNAL_EDITOR");
    const std::string saved = savedEditor ? savedEditor : "";
    setenv("ORV_EXTERNAL_EDITOR", "fake-editor", 1);
    const std::vector<std::string> order = Listed("");
    auto tileOf = [&](const std::string& name) {
        return static_cast<int>(std::find(order.begin(), order.end(), name) - order.begin());
    };

    Click(Tile(tileOf(awkward)), 1);
    ClickText("CopyScriptReference");
    EXPECT_EQ(g_CopiedScriptReference, awkward);
    EXPECT_TRUE(Logged("Copied script reference: " + awkward));

    Click(Tile(tileOf(awkward)), 1);
    ClickText("OpeninNotepad");
    const std::vector<std::string> args = WaitForArgsOf("fake-editor");
    ASSERT_EQ(args.size(), 1u);
    EXPECT_TRUE(fs::equivalent(args[0], Root() / awkward)) << args[0];

    Click(Tile(tileOf("full")), 1);
    EXPECT_FALSE(Contains(Draw().text, "CopyScriptReference")) << "scripts only";
    ClickText("DeleteFile");
    Draw();  // a modal shows from its second frame
    EXPECT_TRUE(Contains(Draw().text, "Deletefull?DeleteCancel")) << "the question names the entry";
    ClickText("DeleteCancel");
    EXPECT_TRUE(fs::exists(Root() / "full" / "inside.txt"));
    EXPECT_TRUE(Logged("Cannot delete"));

    Click(Tile(tileOf("old.cfg")), 1);
    ClickText("Rename");
    Type(awkward);
    EXPECT_TRUE(Logged("File already exists: " + awkward));
    EXPECT_TRUE(fs::exists(Root() / "old.cfg"));
    Type("new.cfg");
    EXPECT_TRUE(fs::exists(Root() / "new.cfg"));
    EXPECT_FALSE(fs::exists(Root() / "old.cfg"));

    Click(ImVec2(1200, 719.5f));  // the first click outside only closes the menu
    const std::vector<std::string> now = Listed("");
    const ImVec2 newCfg = Tile(static_cast<int>(std::find(now.begin(), now.end(), "new.cfg") - now.begin()));
    Click(newCfg, 1);
    ClickText("DeleteFile");
    Draw();
    EXPECT_TRUE(fs::exists(Root() / "new.cfg")) << "nothing goes before the answer";
    ClickText("Cancel");
    EXPECT_TRUE(fs::exists(Root() / "new.cfg"));
    EXPECT_FALSE(Contains(Draw().text, "Deletenew.cfg?"));
    Click(newCfg, 1);
    ClickText("DeleteFile");
    Draw();
    ClickText("DeleteCancel");
    EXPECT_FALSE(fs::exists(Root() / "new.cfg"));
    EXPECT_FALSE(Contains(Draw().text, "Deletenew.cfg?"));
    saved.empty() ? unsetenv("ORV_EXTERNAL_EDITOR") : setenv("ORV_EXTERNAL_EDITOR", saved.c_str(), 1);
}

// The drawer stays 0.3 s after the mouse leaves its band, then slides away; the bottom
// pixel row brings it back.
TEST_F(ContentBrowserTest, DrawerSlidesOutAndBackIn) {
    const struct {
        float mouseY;
        bool drawn;
    } frames_[] = {{719.5f, true}, {100, true}, {100, true}, {100, false}, {100, false}, {719.5f, true}};
    for (const auto& f : frames_) {
        HeadlessInput input;
        input.mousePos = ImVec2(640, f.mouseY);
        Draw(input);
        EXPECT_EQ(shelltest::WasDrawn("Content Browser"), f.drawn) << "mouse at " << f.mouseY;
    }
}

// An icon file on disk is read once, flipped row by row, uploaded, given back and cached.
TEST_F(ContentBrowserTest, IconsAreFlippedUploadedAndCached) {
    Touch("content/textures/icons/script.png");
    Touch("tool.lua");
    RecordingLoader loader;
    TwoRowProvider provider;
    SRV_TEXTURE::SetTextureLoader(&loader);
    SetTextureProvider(&provider);
    SRV_TEXTURE::loadedTextures.erase(kIcons + "script.png");
    Draw();
    Draw();
    EXPECT_EQ(provider.fetched, std::vector<std::string>{kIcons + "script.png"});
    EXPECT_EQ(provider.released, 1);
    EXPECT_EQ(loader.uploaded, (std::vector<unsigned char>{'b', 't'}));
    EXPECT_EQ(SRV_TEXTURE::loadedTextures.at(kIcons + "script.png"), reinterpret_cast<void*>(77));
    SRV_TEXTURE::loadedTextures.erase(kIcons + "script.png");
    SetTextureProvider(nullptr);
    SRV_TEXTURE::SetTextureLoader(nullptr);
}

}  // namespace
