// The shell's script commands (see shell_commands.h). Every command runs without a frame:
// the console, graphs and the registry fuzzer call them at any time.
#include "orvEditor/shell_commands.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <system_error>

#include "../registry/clear_triangles_registration.h"
#include "orvCore/config.h"
#include "orvCore/file_io.h"
#include "orvCore/logger.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/editor_variables.h"
#include "orvEditor/label_localization.h"
#include "orvEditor/lua_text.h"
#include "orvLua/table.h"
#include "orvLuaBuilder/lua_builder.h"
#include "orvModelCreator/tool_state.h"
#include "orvNetwork/network.h"
#include "orvRender/render_globals.h"
#include "orvRender/ui_context.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kProjectsFolder = "../projects/";
constexpr const char* kUpdateTarget = "update.zip";

std::string ProjectFileText(const std::string& projectName, const std::string& filename,
                            const std::string& description, const std::string& modelPaths) {
    return "project_name = " + LuaQuote(projectName) + "\nfilename = " + LuaQuote(filename) +
           "\ndescription = " + LuaQuote(description) + "\nmodel_paths = " + LuaQuote(modelPaths) + "\n";
}

// The text field of entry index of a tutorial table, when both exist.
std::optional<std::string> TutorialField(const orvlua::Ref& table, int index, const char* field) {
    const orvlua::Table tutorial(table);
    const std::optional<orvlua::Table> entry = tutorial.Get<orvlua::Table>(index);
    if (!entry) return std::nullopt;
    return entry->Get<std::string>(field);
}

bool Flip(const char* name) {
    bool& value = GetRegisteredVar<bool>(name);
    value = !value;
    return value;
}

std::string UpdateUrl() {
    ConfigSystem& configs = ConfigSystem::Get();
    return configs.has("settings") ? configs.get("settings").getConfigValue("update_url") : std::string();
}

}  // namespace

ShellCanvasHooks& GetShellCanvasHooks() {
    static ShellCanvasHooks hooks;
    return hooks;
}

bool IsProjectComponent(const std::string& name) {
    return !name.empty() && name.find('\0') == std::string::npos && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find("..") == std::string::npos &&
           !fs::path(name).is_absolute();
}

bool CreateProjectFile(std::string projectName, std::string filename, std::string description,
                       std::string modelPaths) {
    // Both names become path components: a name must never reach outside the projects folder.
    for (const std::string* name : {&projectName, &filename}) {
        if (!IsProjectComponent(*name)) {
            std::cerr << "[CreateProjectFile] Refused name: " << LuaQuote(*name) << '\n';
            return false;
        }
    }
    const fs::path folder = fs::path(kProjectsFolder + projectName);
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        fs::create_directories(folder, error);
        if (error || !fs::is_directory(folder, error)) {
            std::cerr << "[CreateProjectFile] Failed to create directory: " << folder << '\n';
            return false;
        }
    }
    const fs::path file = folder / (filename + ".orvProj");
    if (!orv::WriteFileAtomically(file.string(), ProjectFileText(projectName, filename, description, modelPaths))) {
        std::cerr << "[CreateProjectFile] Failed to create Lua file: " << file << '\n';
        return false;
    }
    std::cout << "[CreateProjectFile] Lua file created: " << file << '\n';
    return true;
}

bool DownloadLatestUpdate() {
    const std::string url = UpdateUrl();
    // The archive is only saved: nothing downloaded is ever run.
    if (url.empty() || !download_update(url, kUpdateTarget)) {
        LOG.Error("[Updater] Failed to download update!", 0, "orvEditor", 116);
        return false;
    }
    std::string& result = GetRegisteredVar<std::string>("update_result");
    result = "Done!";
    if (const auto& setLabel = GetShellCanvasHooks().setLabelText) setLabel("UpdateToast", "updater_ind", result);
    LOG.Info(std::string("[Updater] Update downloaded successfully: ") + kUpdateTarget, 0);
    return true;
}

void ReloadLuaConfigs() {
    orvlb::LoadTutorialTextLua("scripts/ui_modeler/tutorial/tutorial.lua");
    orvlb::LoadTutorialStepLua("scripts/ui_modeler/tutorial/tutorial_text.lua");
}

void ResetTutorial() {
    GetRegisteredVar<int>("tutorial_step") = 1;
    GetRegisteredVar<int>("tutorial_text") = 1;
    ShowTutorialStep(1);
}

int GetCurrentTutorialStep() { return GetRegisteredVar<int>("tutorial_step"); }

std::string ShowTutorialStep(int index) {
    int& step = GetRegisteredVar<int>("tutorial_step");
    int& text = GetRegisteredVar<int>("tutorial_text");
    const std::optional<std::string> shown = TutorialField(orvlb::tutorialTable, index, "text");
    if (!shown) return " ";
    step = index;
    text = index;
    return *shown;
}

std::string ShowTutorialStepText(int index) {
    int& text = GetRegisteredVar<int>("tutorial_text");
    const std::optional<std::string> shown = TutorialField(orvlb::tutorialStep, index, "text");
    if (!shown) return " ";
    text = index;
    return *shown;
}

std::string GetCurrentTutorialIcon() {
    return TutorialField(orvlb::tutorialStep, GetRegisteredVar<int>("tutorial_step"), "icon").value_or("");
}

void ChangeLanguage(std::string langCode) {
    LoadLabelTranslations(langCode);  // logs a refused code itself
    if (IsLanguageCode(langCode)) LOG.Info("Language changed to: " + langCode, 0);
}

bool TogglWireframe() { return Flip("wireframe"); }
bool SetStyle() { return Flip("DarkStyle"); }
bool TogglCameraSnap() { return Flip("camera_snap"); }
void ToggleToolNormalsLineFlip() { Flip("tool_normals_line_flip"); }
bool isDrawGuizmo() { return GetRegisteredVar<bool>("draw_guizmo"); }

void SaveUIState() {
    if (const auto& save = GetShellCanvasHooks().saveUIState) save();
}

void LoadState() {
    if (const auto& load = GetShellCanvasHooks().loadUIState) load();
}

void AutoHideTargetPanels(std::string panelName) {
    if (GetRegisteredVar<bool>("ui_editor_mode")) return;
    if (const auto& hide = GetShellCanvasHooks().hidePanelsOnOutsideClick) hide(panelName);
}

float getMousePosX() { return g_UIContext ? g_UIContext->GetMousePos().x : 0.0f; }
float getMousePosY() { return g_UIContext ? g_UIContext->GetMousePos().y : 0.0f; }

bool SetImageTextureByName(const std::string& panelName, const std::string& elementName,
                           const std::string& textureName) {
    const auto& set = GetShellCanvasHooks().setImageTextureByName;
    return set && set(panelName, elementName, textureName);
}

void FlipSelectedObjectNormals() {
    ModelObject* model = g_SelectionManager.selectedObject;
    if (!model || !model->mesh) return;
    StaticMesh& mesh = *model->mesh;
    if (mesh.vertices.empty() || mesh.indices.empty()) return;
    for (orvgeom::nsVertex& vertex : mesh.vertices) vertex.normal = -vertex.normal;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
}

void StopLuaScript(const std::string&) {}
