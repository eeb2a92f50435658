// The shell's commands that scripts, graphs, buttons and the console call by name:
// projects, the update download, tutorials, language, display toggles, the UI state,
// panels hidden on outside clicks and the mouse position. Safe without a UI context.
#pragma once

#include <functional>
#include <string>

// What the shell asks of the canvas. Each hook is empty until the canvas installs it; an
// empty hook does nothing (and answers false).
struct ShellCanvasHooks {
    std::function<void(const std::string& panelName)> hidePanelsOnOutsideClick;
    std::function<void()> saveUIState;  // writes "ui_state.lua"
    std::function<void()> loadUIState;  // reads "ui_state.lua"
    std::function<void(const std::string& panelName, const std::string& labelName, const std::string& text)>
        setLabelText;
    std::function<bool(const std::string& panelName, const std::string& elementName, const std::string& textureName)>
        setImageTextureByName;
};
ShellCanvasHooks& GetShellCanvasHooks();

// True when name may be one path component of a project: not empty, not absolute, no "..",
// no '/' or '\', no NUL.
bool IsProjectComponent(const std::string& name);
// Writes "../projects/<projectName>/<filename>.orvProj" whole, four Lua-quoted assignments;
// creates the folder when missing. False (reported on standard error) for a refused name, a
// folder that cannot be made or a failed write; true after "[CreateProjectFile] Lua file created: ".
bool CreateProjectFile(std::string projectName, std::string filename, std::string description,
                       std::string modelPaths);
// Asks orvNetwork to save the configured "update_url" as "update.zip" (never runs it); on
// success "update_result" = "Done!", shown in label "updater_ind" of panel "UpdateToast".
bool DownloadLatestUpdate();

// Reloads the tutorial tables from their files.
void ReloadLuaConfigs();
// tutorial_step = tutorial_text = 1, then ShowTutorialStep(1).
void ResetTutorial();
// The value of "tutorial_step".
int GetCurrentTutorialStep();
// tutorialTable[index].text, setting "tutorial_step" and "tutorial_text" to index; " " (and
// nothing set) when there is no such text.
std::string ShowTutorialStep(int index);
// tutorialStep[index].text, setting "tutorial_text" to index; " " when there is none.
std::string ShowTutorialStepText(int index);
// tutorialStep[tutorial_step].icon, or "".
std::string GetCurrentTutorialIcon();

// Loads the labels of langCode and logs "Language changed to: <code>"; a refused code
// changes nothing and is logged as refused.
void ChangeLanguage(std::string langCode);

// Each flips its registered bool and answers the new value.
bool TogglWireframe();     // "wireframe"
bool SetStyle();           // "DarkStyle"
bool TogglCameraSnap();    // "camera_snap"
void ToggleToolNormalsLineFlip();  // "tool_normals_line_flip"
// The value of "draw_guizmo".
bool isDrawGuizmo();

// Through the canvas hooks: write / read "ui_state.lua".
void SaveUIState();
void LoadState();
// Hides the panels named panelName on an outside click, unless "ui_editor_mode" is on.
void AutoHideTargetPanels(std::string panelName);
// The UI context's mouse position; 0 without a context.
float getMousePosX();
float getMousePosY();
// Through the canvas hook; false without a canvas.
bool SetImageTextureByName(const std::string& panelName, const std::string& elementName,
                           const std::string& textureName);

// The selected model's normals negated and its triangles' winding reversed; nothing without
// a selected model with vertices and indices.
void FlipSelectedObjectNormals();
// Graph scripts are not stopped by name: does nothing.
void StopLuaScript(const std::string& scriptName);
