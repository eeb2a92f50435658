// Installs the shell's canvas hooks while the library loads, so the shell's label, image,
// outside-click and UI-state commands reach the panels; the canvas only offers them.
#include "orvEditor/canvas_ui.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/panel_functions.h"
#include "orvEditor/shell_commands.h"
#include "orvEditor/ui_state_file.h"

namespace {

constexpr const char* kStateFile = "ui_state.lua";

const bool installed = [] {
    ShellCanvasHooks& hooks = GetShellCanvasHooks();
    hooks.setLabelText = [](const std::string& panelName, const std::string& labelName,
                            const std::string& text) {
        SetLabelText(FindPanelByName_Wrapper(panelName), labelName, text);
    };
    hooks.setImageTextureByName = &SetImageTextureOnCanvas;
    hooks.hidePanelsOnOutsideClick = [](const std::string& panelName) {
        if (g_UIContext) HidePanelsOnOutsideClick(panelName);  // it reads the context's mouse
    };
    hooks.saveUIState = [] { Flush(kStateFile); };
    hooks.loadUIState = [] { LoadUIState(kStateFile); };
    return true;
}();

}  // namespace
