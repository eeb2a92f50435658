// The Node Editor's files: opening a graph script into the edited graph, "Save Graph"
// writing its data form beside the script and its code form into the "script" folder,
// and the question asked before unsaved changes would be lost.
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "orvCore/logger.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/editor_variables.h"
#include "orvEditor/graph_codegen.h"
#include "orvEditor/graph_files.h"
#include "orvEditor/graph_variable_files.h"
#include "orvEditor/node_editor.h"
#include "orvRender/render_globals.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kDataSuffix = ".graph.lua";
constexpr std::string_view kLuaSuffix = ".lua";
constexpr const char* kNewGraphFolder = "../scripts/";
constexpr const char* kSourceFile = "node_editor_files.cpp";
constexpr float kToastSeconds = 3.0f;

// Properties that only running a graph writes (timers' clocks, a call's result type): a run
// is not a change the user could lose.
bool IsRunState(std::string_view key) {
    for (const std::string_view runState : {"active", "elapsed", "remaining_time", "output_type_result"})
        if (key == runState) return true;
    return false;
}

// Shows the outcome as a toast and logs it; returns ok.
bool Tell(const std::string& text, bool ok) {
    if (g_ToastReporter) g_ToastReporter->Push(text, kToastSeconds);
    if (ok)
        LOG.Info("[NodeEditor] " + text, 0);
    else
        LOG.Warning("[NodeEditor] " + text, 0, kSourceFile, __LINE__);
    return ok;
}

// The path becomes the edited graph's script, as opening it would make it.
void AdoptScriptPath(const std::string& scriptPath) {
    g_GraphExecutor.scriptPath = scriptPath;
    g_NodeEditorState.currentScriptPath = scriptPath;
    const std::size_t slash = scriptPath.find_last_of("/\\");
    g_GraphExecutor.scriptName = slash == std::string::npos ? scriptPath : scriptPath.substr(slash + 1);
    auto& buffer = g_GraphExecutor.scriptNameBuffer;
    std::snprintf(buffer.data(), buffer.size(), "%s", g_GraphExecutor.scriptName.c_str());
}

// Why a graph without a script cannot be saved under name; empty when it can.
std::string NameProblem(const std::string& name, const std::string& path) {
    if (name.empty()) return "Type a Script Name to save the graph";
    if (path.empty()) return "Script Name must be one plain file name: " + name;
    std::error_code error;
    if (fs::exists(path, error)) return "Not saved: " + path + " already exists; open it or type another name";
    return {};
}

// The script the graph is saved to: the current one, else a new one named by the Script
// Name field; empty, with the reason told, when there is none.
std::string SaveTarget() {
    if (!g_NodeEditorState.currentScriptPath.empty()) return g_NodeEditorState.currentScriptPath;
    const std::string name = g_GraphExecutor.scriptNameBuffer.data();
    const std::string path = NewGraphScriptPath(name);
    const std::string problem = NameProblem(name, path);
    if (problem.empty()) return path;
    Tell(problem, false);
    return {};
}

void Proceed(PendingAction action, const std::string& path) {
    if (action == PendingAction::Open) OpenGraphScript(path);
    if (action == PendingAction::Close) GetRegisteredVar<bool>("isShowNodeEditor") = false;
}

// Proceeds at once without unsaved changes; else keeps the action for the question.
void Request(PendingAction action, const std::string& path) {
    if (!HasUnsavedChanges()) return Proceed(action, path);
    g_NodeEditorState.pendingAction = action;
    g_NodeEditorState.pendingPath = path;
    g_NodeEditorState.askUnsaved = true;
}

// Variables declared while the graph had no script were stored nowhere: the first save
// stores them beside the new script.
void StoreDeclaredVariables(const std::string& scriptPath) {
    const VarsFileBatch batch;
    for (const Node& node : g_GraphExecutor.Nodes())
        if (node.type == Variable && node.get_property("kind") == "variable")
            WriteVarToVarsFile(g_GraphExecutor, node.name, node.get_property("type"), node.get_property("value"),
                               scriptPath);
}

