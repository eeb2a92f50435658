// The core library's globals, defined in this one file in the order they must be
// built; unloading destroys them in reverse, so later ones may use earlier ones.
#include "orvCore/build_info.h"
#include "orvCore/config.h"
#include "orvCore/console_commands.h"
#include "orvCore/logger.h"
#include "orvCore/shared_records.h"
#include "orvCore/time_system.h"
#include "orvCore/undo_redo.h"
#include "orvCore/utils.h"
#include "orvCore/variable_registry.h"
#include "orvCore/virtual_file_system.h"

// 1. console command table
ConsoleCommands::CommandMap ConsoleCommands::commands;
// 2. build strings
const std::string g_BuildFullString = "Orvane Engine v1.0.5 build 250728-0019 (bd1506f)";
const std::string g_BuildDateString = "28.07.25 [00:19:06]";
const std::string g_BuildCode = "250728-0019";
const std::string g_BuildVersionString = "1.0.5";
const std::string g_BuildCommitHash = "bd1506f";
// 3. CONFIG::PATHS
ConfigPaths CONFIG::PATHS;
// 4. templateLibrary
std::vector<NodeTemplateMetadata> templateLibrary;
// 5. the logger
Logger<double> LOG;
// 6. pooled-instance storage
PooledInstanceRegistry::Storage PooledInstanceRegistry::storage;
// 7. global variable registry
VarRegistry g_VarRegistry;
// 8. g_undoManager
CommandUndoRedoManager g_undoManager;
// 9. g_VFS
VirtualFileSystem g_VFS;
// The frame clock's times: zero until the first Init, set before any constructor runs,
// so they take no place in the order above.
constinit std::int64_t TimeSystem::startNs = 0;
constinit std::int64_t TimeSystem::currentNs = 0;
constinit std::int64_t TimeSystem::previousNs = 0;
