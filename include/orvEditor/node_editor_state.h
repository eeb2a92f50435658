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

// What waits for the answer to the unsaved-changes question.
enum class PendingAction { None, Open, Close };

struct NodeEditorState {
    std::string currentScriptPath;  // the graph script being edited
    std::string savedSnapshot;      // the graph as last opened or saved (GraphSnapshot)
    PendingAction pendingAction = PendingAction::None;
    std::string pendingPath;  // the script to open once answered
    bool askUnsaved = false;  // the question opens in the next frame
    ImVec2 panOffset;
    ImVec2 canvasOrigin;     // screen position of canvas (0, 0) in the last frame drawn
    ImVec2 canvasMin;        // the canvas's visible screen rectangle in the last frame drawn
    ImVec2 canvasMax;
    ImVec2 newNodePosition;  // canvas coordinates
    char searchBuffer[128] = "";
    bool showGlobalVars = false;
    LinkDrag linkDrag;
    char newVariableName[64] = "myVar";
    std::int32_t nameCounter = 1;  // for unique default variable names
    char nodeNameBuffer[128] = "";
    std::int32_t nodeNameSourceId = -1;  // the node nodeNameBuffer was filled from
};