// Makes the folder when missing; false, told, when it cannot be made.
bool MakeFolder(const fs::path& folder) {
    std::error_code error;
    if (folder.empty() || fs::create_directories(folder, error) || !error) return true;
    return Tell("Cannot create folder " + folder.string() + ": " + error.message(), false);
}

}  // namespace

GraphSavePaths GraphSavePathsFor(const std::string& scriptPath) {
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

std::string NewGraphScriptPath(const std::string& scriptName) {
    std::string_view stem = scriptName;
    for (const std::string_view suffix : {kDataSuffix, kLuaSuffix})
        if (stem.ends_with(suffix)) stem.remove_suffix(suffix.size());
    const bool plain = !stem.empty() && stem != "." && stem != ".." &&
                       stem.find_first_of("/\\:") == std::string_view::npos;
    return plain ? kNewGraphFolder + std::string(stem) + std::string(kDataSuffix) : std::string();
}

bool SaveEditedGraph() {
    const std::string scriptPath = SaveTarget();
    if (scriptPath.empty()) return false;
    const GraphSavePaths paths = GraphSavePathsFor(scriptPath);
    const std::string data = paths.data.string(), code = paths.code.string();
    if (!MakeFolder(paths.data.parent_path())) return false;
    if (!SaveGraphData(data)) return Tell("Could not save graph " + data, false);
    // The data form is what opening the script reads back: from here the graph is saved.
    if (g_NodeEditorState.currentScriptPath.empty()) {
        AdoptScriptPath(data);
        StoreDeclaredVariables(data);
    }
    g_NodeEditorState.savedSnapshot = GraphSnapshot();
    if (!MakeFolder(paths.codeFolder)) return false;
    if (!BuildGraph(g_GraphExecutor, code)) return Tell("Could not save graph code " + code, false);
    return Tell("Saved graph " + data + " and its code " + code, true);
}

void OpenGraphScript(const std::string& scriptPath) {
    g_GraphExecutor.ClearNodes();
    g_GraphExecutor.ClearLinks();
    g_GraphExecutor.nextId = 1;
    g_GraphExecutor.selectedNodeId = -1;
    g_NodeEditorState.nodeNameSourceId = -1;
    // Set before loading: a code-form file's variables are stored beside it.
    AdoptScriptPath(scriptPath);
    LoadScript(g_GraphExecutor, scriptPath);
    g_NodeEditorState.savedSnapshot = GraphSnapshot();
}

void RequestOpenGraphScript(const std::string& scriptPath) {
    Request(PendingAction::Open, scriptPath);
}

void RequestCloseNodeEditor() {
    Request(PendingAction::Close, {});
}

std::string GraphSnapshot() {
    if (g_GraphExecutor.Nodes().empty() && g_GraphExecutor.Links().empty()) return {};
    NodeGraphExecutor copy;
    for (Node node : g_GraphExecutor.Nodes()) {
        std::erase_if(node.properties, [](const auto& property) {
            return property.second.empty() || IsRunState(property.first);
        });
        copy.AddNode(std::move(node));
    }
    for (const NodeLink& link : g_GraphExecutor.Links()) copy.AddLink(link);
    return GraphDataText(copy);
}

bool HasUnsavedChanges() {
    return GraphSnapshot() != g_NodeEditorState.savedSnapshot;
}

void AnswerUnsavedChanges(bool save, bool proceed) {
    const PendingAction action = g_NodeEditorState.pendingAction;
    const std::string path = g_NodeEditorState.pendingPath;
    g_NodeEditorState.pendingAction = PendingAction::None;
    g_NodeEditorState.pendingPath.clear();
    if (save && !SaveEditedGraph()) return;
    if (proceed) Proceed(action, path);
}
