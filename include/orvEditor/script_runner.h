// Graph scripts: Lua files defining BuildGraph(ctx) that build a graph, run its Entry
// nodes and stay in the running list until a script of the same name replaces them.
#pragma once

#include <optional>
#include <string>

struct FunctionDescriptor;
namespace orvlua {
struct RunStatus;
}

// Starts the graph script found under that file name (archives' "scripts/" first, then
// "../scripts" on disk). With safeMode, an empty scene or no selection shows a toast
// instead. Never throws; failures go to ReportScriptError. elementId is unused.
void RunLuaScript(const std::string& scriptName, const std::string& elementId, bool safeMode);
// RunLuaScript with copies of the arguments (the registered and Lua-visible form).
void LuaCall_RunScript(std::string scriptName, std::string elementId, bool safeMode);
// Runs the first node named nodeName of the running script of that name; nothing when
// either is missing.
void LuaCall_TriggerScriptNode(const std::string& scriptName, const std::string& nodeName);

// Logs a script's error (so the console and the log file show it); while a UserAction
// lives, a toast shows it too.
void ReportScriptError(const std::string& message);

// Marks what runs while it lives as started by the user's click: its script errors also
// show as toasts.
class UserAction {
public:
    UserAction();
    ~UserAction();
    UserAction(const UserAction&) = delete;
    UserAction& operator=(const UserAction&) = delete;
};

// The archive key or disk path ('/' separators) of the first file whose last path
// component is scriptName; names with a folder part never match.
std::optional<std::string> FindScriptPath(const std::string& scriptName);
// Runs the file at path (archives first, then disk) as a text chunk in g_LuaState.
orvlua::RunStatus LoadScriptChunk(const std::string& path);
// The first function registered under exactly that name, or null.
const FunctionDescriptor* FindNodeFunction(const std::string& name);
