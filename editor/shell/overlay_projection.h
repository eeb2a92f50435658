// What the overlays share: world points into the display through the camera, and the world ray
// under the UI's mouse.
#pragma once

#include <imgui.h>

#include <cfloat>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "orvEditor/editor_globals.h"
#include "orvGeometry/geometry.h"
#include "orvModelCreator/tool_state.h"
#include "orvRender/render_globals.h"

struct OverlayProjection {
    // Takes the display size from the context's IO; valid is false without one.
    OverlayProjection() {
        const ImGuiIO* io = g_UIContext->GetIO();
        if (io == nullptr) return;
        display = glm::vec2(io->DisplaySize.x, io->DisplaySize.y);
        valid = true;
    }
    // Projects into a display of the given size.
    explicit OverlayProjection(const glm::vec2& displaySize) : valid(true), display(displaySize) {}

    // The screen point of a world point.
    ImVec2 ToScreen(const glm::vec3& point) const {
        const glm::vec2 p =
            orvgeom::meshGeometry::WorldToScreen(point, camera.view, camera.projection, display);
        return ImVec2(p.x, p.y);
    }

    // The world ray under the mouse, unit direction; false while the mouse is not over the display.
    bool CursorRay(glm::vec3& origin, glm::vec3& direction) const {
        const ImVec2 mouse = g_UIContext->GetMousePos();
        if (!valid || !(mouse.x > -FLT_MAX / 2) || !(mouse.y > -FLT_MAX / 2)) return false;
        GetCameraRayFromCursor(camera.view, camera.projection, glm::vec2(mouse.x, mouse.y), display, origin,
                               direction);
        const float length = glm::length(direction);
        if (!(length > 0.0f)) return false;
        direction /= length;
        return true;
    }

    bool valid = false;
    glm::vec2 display{0.0f};
};
