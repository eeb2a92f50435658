// The editor object the host drives: constructed once, InitEditor once before the first
// frame, DrawEventTick every frame on the UI thread; and the frame state it keeps.
#pragma once

#include <imgui.h>

#include <glm/vec3.hpp>
#include <string>

#include "orvCore/config.h"

class UIEditor {
public:
    bool consoleVisible = false;  // toggled by the grave-accent key

    UIEditor();
    // Destroys the UI context's resources (call it while the host's GL context is current).
    ~UIEditor();
    UIEditor(const UIEditor&) = delete;
    UIEditor& operator=(const UIEditor&) = delete;

    // The start-up sequence: context, configuration, graph variables, tools, input callbacks,
    // the update check, the start-up scripts, the deformation-overlay callback. Throws
    // "Variable not found: " when a variable it writes is not registered.
    void InitEditor();
    // One frame, from the window size check to EndFrame. A missing variable throws
    // "Variable not found: " and ends the frame there; the host recovers the frame.
    void DrawEventTick();
    // Restyles (ApplyStyleScale) when the host window's pixel size changed since the last call.
    void UpdateWindowSize();
    // The console key and window, then the gizmo debug window.
    void Inputs();
    // The "Gizmo Debug Info" window when show is true.
    void GuizmoDebugInfo(bool show);
    // Sets registered variables from the name/value entries of "../scripts/vars.lua"
    // (archives first, then disk), read as data; failures are reported on standard error.
    void LoadVariablesFromLuaFileToRuntime();
};

// The frame's editor-wide state (with g_UIScale of editor_globals.h).
extern ImVec2 lastDisplaySize;  // (-1, -1) at load
extern ImVec2 currentSize;      // the last display size, (1280, 720) at load
extern ImVec2 canvasScale;      // per-axis scale handed to the canvas, each 0.75 to 2
extern ImVec2 canvasOrigin;     // offset handed to the canvas
// The copies the canvas pass publishes for the panel-positioning functions, so a script run
// mid-frame sees one placement even when the UI Editor window moves the canvas.
extern ImVec2 publishedCanvasScale;
extern ImVec2 publishedCanvasOrigin;
extern bool styleDirty;                // the font waits for a reload at g_UIScale
extern bool debugKeyLatch;             // Ctrl+E held since its toggle
extern ConfigManager g_ProgramConfig;  // the program configuration
extern ConfigManager g_VersionConfig;  // the version file beside the executable

// The context's style scaled by g_UIScale (paddings, spacing, scroll bar, rounding).
void ApplyStyleScale();
// The canvas part of the frame: the view cube over whatever the canvas draws.
void EditorCanvasPass();
// Draws text in opaque yellow at the screen point of a world position; nothing behind the
// camera or for an empty text.
void DrawWorldLabel(const glm::vec3& position, const std::string& text);
