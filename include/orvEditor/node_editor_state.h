// The node editor's process-wide state: canvas pan, where the palette puts new nodes,
// the link being dragged and the editor's text fields.
#pragma once

#include <imgui/imgui.h>

#include <cstdint>
#include <string>

// A link drag started on an output pin; no source is id -1 and an empty pin.
struct LinkDrag {
    bool active = false;
    std::int32_t sourceNodeId = -1;
    std::string sourcePin;
};

struct NodeEditorState {
    std::string currentScriptPath;  // the graph script being edited
    ImVec2 panOffset;
    ImVec2 canvasOrigin;     // screen position of canvas (0, 0) in the last frame drawn
    ImVec2 newNodePosition;  // canvas coordinates
    char searchBuffer[128] = "";
    bool showGlobalVars = false;
    LinkDrag linkDrag;
    char newVariableName[64] = "myVar";
    std::int32_t nameCounter = 1;  // for unique default variable names
    char nodeNameBuffer[128] = "";
    std::int32_t nodeNameSourceId = -1;  // the node nodeNameBuffer was filled from
};
