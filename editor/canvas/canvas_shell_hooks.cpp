// Installs the canvas side of the shell's hooks while the library loads, so the shell's
// label, image and outside-click commands reach the panels.
#include "orvEditor/canvas_ui.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/panel_functions.h"
#include "orvEditor/shell_commands.h"

namespace {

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
    return true;
}();

}  // namespace
