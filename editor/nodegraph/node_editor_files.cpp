// The Node Editor's files: opening a graph script into the edited graph, and "Save Graph"
// writing its data form beside the script and its code form into the "script" folder.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string_view>
#include <system_error>

#include "orvEditor/editor_globals.h"
#include "orvEditor/graph_codegen.h"
#include "orvEditor/graph_files.h"
#include "orvEditor/node_editor.h"

namespace {

constexpr std::string_view kDataSuffix = ".graph.lua";

}  // namespace

GraphSavePaths GraphSavePathsFor(const std::string& scriptPath) {
    namespace fs = std::filesystem;
    const std::string_view path = scriptPath;
    const fs::path script(scriptPath);
    const std::string base = path.ends_with(kDataSuffix)
                                 ? std::string(path.substr(0, path.size() - kDataSuffix.size()))
                                 : (script.parent_path() / script.stem()).string();
    const fs::path basePath(base);
    // A graph opened from the code folder itself saves there, not one folder deeper.
    const fs::path folder = basePath.parent_path();
    const fs::path codeFolder = folder.filename() == "script" ? folder : folder / "script";
    return {base + std::string(kDataSuffix), codeFolder,
            codeFolder / (basePath.filename().string() + ".lua")};
}

void SaveEditedGraph() {
    const std::string& scriptPath = g_NodeEditorState.currentScriptPath;
    if (scriptPath.empty()) return;
    const GraphSavePaths paths = GraphSavePathsFor(scriptPath);
    SaveGraphData(paths.data.string());
    std::error_code error;
    std::filesystem::create_directories(paths.codeFolder, error);
    if (error) {
        std::cerr << "[NodeEditor] Cannot create folder " << paths.codeFolder.string() << ": "
                  << error.message() << "\n";
        return;
    }
    BuildGraph(g_GraphExecutor, paths.code.string());
}

void OpenGraphScript(const std::string& scriptPath) {
    g_GraphExecutor.ClearNodes();
    g_GraphExecutor.ClearLinks();
    g_GraphExecutor.nextId = 1;
    g_GraphExecutor.selectedNodeId = -1;
    g_NodeEditorState.nodeNameSourceId = -1;
    // Set before loading: a code-form file's variables are stored beside it.
    g_GraphExecutor.scriptPath = scriptPath;
    g_NodeEditorState.currentScriptPath = scriptPath;
    const std::size_t slash = scriptPath.find_last_of("/\\");
    g_GraphExecutor.scriptName = slash == std::string::npos ? scriptPath : scriptPath.substr(slash + 1);
    auto& buffer = g_GraphExecutor.scriptNameBuffer;
    std::snprintf(buffer.data(), buffer.size(), "%s", g_GraphExecutor.scriptName.c_str());
    LoadScript(g_GraphExecutor, scriptPath);
}
