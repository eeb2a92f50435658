// Elements start their graph scripts through the graph-script runner; the progress bar
// and loaded buttons call global Lua functions of the editor's state.
#include <iostream>

#include "canvas_support.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/script_runner.h"
#include "orvLua/function.h"
#include "orvLua/state.h"

namespace canvas {

void RunElementScript(const std::string& script, const std::string& elementId, bool safeMode) {
    if (script.empty() || elementId.empty()) return;
    RunLuaScript(script, elementId, safeMode);
}

std::optional<float> CallProgressFunction(const std::string& functionName) {
    try {
        if (orvlua::GlobalType(g_LuaState, functionName.c_str()) != orvlua::Type::Function)
            return std::nullopt;
        const orvlua::Entry entry(g_LuaState, functionName);
        const orvlua::CallResult<float> result =
            orvlua::CallGlobalAs<float>(g_LuaState, functionName.c_str());
        LogOverLimit(entry);
        if (result.Ok()) return result.value;
        std::cerr << "[Lua] Script error: " << result.ErrorText() << "\n";
    } catch (const orvlua::Error& error) {  // a metamethod of the globals raised
        std::cerr << "[Lua] Script error: " << error.what() << "\n";
    }
    return std::nullopt;
}

void CallGlobalFunction(const std::string& functionName) {
    try {
        if (orvlua::GlobalType(g_LuaState, functionName.c_str()) != orvlua::Type::Function) return;
        const orvlua::Entry entry(g_LuaState, functionName);
        const orvlua::RunResult result = orvlua::CallGlobal(g_LuaState, functionName.c_str());
        LogOverLimit(entry);
        if (!result.Ok()) std::cerr << "[Lua] Script error: " << result.ErrorText() << "\n";
    } catch (const orvlua::Error& error) {  // a metamethod of the globals raised
        std::cerr << "[Lua] Script error: " << error.what() << "\n";
    }
}

}  // namespace canvas
