// Elements start their graph scripts through the graph-script runner; the progress bar
// and loaded buttons call global Lua functions of the editor's state. Their errors go to
// the script runner's report; those of a click show as toasts too.
#include "canvas_support.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/script_runner.h"
#include "orvLua/function.h"
#include "orvLua/state.h"

namespace canvas {

namespace {

// A progress function runs every frame: an error is reported when it starts, not every frame.
std::string g_lastProgressError;

void ReportProgressError(const std::string& message) {
    if (message == g_lastProgressError) return;
    g_lastProgressError = message;
    ReportScriptError(message);
}

}  // namespace

void RunElementScript(const std::string& script, const std::string& elementId, bool safeMode) {
    if (script.empty() || elementId.empty()) return;
    const UserAction click;
    RunLuaScript(script, elementId, safeMode);
}

std::optional<float> CallProgressFunction(const std::string& functionName) {
    try {
        if (orvlua::GlobalType(g_LuaState, functionName.c_str()) != orvlua::Type::Function)
            return std::nullopt;
        const orvlua::CallResult<float> result =
            orvlua::CallGlobalAs<float>(g_LuaState, functionName.c_str());
        if (result.Ok()) {
            g_lastProgressError.clear();
            return result.value;
        }
        ReportProgressError("[Lua] Script error: " + result.ErrorText());
    } catch (const orvlua::Error& error) {  // a metamethod of the globals raised
        ReportProgressError(std::string("[Lua] Script error: ") + error.what());
    }
    return std::nullopt;
}

void CallGlobalFunction(const std::string& functionName) {
    const UserAction click;  // a loaded button's action
    try {
        if (orvlua::GlobalType(g_LuaState, functionName.c_str()) != orvlua::Type::Function) return;
        const orvlua::RunResult result = orvlua::CallGlobal(g_LuaState, functionName.c_str());
        if (!result.Ok()) ReportScriptError("[Lua] Script error: " + result.ErrorText());
    } catch (const orvlua::Error& error) {  // a metamethod of the globals raised
        ReportScriptError(std::string("[Lua] Script error: ") + error.what());
    }
}

}  // namespace canvas
