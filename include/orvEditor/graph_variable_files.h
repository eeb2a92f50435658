// Graph variables: variable nodes that register their variable, the variables file kept
// beside a graph script ("<stem>_vars.lua"), and the loaders of those files.
#pragma once

#include <imgui/imgui.h>

#include <cstdint>
#include <string>

class GraphVariableRegistry;
class NodeGraphExecutor;

// The variables file of a script: its folder, its stem (the name less its last extension)
// and "_vars.lua"; scripts/door.graph.lua -> scripts/door.graph_vars.lua.
std::string VarsFilePath(const std::string& scriptPath);

// Appends a Variable node, registers the variable in g_GraphVariables (an "int" or
// "float" text without a number registers a string), adds the name to g_LocalVarNames and
// stores it in the executor's variables file when the executor has a script path.
// Returns the node's id.
std::int32_t CreateVariableNode(NodeGraphExecutor& executor, const std::string& name, const std::string& type,
                                const std::string& value, ImVec2 position);

// Adds or updates the entry name in the variables file of scriptPath, rewriting the file
// whole; nothing for a name not in g_LocalVarNames or an empty script path. A file that
// does not read is left as it is; every failure is reported on standard error.
void WriteVarToVarsFile(NodeGraphExecutor& executor, const std::string& name, const std::string& type,
                        const std::string& value, const std::string& scriptPath);
// Removes the entry name from the variables file of scriptPath; writes (and says so on
// standard output) only when an entry was removed.
void RemoveVarFromVarsFile(const std::string& name, const std::string& scriptPath);

// While one lives, the variables files changed above are read once and written once, whole,
// when the outermost batch ends, so a script declaring many variables costs one write.
class VarsFileBatch {
public:
    VarsFileBatch();
    ~VarsFileBatch();
    VarsFileBatch(const VarsFileBatch&) = delete;
    VarsFileBatch& operator=(const VarsFileBatch&) = delete;
};

// Registers the variables of every "_vars.lua" file below folder: on disk below "../"
// folder (where they are saved), then in the archives below folder "/". A file that fails
// is reported and registers nothing; the last registration of a name stands.
void LoadLocalVarsFromFile(const std::string& folder, GraphVariableRegistry& registry);
// Registers the bool, int, float and string variables of one variables file (archives
// first, then disk) as global variables.
void ReloadGlobalVars(const std::string& path);
// Records a name in the set of logged variable names (seeded from "auto_registry_log.txt").
void LogVariableName(const std::string& name);
