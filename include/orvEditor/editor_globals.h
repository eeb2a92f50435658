// The editor library's globals, built when the library loads.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "orvCore/graph_variable_registry.h"
#include "orvEditor/node_editor_state.h"
#include "orvEditor/node_graph.h"
#include "orvRender/ui_context.h"

namespace orvlua {
class State;
}

// The one UI context every drawing part of the editor uses; made at load, never deleted.
extern IUIContext* g_UIContext;
// The UI scale: 1.0 until the editor frame sets it from the window size.
extern float g_UIScale;
// Graph-local variables shared by every executor.
extern GraphVariableRegistry g_GraphVariables;
// The graph the node editor shows and edits.
extern NodeGraphExecutor g_GraphExecutor;
extern NodeEditorState g_NodeEditorState;
// The editor's one Lua state (no standard library): graph scripts, panels, UI state.
extern orvlua::State g_LuaState;
// Executors of the started graph scripts, in start order; entries may be empty. Walk a
// copy: running a node may start a script, which changes the list.
extern std::vector<std::shared_ptr<NodeGraphExecutor>> g_RunningScripts;
// Names declared by variable nodes; only these are written to variables files.
extern std::set<std::string> g_LocalVarNames;
