// The editor library's globals, in the order they must be built.
#include "orvEditor/editor_globals.h"

#include "orvLua/state.h"
#include "orvRender/default_ui_context.h"

IUIContext* g_UIContext = new DefaultUIContext();
float g_UIScale = 1.0f;
GraphVariableRegistry g_GraphVariables;
NodeGraphExecutor g_GraphExecutor;
NodeEditorState g_NodeEditorState;
orvlua::State g_LuaState{orvlua::Libs::None};
std::vector<std::shared_ptr<NodeGraphExecutor>> g_RunningScripts;
std::set<std::string> g_LocalVarNames;
