// The content browser: a bottom drawer over the project folders with a folder tree, a
// searchable tile view, quick-create of scripts, shaders, configs and folders, and a
// per-file menu (copy script reference, open in the external editor, delete, rename).
// Nothing it does overwrites an existing file or removes a folder that holds anything.
#pragma once

#include <imgui.h>

#include <functional>
#include <string>

class ContenBrowser {
public:
    using OpenFile = std::function<void(const std::string& path)>;

    // Draws the drawer for one frame; its height is 200 x scale.y. A double-clicked file
    // other than a .lua script goes to onOpen by its full path (onOpen may be empty).
    // Nothing while "EnableDebugMode" is false or not registered.
    void Draw(const ImVec2& scale, const ImVec2& unused, const OpenFile& onOpen);
    // "Content Browser".
    const char* TypeName() const { return "Content Browser"; }
};

// The browser's state, one per process.
struct ContentBrowserState {
    std::string root = "../";
    std::string current = "../";
    char search[128] = "";
    std::string contextTarget;  // full path of the file last right-clicked
    bool renameMode = false;
    std::string renameSource;  // context rename: the target; new-item rename: the new name
    char nameBuffer[128] = "";
    std::string pendingKind;    // ".lua", ".glsl", ".cfg" or "/" chosen this frame
    std::string pendingCreate;  // the kind to create after the tiles
    bool newItemRename = false;
    std::string deleteTarget;  // the file whose deletion waits for the user's answer
    float drawerY = -1.0f;  // below 0: not placed yet (the screen height on first draw)
    bool visible = false;
    float hideTimer = 0.0f;
    // The node editor's script opener for double-clicked .lua files; set at start-up.
    ContenBrowser::OpenFile openGraphScript;
};

// The one browser state.
ContentBrowserState& GetContentBrowserState();

// The icon file for an entry: the folder icon, else by the lower-cased name's suffix
// (".graph_vars.lua", ".graph.lua", ".lua"), then its extension; "" when none matches.
std::string ContentBrowserIconPath(const std::string& fileName, bool isFolder);

// Tile columns for an available width: whole 108-pixel tiles, at least 1.
int ContentBrowserColumns(float availableWidth);

// The script reference last copied from the browser, pasted by the element settings.
extern std::string g_CopiedScriptReference;
