// The gizmo that places the current pontic: three axis handles that move it, turn it or scale it.
#pragma once

#include <imgui.h>

#include <glm/vec3.hpp>

// The gizmo's state between frames.
struct PrimitiveGizmo {
    glm::vec3 position{0.0f};
    glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // the pontic's frame, unit and orthogonal
    bool hovered[3] = {};
    bool dragging[3] = {};
    glm::vec3 lastPlaneHit{0.0f};  // the cursor's hit on the drag plane at the last move
    glm::vec3 dragStartDir{0.0f};  // a rotation's direction from the centre to that hit
    glm::vec3 scale{1.0f};         // accumulated per-axis scale
    int mode = 0;                  // 0 move, 1 rotate, 2 scale
};
// The editor's one primitive gizmo.
extern PrimitiveGizmo g_PrimitiveGizmo;

// In tool mode 18: draws the gizmo on drawList, lets a left drag on a handle move, turn or scale
// it (by mode), then hands position, rotation and scale to currentPontic and the prim_guizmo_*
// variables. Reads gizmoGlobalScale_pontic (throws "Variable not found: " without it).
void DrawPrimitiveGizmo(PrimitiveGizmo& gizmo, ImDrawList* drawList, const ImVec2& displaySize);
