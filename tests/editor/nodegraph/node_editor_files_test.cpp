// The Node Editor's files: where "Save Graph" writes, saving then opening both forms, and
// a code folder that cannot be made.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "orvCore/logger.h"
#include "orvRender/render_globals.h"

#include "node_editor_fixture.h"
#include "scratch_folder.h"

namespace {

using orv::test::NodeEditorTest;
using orv::test::ScopedWorkingDirectory;
using orv::test::ScratchFolder;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(GraphSavePaths, DataBesideTheScriptCodeInItsScriptFolder) {
    const struct {
        const char* script;
        const char* data;
        const char* code;
    } cases[] = {
        {"scripts/door.graph.lua", "scripts/door.graph.lua", "scripts/script/door.lua"},
        {"scripts/door.lua", "scripts/door.graph.lua", "scripts/script/door.lua"},
        {"door.graph.lua", "door.graph.lua", "script/door.lua"},
        // Opened from the code folder: the code form goes back there, not to script/script.
        {"scripts/script/door.lua", "scripts/script/door.graph.lua", "scripts/script/door.lua"},
        {"scripts/a.b.txt", "scripts/a.b.graph.lua", "scripts/script/a.b.lua"},
    };
    for (const auto& c : cases) {
        const GraphSavePaths paths = GraphSavePathsFor(c.script);
        EXPECT_EQ(paths.data.string(), c.data) << c.script;
        EXPECT_EQ(paths.code.string(), c.code) << c.script;
        EXPECT_EQ(paths.codeFolder, paths.code.parent_path()) << c.script;
    }
}

class GraphFilesTest : public NodeEditorTest {
protected:
    // A graph of an Entry linked to a Timer, made through the palette and a link drag.
    void BuildThroughTheEditor() {
        const ImVec2 origin = g_NodeEditorState.canvasOrigin;
        Click(ImVec2(origin.x + 40, origin.y + 60), 1);
        ASSERT_TRUE(ClickItem("Entry"));
        Click(ImVec2(origin.x + 320, origin.y + 60), 1);
        ASSERT_TRUE(ClickItem("Timer"));
        Frame();
        ASSERT_EQ(g_GraphExecutor.Nodes().size(), 2u);
        const std::int32_t entry = g_GraphExecutor.Nodes()[0].id, timer = g_GraphExecutor.Nodes()[1].id;
        MoveTo(Pin(entry, "exec", true));
        Press();
        MoveTo(Pin(timer, "exec", false));
        Release();
        ASSERT_EQ(g_GraphExecutor.Links().size(), 1u);
    }
    void ExpectTheBuiltGraph(const std::string& form) {
        ASSERT_EQ(g_GraphExecutor.Nodes().size(), 2u) << form;
        EXPECT_EQ(g_GraphExecutor.Nodes()[0].type, Entry) << form;
        EXPECT_EQ(g_GraphExecutor.Nodes()[1].type, Timer) << form;
        ASSERT_EQ(g_GraphExecutor.Links().size(), 1u) << form;
        EXPECT_EQ(g_GraphExecutor.Links()[0].fromPort, "exec") << form;
        EXPECT_EQ(g_GraphExecutor.Links()[0].toPort, "exec") << form;
        EXPECT_EQ(g_GraphExecutor.selectedNodeId, -1) << form;
    }

    ScratchFolder scratch;
};

TEST_F(GraphFilesTest, SaveThenOpenBothForms) {
    const std::string data = scratch / "door.graph.lua";
    OpenGraphScript(scratch.Write("door.graph.lua", "graph = { nodes = {}, links = {} }\n"));
    EXPECT_EQ(g_NodeEditorState.currentScriptPath, data);
    EXPECT_EQ(g_GraphExecutor.scriptPath, data);
    EXPECT_STREQ(g_GraphExecutor.scriptNameBuffer.data(), "door.graph.lua");
    BuildThroughTheEditor();
    ASSERT_TRUE(ClickItem("Save Graph"));
    const std::filesystem::path code = scratch.path() / "script" / "door.lua";
    ASSERT_TRUE(std::filesystem::exists(code));
    EXPECT_NE(ReadFile(code).find("function BuildGraph(ctx)"), std::string::npos);

    g_GraphExecutor.selectedNodeId = 1;
    OpenGraphScript(data);
    ExpectTheBuiltGraph("data form");
    OpenGraphScript(code.string());
    ExpectTheBuiltGraph("code form");
    EXPECT_EQ(g_GraphExecutor.nextId, 3) << "ids start again at 1 for the opened graph";
    EXPECT_STREQ(g_GraphExecutor.scriptNameBuffer.data(), "door.lua");
    // Saving the graph opened from script/ keeps its code form there.
    ASSERT_TRUE(ClickItem("Save Graph"));
    EXPECT_TRUE(std::filesystem::exists(scratch.path() / "script" / "door.graph.lua"));
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "script" / "script"));
}

