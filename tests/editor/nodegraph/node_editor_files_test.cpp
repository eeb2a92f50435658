// The Node Editor's files: where "Save Graph" writes, saving then opening both forms, and
// a code folder that cannot be made.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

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

TEST_F(GraphFilesTest, SaveWithoutAScriptWritesNothing) {
    BuildThroughTheEditor();
    const ScopedWorkingDirectory here(scratch.path());
    ASSERT_TRUE(ClickItem("Save Graph"));
    EXPECT_TRUE(std::filesystem::is_empty(scratch.path()));
}

// A file where the "script" folder should be: the data form is still saved, the code
// form is skipped with a message.
TEST_F(GraphFilesTest, CodeFolderThatCannotBeMadeIsReported) {
    scratch.Write("script", "not a folder");
    OpenGraphScript(scratch.Write("door.graph.lua", "graph = { nodes = {}, links = {} }\n"));
    BuildThroughTheEditor();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(ClickItem("Save Graph"));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[NodeEditor] Cannot create folder " + (scratch / "script") + ": "), std::string::npos)
        << err;
    EXPECT_NE(ReadFile(scratch / "door.graph.lua").find("nodes"), std::string::npos);
    EXPECT_EQ(ReadFile(scratch / "script"), "not a folder");
}

}  // namespace
