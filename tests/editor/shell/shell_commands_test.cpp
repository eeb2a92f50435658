// The shell's script commands called by name as scripts call them, in a scratch deployed
// tree (working folder bin/, projects and scripts one level up).
#include "orvEditor/shell_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "orvCore/config.h"
#include "orvCore/logger.h"
#include "orvEditor/editor_variables.h"
#include "orvEditor/function_registry.h"
#include "orvLua/orvlua.h"
#include "orvLuaBuilder/lua_builder.h"
#include "orvModelCreator/tool_state.h"
#include "orvNetwork/network.h"
#include "orvRender/render_globals.h"
#include "scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// Goes through the function registry by name with string arguments, the way a script's call
// arrives, so a test also covers the registration and the conversion of arguments. An unknown name
// throws, which gtest reports as a failure of the running test, instead of going through a null
// descriptor.
VariantValue Call(const std::string& name, const std::vector<std::string>& args = {}) {
    const FunctionDescriptor* d = FindFunction(name);
    if (!d) throw std::logic_error("not registered: " + name);
    return d->invoker(args);
}

// Binary mode keeps line ends as they are on disk, so the comparison is byte for byte. A file that
// cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Searches every entry since the last ClearLogs. A test that expects a message to be absent must
// therefore clear the log first if an earlier call could have written it.
bool Logged(const std::string& fragment) {
    for (const auto& entry : LOG.GetLogs())
        if (entry.message.find(fragment) != std::string::npos) return true;
    return false;
}

// Makes the folder before returning its path, because the fixture enters it while its members are
// still being initialised.
fs::path BinFolder(const orv::test::ScratchFolder& root) {
    fs::create_directories(root.path() / "bin");
    return root.path() / "bin";
}

class ShellCommands : public ::testing::Test {
protected:
    void SetUp() override {
        LOG.ClearLogs();
        orvnet::ResetState();
        // With the hooks empty the commands find no canvas; a test that needs one installs just
        // the hooks it watches.
        GetShellCanvasHooks() = {};
    }
    void TearDown() override {
        // The hooks capture locals of the test body by reference, and those are gone by now.
        // Emptying the hooks keeps a later command from calling into them.
        GetShellCanvasHooks() = {};
        orvnet::ResetState();
    }

    fs::path Project(const std::string& folder, const std::string& file) const {
        return root.path() / "projects" / folder / (file + ".orvProj");
    }

    // Must stay declared before cwd: cwd's initialiser uses it, and members are destroyed in
    // reverse order, so cwd ends while the folder still exists.
    orv::test::ScratchFolder root;
    orv::test::ScopedWorkingDirectory cwd{BinFolder(root)};
};

TEST_F(ShellCommands, CreateProjectFileWritesFourQuotedLinesAndOverwrites) {
    testing::internal::CaptureStdout();
    EXPECT_TRUE(Call("CreateProjectFile", {"demo", "main", "first", "a.obj;b.obj"}).flag);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("[CreateProjectFile] Lua file created: "),
              std::string::npos);
    // The whole text is compared, so the order of the four lines, the quotes and the last line end
    // all count.
    EXPECT_EQ(ReadFile(Project("demo", "main")),
              "project_name = \"demo\"\nfilename = \"main\"\ndescription = \"first\"\nmodel_paths = \"a.obj;b.obj\"\n");

    // A second call replaces the file; a quote and a line end in a value read back as given.
    const std::string description = "say \"hi\"\nend\\";
    testing::internal::CaptureStdout();
    EXPECT_TRUE(CreateProjectFile("demo", "main", description, ""));
    testing::internal::GetCapturedStdout();
    orvlua::State lua;
    // Runs the project file as Lua and hands back one of the globals it sets. The file ends in a
    // line end, so the appended return starts a line of its own. A quote, line end or backslash
    // that was not escaped would break the chunk or change the value.
    const orvlua::RunResult read = orvlua::RunChunk(lua, ReadFile(Project("demo", "main")) + "return description");
    ASSERT_TRUE(read.Ok()) << read.message;
    ASSERT_EQ(read.results.size(), 1u);
    EXPECT_EQ(read.results[0].Get<std::string>(), description);
    EXPECT_EQ(std::distance(fs::directory_iterator(Project("demo", "main").parent_path()), fs::directory_iterator()),
              1);  // no temporary file left beside it
}