// The script path is set before the file runs, so the variables a code-form file declares
// are stored beside it.
TEST_F(GraphFilesTest, CodeFormVariablesAreStoredBesideTheScript) {
    const std::string script = scratch.Write("gate.lua",
                                             "function BuildGraph(ctx)\n  ctx:CreateVariableNode(\"open\", "
                                             "\"bool\", \"true\", ImVec2(0, 0))\nend\n");
    OpenGraphScript(script);
    ASSERT_EQ(g_GraphExecutor.Nodes().size(), 1u);
    EXPECT_NE(ReadFile(scratch / "gate_vars.lua").find("open"), std::string::npos);
}

struct RecordedToasts : IToastReporter {
    std::vector<std::string> pushed;
    void Push(const std::string& text, float) override { pushed.push_back(text); }
    void Draw() override {}
};

// A graph without a script is saved under its typed Script Name as a new script in
// ../scripts, which it then belongs to; a name that is missing, not one plain file name,
// or taken saves nothing. Every outcome is a toast and a log line.
TEST_F(GraphFilesTest, SaveWithoutAScriptUsesTheTypedName) {
    std::filesystem::create_directories(scratch.path() / "bin");
    const ScopedWorkingDirectory bin(scratch.path() / "bin");
    scratch.Write("scripts/taken.graph.lua", "graph = { nodes = {}, links = {} }\n");
    RecordedToasts toasts;
    IToastReporter* const installed = g_ToastReporter;
    g_ToastReporter = &toasts;
    BuildThroughTheEditor();
    const struct {
        const char* name;
        const char* toast;  // its start
    } refused[] = {{"", "Type a Script Name"},
                   {"sub/door", "Script Name must be one plain file name: sub/door"},
                   {"..\\door", "Script Name must be one plain file name"},
                   {"..", "Script Name must be one plain file name"},
                   {".graph.lua", "Script Name must be one plain file name"},
                   {"taken", "Not saved: ../scripts/taken.graph.lua already exists"}};
    for (const auto& c : refused) {
        toasts.pushed.clear();
        LOG.ClearLogs();
        std::snprintf(g_GraphExecutor.scriptNameBuffer.data(), 64, "%s", c.name);
        ASSERT_TRUE(ClickItem("Save Graph"));
        ASSERT_EQ(toasts.pushed.size(), 1u) << c.name;
        EXPECT_EQ(toasts.pushed[0].rfind(c.toast, 0), 0u) << toasts.pushed[0];
        ASSERT_FALSE(LOG.GetLogs().empty());
        EXPECT_NE(LOG.GetLogs().back().message.find(toasts.pushed[0]), std::string::npos);
        EXPECT_TRUE(g_NodeEditorState.currentScriptPath.empty()) << c.name;
    }
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "scripts" / "script"));

    DeclareVariable("float", "2.5");  // declared before the graph had a script
    toasts.pushed.clear();
    std::snprintf(g_GraphExecutor.scriptNameBuffer.data(), 64, "%s", "door.graph.lua");
    ASSERT_TRUE(ClickItem("Save Graph"));
    ASSERT_EQ(toasts.pushed.size(), 1u);
    EXPECT_EQ(toasts.pushed[0],
              "Saved graph ../scripts/door.graph.lua and its code ../scripts/script/door.lua");
    EXPECT_EQ(g_NodeEditorState.currentScriptPath, "../scripts/door.graph.lua");
    EXPECT_FALSE(HasUnsavedChanges());
    EXPECT_TRUE(std::filesystem::exists(scratch.path() / "scripts/script/door.lua"));
    EXPECT_NE(ReadFile(scratch / "scripts/door.graph_vars.lua").find("name = \"myVar\", type = \"float\""),
              std::string::npos);
    g_GraphVariables.UnregisterVariable("myVar");
    const std::string snapshot = GraphSnapshot();
    OpenGraphScript("../scripts/door.graph.lua");
    EXPECT_EQ(GraphSnapshot(), snapshot) << "the graph did not come back node for node";
    g_ToastReporter = installed;
}

// A file where the "script" folder should be: the data form is still saved, the code
// form is skipped with a message.
TEST_F(GraphFilesTest, CodeFolderThatCannotBeMadeIsReported) {
    scratch.Write("script", "not a folder");
    OpenGraphScript(scratch.Write("door.graph.lua", "graph = { nodes = {}, links = {} }\n"));
    BuildThroughTheEditor();
    LOG.ClearLogs();
    ASSERT_TRUE(ClickItem("Save Graph"));
    ASSERT_FALSE(LOG.GetLogs().empty());
    const std::string logged = LOG.GetLogs().back().message;
    EXPECT_NE(logged.find("[NodeEditor] Cannot create folder " + (scratch / "script") + ": "), std::string::npos)
        << logged;
    EXPECT_NE(ReadFile(scratch / "door.graph.lua").find("nodes"), std::string::npos);
    EXPECT_EQ(ReadFile(scratch / "script"), "not a folder");
}

}  // namespace
