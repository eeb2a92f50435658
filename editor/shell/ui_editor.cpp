// The editor object: construction, destruction, the start-up sequence with its update check,
// and the loader of start-up variable values.
#include "orvEditor/ui_editor.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "orvCore/console_commands.h"
#include "orvCore/file_io.h"
#include "orvCore/platform_helpers.h"
#include "orvCore/variable_registry.h"
#include "orvCore/virtual_file_system.h"
#include "orvEditor/canvas_ui.h"
#include "orvEditor/console.h"
#include "orvEditor/content_browser.h"
#include "orvEditor/deformation_overlay.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/editor_variables.h"
#include "orvEditor/graph_variable_files.h"
#include "orvEditor/input_callbacks.h"
#include "orvEditor/lua_text.h"
#include "orvEditor/node_editor.h"
#include "orvEditor/object_pool.h"
#include "orvEditor/panel_file.h"
#include "orvEditor/panel_functions.h"
#include "orvEditor/reporters.h"
#include "orvEditor/script_runner.h"
#include "orvEditor/ui_state_file.h"
#include "orvGameplay/gameplay.h"
#include "orvLua/orvlua.h"
#include "orvModelCreator/reporters.h"
#include "orvModelCreator/tool_state.h"
#include "orvNetwork/network.h"
#include "orvRender/input_callbacks.h"
#include "ui_editor_objects.h"

ConfigManager g_ProgramConfig;
ConfigManager g_VersionConfig;
ModelCreatorCore g_ModelCreatorCore;
ContentBrowser* const g_ContentBrowserNav = new ContentBrowser();

namespace {

constexpr const char* kVarsFile = "../scripts/vars.lua";

FunctionsRegister g_GameplayFunctions;

// The update check: the local version from the version file, the network's answer into the
// update variables, the answer on standard output.
void CheckForUpdate() {
    g_VersionConfig.loadConfig(getExecutableDir() + "/version.cfg");
    const std::string local = g_VersionConfig.getConfigValue("version");
    GetRegisteredVar<std::string>("local_version") = local;
    bool& showUpdatePanel = GetRegisteredVar<bool>("show_update_panel");
    if (is_update_available(local)) {
        GetRegisteredVar<std::string>("remote_version") = get_remote_version();
        GetRegisteredVar<std::string>("update_description") = get_update_description();
        showUpdatePanel = true;
        std::cout << "[Updater] New version available: " << GetRegisteredVar<std::string>("remote_version")
                  << "\n";
    } else {
        showUpdatePanel = false;
        std::cout << "[Updater] Application is up to date.\n";
    }
    if (!showUpdatePanel) return;
    if (UIPanel* toast = FindPanelByName("UpdateToast")) toast->visible = true;
    SetLabelText(FindPanelByName_Wrapper("UpdateToast"), "update_description",
                 GetRegisteredVar<std::string>("update_description"));
}

std::optional<std::string> ReadFromArchivesOrDisk(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (g_VFS.ReadFile(path, bytes)) return std::string(bytes.begin(), bytes.end());
    std::string text;
    if (orv::ReadRegularFile(path, text)) return text;
    return std::nullopt;
}

// A field of an entry as text: strings as they are, numbers in Lua's form, booleans as
// "true"/"false" (which every registered type reads), anything else empty.
std::string FieldText(const orvlua::Table& entry, const char* field) {
    if (entry.TypeOf(field) == orvlua::Type::Boolean)
        return entry.GetOr<bool>(field, false) ? "true" : "false";
    return entry.GetText(field).value_or("");
}

// One entry of vars.lua; a value its variable's type cannot take is reported and skipped.
void ApplyVar(const std::string& name, const std::string& value) {
    try {
        SetRegisteredFromString(name, value);
    } catch (const std::logic_error& e) {  // no number, or out of range
        std::cerr << "[Lua] vars.lua: cannot set " << LuaQuote(name) << " to " << LuaQuote(value) << " ("
                  << e.what() << ")\n";
    }
}

}  // namespace

UIEditor::UIEditor() {
    consoleVisible = false;
}

UIEditor::~UIEditor() {
    g_UIContext->Destroy();
    if (g_console == nullptr) return;
    ObjectPool<Console>::Release(g_console);
    g_console = nullptr;
}

namespace {

// The variables the libraries registered as they loaded, before start-up adds any.
void LogVariablesRegisteredAtLoad() {
    std::vector<std::string> names;
    for (const auto& [name, var] : GetVarRegistry()) names.push_back(name);
    std::sort(names.begin(), names.end());
    LogRegisteredVariables(names);
}

}  // namespace

void UIEditor::InitEditor() {
    LogVariablesRegisteredAtLoad();
    g_UIContext->Create();
    g_ProgressReporter = &g_UIProgressReporter;
    mc_ProgressReporter = &g_UIProgressReporter;
    g_ToastReporter = &g_UIToastReporter;
    ms_ToastReporter = &g_UIToastReporter;
    ConsoleCommands::InitBuiltInCommands();
    g_ProgramConfig.loadConfig(CONFIG::PATHS.editorConfigPath);
    LoadCanvasPanels("scripts/ui_panel.lua");
    LoadLocalVarsFromFile("scripts", g_GraphVariables);
    GetContentBrowserState().openGraphScript = RequestOpenGraphScript;
    g_GameplayFunctions.InitGameplay();
    ActivateTool(0);
    g_ModelCreatorCore.Start();
    RegisterInputCallbacks({onMouseMove, onMouseClick, onKey});
    RegisterTools();
    CheckForUpdate();
    LoadUIState("ui_state.lua");
    RunLuaScript("autorun.lua", "autorun", false);
    RunLuaScript("run_application.lua", "run_application", false);
    RegisterSetDeformationOverlayCallback(OnDeformationOverlay);
}

void UIEditor::LoadVariablesFromLuaFileToRuntime() {
    const std::optional<std::string> text = ReadFromArchivesOrDisk(kVarsFile);
    if (!text) {
        std::cerr << "[Lua] Failed to load vars.lua: cannot open " << kVarsFile << "\n";
        return;
    }
    try {
        orvlua::State state(orvlua::Libs::None, kVarsFile);
        const orvlua::RunResult run = orvlua::RunChunk(state, *text, std::string("@") + kVarsFile);
        if (!run.Ok()) {
            std::cerr << "[Lua] Failed to load vars.lua: " << run.ErrorText() << "\n";
            return;
        }
        const std::optional<orvlua::Table> variables =
            orvlua::Table::Globals(state.Raw()).Get<orvlua::Table>("variables");
        if (!variables) {
            std::cerr << "[Lua] No 'variables' table found in " << kVarsFile << "\n";
            return;
        }
        std::vector<std::pair<std::string, std::string>> entries;
        variables->ForEachPair([&](const orvlua::Slot&, const orvlua::Slot& value) {
            if (value.GetType() != orvlua::Type::Table) return;
            const orvlua::Table entry = *value.Get<orvlua::Table>();
            entries.emplace_back(FieldText(entry, "name"), FieldText(entry, "value"));
        });
        for (const auto& [name, value] : entries)
            if (!name.empty()) ApplyVar(name, value);
    } catch (const std::exception& e) {  // over a limit of the file, or no memory
        std::cerr << "[Lua] Failed to load vars.lua: " << e.what() << "\n";
    }
}