TEST_F(ShellCommands, CreateProjectFileRefusesNamesOutsideItsFolder) {
    // Covers empty names, parent folders, both kinds of slash, an absolute path and two dots
    // inside a name. The name with a zero byte is built with its length of 3, since a plain
    // literal would end at that byte and become a valid "a".
    const struct {
        std::string project;
        std::string file;
    } refused[] = {
        {"", "main"},        {"..", "main"},  {"../up", "main"}, {"a/b", "main"},    {"a\\b", "main"},
        {"/tmp", "main"},    {"ok", ""},      {"ok", "../x"},    {"ok", "sub/x"},    {std::string("a\0b", 3), "m"},
        {"ok", "x..y"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.project + " / " + r.file);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(CreateProjectFile(r.project, r.file, "d", "m"));
        EXPECT_NE(testing::internal::GetCapturedStderr().find("[CreateProjectFile] Refused name: "),
                  std::string::npos);
    }
    // Not even the projects folder appears, so a name has to be refused before any folder is
    // created.
    EXPECT_FALSE(fs::exists(root.path() / "projects"));
}

TEST_F(ShellCommands, CreateProjectFileReportsFailuresWithoutLosingTheOldFile) {
    // The project file's name is taken by a folder: the write fails and says so.
    fs::create_directories(Project("demo", "main"));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(CreateProjectFile("demo", "main", "d", "m"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("[CreateProjectFile] Failed to create Lua file: "),
              std::string::npos);

    // The projects folder is a file: the project folder cannot be made.
    fs::remove_all(root.path() / "projects");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // command runs.
    std::ofstream(root.path() / "projects") << "not a folder";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(CreateProjectFile("demo", "main", "d", "m"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("[CreateProjectFile] Failed to create directory: "),
              std::string::npos);
    EXPECT_EQ(ReadFile(root.path() / "projects"), "not a folder");
}

TEST_F(ShellCommands, TogglesAnswerTheNewValueAndTwoCallsRestore) {
    // The first entry spells out std::pair so that the list's type can be deduced; the other
    // entries then convert to it.
    for (const auto& [command, variable] : {std::pair{"TogglWireframe", "wireframe"}, {"SetStyle", "DarkStyle"},
                                            {"TogglCameraSnap", "camera_snap"}}) {
        SCOPED_TRACE(command);
        // The start value is read, not assumed, because the variable is shared by the whole
        // program. The second call below puts it back for the tests that follow.
        const bool before = GetRegisteredVar<bool>(variable);
        const VariantValue first = Call(command);
        EXPECT_EQ(first.type, VariantValue::kBool);
        EXPECT_EQ(first.flag, !before);
        EXPECT_EQ(GetRegisteredVar<bool>(variable), !before);
        EXPECT_EQ(Call(command).flag, before);
        EXPECT_EQ(GetRegisteredVar<bool>(variable), before);
    }
    const bool flip = GetRegisteredVar<bool>("tool_normals_line_flip");
    Call("ToggleToolNormalsLineFlip");
    EXPECT_EQ(GetRegisteredVar<bool>("tool_normals_line_flip"), !flip);
    Call("ToggleToolNormalsLineFlip");
    EXPECT_EQ(GetRegisteredVar<bool>("tool_normals_line_flip"), flip);
}

TEST_F(ShellCommands, TutorialsStepThroughTheReloadedTables) {
    // Steps count from 1. The third one has a number for its text, so it must be treated like a
    // missing step.
    root.Write("scripts/ui_modeler/tutorial/tutorial.lua",
               "return { { text = \"Load a model\" }, { text = \"Cut it\" }, { text = 5 } }");
    root.Write("scripts/ui_modeler/tutorial/tutorial_text.lua",
               "return { { text = \"Open the file\", icon = \"open\" }, { text = \"Pick the cut tool\", icon = \"cut\" } }");
    Call("ReloadLuaConfigs");

    // Showing a step moves both counters, tutorial_step and tutorial_text, to 2; the icon then
    // comes from row 2 of the text table.
    EXPECT_EQ(Call("ShowTutorialStep", {"2"}).text, "Cut it");
    EXPECT_EQ(Call("GetCurrentTutorialStep").number, 2.0f);
    EXPECT_EQ(GetRegisteredVar<int>("tutorial_text"), 2);
    EXPECT_EQ(Call("GetCurrentTutorialIcon").text, "cut");
    // Past the end, a text that is not a string, and two values below the first step: each answers
    // a single space and leaves the step at 2.
    for (const char* missing : {"99", "3", "0", "-1"}) {
        SCOPED_TRACE(missing);
        EXPECT_EQ(Call("ShowTutorialStep", {missing}).text, " ");
        EXPECT_EQ(GetRegisteredVar<int>("tutorial_step"), 2);
    }
    // Showing a text moves only tutorial_text: it goes from 2 to 1 while tutorial_step stays at 2.
    EXPECT_EQ(Call("ShowTutorialStepText", {"1"}).text, "Open the file");
    EXPECT_EQ(GetRegisteredVar<int>("tutorial_text"), 1);
    EXPECT_EQ(GetRegisteredVar<int>("tutorial_step"), 2);
    EXPECT_EQ(Call("ShowTutorialStepText", {"7"}).text, " ");

    Call("ResetTutorial");
    EXPECT_EQ(GetRegisteredVar<int>("tutorial_step"), 1);
    EXPECT_EQ(GetRegisteredVar<int>("tutorial_text"), 1);
    EXPECT_EQ(Call("GetCurrentTutorialIcon").text, "open");

    // Broken files leave no tables: every reader answers its blank.
    root.Write("scripts/ui_modeler/tutorial/tutorial.lua", "return {{{");
    // The two files fail in different ways: the one above does not parse, this one runs but
    // returns a number where a table is needed.
    root.Write("scripts/ui_modeler/tutorial/tutorial_text.lua", "return 42");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Call("ReloadLuaConfigs");
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Call("ShowTutorialStep", {"1"}).text, " ");
    EXPECT_EQ(Call("ShowTutorialStepText", {"1"}).text, " ");
    // The icon's blank is an empty string, while the two texts answer a single space.
    EXPECT_EQ(Call("GetCurrentTutorialIcon").text, "");
    EXPECT_EQ(GetRegisteredVar<int>("tutorial_step"), 1);
}

TEST_F(ShellCommands, UpdateDownloadSucceedsOrFailsThroughTheNetwork) {
    ConfigSystem::Get().loadConfig("settings", "../configs/settings.cfg");  // absent: an empty set
    ConfigSystem::Get().get("settings").setConfigValue("update_url", "https://updates.example/latest.zip");
    std::vector<std::string> labels;
    GetShellCanvasHooks().setLabelText = [&](const std::string& panel, const std::string& label,
                                             const std::string& text) { labels.push_back(panel + "/" + label + "=" + text); };
    // This variable outlives the test, so a "Done!" from an earlier run would spoil the check
    // after the failed download.
    GetRegisteredVar<std::string>("update_result") = "";

    // After ResetState a download fails. The failure is logged only: neither the result variable
    // nor the label changes.
    EXPECT_FALSE(Call("DownloadLatestUpdate").flag);
    EXPECT_TRUE(Logged("[Updater] Failed to download update!"));
    EXPECT_EQ(GetRegisteredVar<std::string>("update_result"), "");
    EXPECT_TRUE(labels.empty());

    orvnet::Answers answers;
    answers.downloadSucceeds = true;
    orvnet::SetAnswers(answers);
    EXPECT_TRUE(Call("DownloadLatestUpdate").flag);
    EXPECT_EQ(GetRegisteredVar<std::string>("update_result"), "Done!");
    EXPECT_EQ(labels, std::vector<std::string>{"UpdateToast/updater_ind=Done!"});
    EXPECT_TRUE(Logged("[Updater] Update downloaded successfully: update.zip"));
    // The failed attempt was recorded too, so the count is 2 here, and it must still be 2 after
    // the call without an address.
    ASSERT_EQ(orvnet::Downloads().size(), 2u);
    EXPECT_EQ(orvnet::Downloads().back().url, "https://updates.example/latest.zip");
    EXPECT_EQ(orvnet::Downloads().back().target, "update.zip");

    // Without a configured address nothing is asked for.
    ConfigSystem::Get().get("settings").removeKey("update_url");
    EXPECT_FALSE(DownloadLatestUpdate());
    EXPECT_EQ(orvnet::Downloads().size(), 2u);
    GetRegisteredVar<std::string>("update_result") = "";
}

TEST_F(ShellCommands, AutoHideTargetPanelsOnlyOutsideEditMode) {
    std::vector<std::string> hidden;
    GetShellCanvasHooks().hidePanelsOnOutsideClick = [&](const std::string& name) { hidden.push_back(name); };
    // A reference to the registered variable itself, so the assignments below are what the command
    // sees.
    bool& editMode = GetRegisteredVar<bool>("ui_editor_mode");
    const bool saved = editMode;
    editMode = true;
    Call("AutoHideTargetPanels", {"Menu"});
    EXPECT_TRUE(hidden.empty());
    editMode = false;
    Call("AutoHideTargetPanels", {"Menu"});
    EXPECT_EQ(hidden, std::vector<std::string>{"Menu"});
    editMode = saved;
}

TEST_F(ShellCommands, CanvasCommandsWithoutACanvasOrFrame) {
    // No hooks installed and no frame running: nothing happens, mouse readers answer 0.
    Call("SaveUIState");
    Call("LoadState");
    EXPECT_FALSE(Call("SetImageTextureByName", {"p", "e", "t"}).flag);
    EXPECT_EQ(Call("getMousePosX").number, 0.0f);
    EXPECT_EQ(Call("getMousePosY").number, 0.0f);

    int saves = 0, loads = 0;
    GetShellCanvasHooks().saveUIState = [&] { ++saves; };
    GetShellCanvasHooks().loadUIState = [&] { ++loads; };
    Call("SaveUIState");
    Call("LoadState");
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(loads, 1);
}

TEST_F(ShellCommands, ChangeLanguageLogsOnlyAcceptedCodes) {
    root.Write("scripts/localization/ui_labels_de.lua", "return { File = \"Datei\" }");
    Call("ChangeLanguage", {"de"});
    EXPECT_TRUE(Logged("Language changed to: de"));
    // Without this the message from the accepted code would still be found and the next check
    // would fail.
    LOG.ClearLogs();
    Call("ChangeLanguage", {"../de"});
    EXPECT_FALSE(Logged("Language changed to"));
}

TEST_F(ShellCommands, FlipSelectedObjectNormalsReversesEachTriangle) {
    ModelObject model;
    model.mesh = std::make_shared<StaticMesh>();
    // The vertices keep their default normals except the second. The checks below rely on that
    // default pointing along +Y, as the first vertex must end at y = -1.
    model.mesh->vertices.resize(3);
    model.mesh->vertices[1].normal = {0.0f, 0.0f, 1.0f};
    model.mesh->indices = {0, 1, 2};
    g_SelectionManager.selectedObject = &model;
    Call("FlipSelectedObjectNormals");
    // The selection points at a local object, so it is cleared before the checks and before the
    // model goes out of scope.
    g_SelectionManager.selectedObject = nullptr;
    // The first index stays and the other two swap, which reverses the winding of the triangle
    // along with its normals.
    EXPECT_EQ(model.mesh->indices, (std::vector<unsigned>{0, 2, 1}));
    EXPECT_EQ(model.mesh->vertices[1].normal.z, -1.0f);
    EXPECT_EQ(model.mesh->vertices[0].normal.y, -1.0f);
    Call("FlipSelectedObjectNormals");  // nothing selected: nothing happens
}

}  // namespace
