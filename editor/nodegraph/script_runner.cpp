// The graph-script runner (see script_runner.h). A start replaces the running script of
// the same name, builds a fresh executor through BuildGraph(ctx) in g_LuaState, runs its
// Entry nodes and keeps it in g_RunningScripts.
#include "orvEditor/script_runner.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "folder_walk.h"
#include "orvCore/file_io.h"
#include "orvCore/logger.h"
#include "orvCore/virtual_file_system.h"
#include "orvEditor/auto_function.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/event_runtime.h"
#include "orvEditor/function_registry.h"
#include "orvEditor/graph_execution.h"
#include "orvLua/orvlua.h"
#include "orvModelCreator/tool_state.h"
#include "orvRender/render_globals.h"
#include "script_environment.h"

namespace {

using orv::nodegraph::ScriptGraph;

const AutoFunctionN<const std::string&, const std::string&> reg_TriggerScriptNode("LuaCall_TriggerScriptNode",
                                                                                  &LuaCall_TriggerScriptNode,
                                                                                  {"scriptName", "nodeName"});

// Starts nest when a script's build or Entry run starts another; a script that starts
// itself would otherwise recurse until the stack ends.
constexpr std::size_t kMaxNestedStarts = 16;

// One start in progress, innermost last. A nested start of the same name replaces it too.
struct ScriptStart {
    std::string name;
    bool replaced = false;
};
std::vector<ScriptStart*> g_startsInProgress;

class StartInProgress {
public:
    explicit StartInProgress(ScriptStart& start) { g_startsInProgress.push_back(&start); }
    ~StartInProgress() { g_startsInProgress.pop_back(); }
    StartInProgress(const StartInProgress&) = delete;
    StartInProgress& operator=(const StartInProgress&) = delete;
};

bool g_environmentRegistered = false;
int g_userActions = 0;  // UserAction objects alive
constexpr float kErrorToastSeconds = 4.0f;

// A script that fails on every frame of a slider drag toasts once, not once a frame.
bool ErrorToastDue(const std::string& message) {
    static std::string last;
    static std::chrono::steady_clock::time_point lastAt;
    const auto now = std::chrono::steady_clock::now();
    if (message == last && now - lastAt < std::chrono::duration<float>(kErrorToastSeconds)) return false;
    last = message;
    lastAt = now;
    return true;
}

std::string LastComponent(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// True (after a toast) when safe mode finds nothing to work on.
bool SafeModeRefuses() {
    const char* message = nullptr;
    if (!g_scene || g_scene->objects.empty())
        message = "Please load object";
    else if (!g_SelectionManager.selectedObject)
        message = "Please select an object";
    if (!message) return false;
    if (g_ToastReporter) g_ToastReporter->Push(message, 2.5f);
    return true;
}

void ReplaceRunning(const std::string& name) {
    std::erase_if(g_RunningScripts,
                  [&](const auto& running) { return running && running->scriptName == name; });
    for (ScriptStart* start : g_startsInProgress)
        if (start->name == name) start->replaced = true;
}

void RunEntryNodes(NodeGraphExecutor& executor) {
    std::vector<std::int32_t> entries;  // running nodes may add nodes
    for (const Node& node : executor.Nodes())
        if (node.type == Entry) entries.push_back(node.id);
    VisitedSet visited;
    for (std::int32_t id : entries) ExecuteNode(executor, id, visited);
}

// The start from the new executor on; failures are reported and leave it out of the list.
void BuildAndRun(const std::string& path, ScriptStart& start) {
    if (!g_environmentRegistered) {
        orv::nodegraph::RegisterScriptEnvironment(g_LuaState);
        g_environmentRegistered = true;
    }
    auto executor = std::make_shared<NodeGraphExecutor>();
    executor->scriptName = start.name;
    executor->ClearTextBuffers();
    for (int button = 0; button < 5; ++button) g_MouseButtonWasDown[button] = false;
    orvlua::SetGlobal(g_LuaState, "ctx", ScriptGraph{executor});
    // A script without BuildGraph must not run the one an earlier script left behind.
    orvlua::ClearGlobal(g_LuaState, "BuildGraph");
    const orvlua::RunStatus loaded = LoadScriptChunk(path);
    if (!loaded.Ok()) {
        ReportScriptError("[Lua] Error loading script: " + loaded.ErrorText());
        return;
    }
    if (orvlua::GlobalType(g_LuaState, "BuildGraph") != orvlua::Type::Function) {
        ReportScriptError("[Lua] BuildGraph(ctx) not defined");
        return;
    }
    const orvlua::RunResult built = orvlua::CallGlobal(g_LuaState, "BuildGraph", ScriptGraph{executor});
    if (!built.Ok()) {
        ReportScriptError("[Lua] BuildGraph failed: " + built.ErrorText());
        return;
    }
    executor->UpdateNextIdFromNodes();
    RunEntryNodes(*executor);
    if (start.replaced) return;  // a later start of this name, nested in this one, replaced it
    g_RunningScripts.push_back(std::move(executor));
}

}  // namespace

void RunLuaScript(const std::string& scriptName, const std::string& /*elementId*/, bool safeMode) {
    if (safeMode && SafeModeRefuses()) return;
    if (scriptName.empty()) return;
    const std::optional<std::string> path = FindScriptPath(scriptName);
    if (!path) return;
    ScriptStart start{LastComponent(scriptName)};
    if (g_startsInProgress.size() >= kMaxNestedStarts) {
        ReportScriptError("[Lua] Not starting " + start.name + ": scripts nested more than " +
                          std::to_string(kMaxNestedStarts) + " deep");
        return;
    }
    ReplaceRunning(start.name);
    StartInProgress inProgress(start);
    try {
        BuildAndRun(*path, start);
    } catch (const std::exception& e) {
        ReportScriptError(std::string("[Lua] Exception: ") + e.what());
    } catch (...) {
        if (orvlua::IsLuaUnwind()) throw;
        ReportScriptError("[Lua] Unknown error");
    }
}

void ReportScriptError(const std::string& message) {
    LOG.Error(message, 0, "script_runner.cpp", __LINE__);
    if (g_userActions > 0 && g_ToastReporter && ErrorToastDue(message))
        g_ToastReporter->Push(message, kErrorToastSeconds);
}

UserAction::UserAction() {
    ++g_userActions;
}

UserAction::~UserAction() {
    --g_userActions;
}

void LuaCall_RunScript(std::string scriptName, std::string elementId, bool safeMode) {
    RunLuaScript(scriptName, elementId, safeMode);
}

void LuaCall_TriggerScriptNode(const std::string& scriptName, const std::string& nodeName) {
    const std::string name = LastComponent(scriptName);
    std::shared_ptr<NodeGraphExecutor> executor;  // held: the node may replace the script
    for (const auto& running : g_RunningScripts) {
        if (running && running->scriptName == name) {
            executor = running;
            break;
        }
    }
    if (!executor) return;
    for (const Node& node : executor->Nodes()) {
        if (node.name != nodeName) continue;
        VisitedSet visited;
        ExecuteNode(*executor, node.id, visited);
        return;
    }
}

std::optional<std::string> FindScriptPath(const std::string& scriptName) {
    for (const std::string& key : g_VFS.ListFiles("scripts/"))
        if (LastComponent(key) == scriptName) return key;
    std::optional<std::string> found;
    orv::nodegraph::WalkFilesSorted("../scripts", [&](const std::filesystem::path& file) {
        if (file.filename().string() != scriptName) return false;
        found = file.generic_string();
        return true;
    });
    return found;
}

orvlua::RunStatus LoadScriptChunk(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (g_VFS.ReadFile(path, bytes))
        return orvlua::RunChunk(
            g_LuaState, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path);
    std::string text;
    if (!orv::ReadRegularFile(path, text)) return orvlua::RunStatus{LUA_ERRFILE, "cannot open " + path};
    return orvlua::RunChunk(g_LuaState, text, "@" + path);
}

const FunctionDescriptor* FindNodeFunction(const std::string& name) {
    return FindFunction(name);
}
