// The text-engraving gizmo: two axes in the engraving plane slide the text, a ring turns it.
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "../registry/clear_triangles_registration.h"
#include "orvEditor/tool_overlays.h"
#include "overlay_projection.h"

namespace {

constexpr ImU32 kAxisColours[2] = {0xff6464ff, 0xff64ff64};  // u red, v green
constexpr ImU32 kActiveColour = 0xff00ffff;
constexpr ImU32 kRingColour = 0xb4ffffff;
constexpr int kRingSegments = 64;

// The drag in progress across frames.
struct TextGizmoDrag {
    int axis = -1;  // 0 u, 1 v, -1 none
    glm::vec3 lastHit{0.0f};
    bool rotating = false;
    glm::vec3 startDirection{0.0f};
};
TextGizmoDrag g_drag;

// The engraving plane and this frame's sizes.
struct Frame {
    glm::vec3 normal, axes[2], centre;
    float axisLength, pickRadius, ringRadius, ringTolerance;
};

Frame MakeFrame(const glm::vec3& unitNormal) {
    const TextEngravingState& text = g_TextEngravingState;
    Frame f;
    f.normal = unitNormal;
    const glm::vec3 helper = std::fabs(f.normal.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    f.axes[0] = glm::normalize(glm::cross(helper, f.normal));
    f.axes[1] = glm::normalize(glm::cross(f.normal, f.axes[0]));
    f.centre = text.origin + f.axes[0] * text.offsetU + f.axes[1] * text.offsetV;
    const float distance = glm::length(camera.position - f.centre);
    f.axisLength = std::clamp(0.1f * distance, 2.0f, 100.0f);
    f.pickRadius = 0.15f * f.axisLength;
    f.ringRadius = 1.3f * f.axisLength;
    f.ringTolerance = std::clamp(0.02f * distance, 5.0f, 25.0f);
    return f;
}

// How close the ray (unit direction, t >= 0) passes to the axis segment centre + axis * s, |s| <= length.
float RayToSegment(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& centre,
                   const glm::vec3& axis, float length) {
    const glm::vec3 w = origin - centre;
    const float b = glm::dot(direction, axis);
    const float denominator = 1.0f - b * b;
    const float along = glm::dot(axis, w);
    float s = denominator > 1e-6f ? (along - b * glm::dot(direction, w)) / denominator : along;
    s = std::clamp(s, -length, length);
    const glm::vec3 onAxis = centre + axis * s;
    const float t = std::max(0.0f, glm::dot(onAxis - origin, direction));
    return glm::length(origin + direction * t - onAxis);
}

// The axis under the cursor ray, nearest first, or -1.
int HoveredAxis(const Frame& f, const glm::vec3& origin, const glm::vec3& direction) {
    int best = -1;
    float bestDistance = f.pickRadius;
    for (int i = 0; i < 2; ++i) {
        const float distance = RayToSegment(origin, direction, f.centre, f.axes[i], f.axisLength);
        if (distance <= bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void SlideAlongAxis(const glm::vec3& hit, const glm::vec3& axis) {
    const float delta = glm::dot(hit - g_drag.lastHit, axis);
    g_drag.lastHit = hit;
    if (delta == 0.0f) return;
    (g_drag.axis == 0 ? g_TextEngravingState.offsetU : g_TextEngravingState.offsetV) += delta;
    UpdateTextPreview();
}

void Turn(const Frame& f, const glm::vec3& hit) {
    const glm::vec3 toHit = hit - f.centre;
    if (!(glm::length(toHit) > 0.0f)) return;
    const glm::vec3 direction = glm::normalize(toHit);
    float angle = std::acos(std::clamp(glm::dot(g_drag.startDirection, direction), -1.0f, 1.0f));
    if (glm::dot(glm::cross(g_drag.startDirection, direction), f.normal) < 0.0f) angle = -angle;
    g_drag.startDirection = direction;
    if (angle == 0.0f) return;
    const glm::quat turn(std::cos(angle / 2), 0.0f, 0.0f, std::sin(angle / 2));  // w first
    g_TextEngravingState.rotation = turn * g_TextEngravingState.rotation;
    UpdateTextPreview();
}

void DrawGizmo(const Frame& f, const OverlayProjection& projection, int hoveredAxis, bool ringHovered) {
    ImDrawList* drawList = g_UIContext->GetForegroundDrawList();
    const ImVec2 centre = projection.ToScreen(f.centre);
    for (int i = 0; i < 2; ++i) {
        const bool active = g_drag.axis == i || hoveredAxis == i;
        drawList->AddLine(centre, projection.ToScreen(f.centre + f.axes[i] * f.axisLength),
                          active ? kActiveColour : kAxisColours[i], active ? 10.0f : 5.0f);
    }
    ImVec2 ring[kRingSegments + 1];
    for (int k = 0; k <= kRingSegments; ++k) {
        const float a = 2.0f * static_cast<float>(M_PI) * static_cast<float>(k) / kRingSegments;
        ring[k] = projection.ToScreen(f.centre +
                                      (f.axes[0] * std::cos(a) + f.axes[1] * std::sin(a)) * f.ringRadius);
    }
    const bool ringActive = g_drag.rotating || ringHovered;
    drawList->AddPolyline(ring, kRingSegments + 1, ringActive ? kActiveColour : kRingColour,
                          ImDrawFlags_Closed, 10.0f);
}

}  // namespace

void DrawTextGizmo() {
    if (!g_TextGizmo.visible || !g_TextEngravingState.active) return;
    const float normalLength = glm::length(g_TextEngravingState.normal);
    if (!(normalLength > 0.0f) || !std::isfinite(normalLength)) return;  // no plane to draw in
    const OverlayProjection projection;
    if (!projection.valid) return;
    if (g_UIContext->IsMouseReleased(0)) g_drag = TextGizmoDrag{};

    glm::vec3 origin, direction, hit;
    const bool hasRay = projection.CursorRay(origin, direction);
    Frame f = MakeFrame(g_TextEngravingState.normal / normalLength);
    const bool onPlane = hasRay && orvgeom::IntersectWithPlane(origin, direction, f.centre, f.normal, hit);
    if (onPlane && g_drag.axis >= 0) {
        SlideAlongAxis(hit, f.axes[g_drag.axis]);
        f = MakeFrame(f.normal);
    } else if (onPlane && g_drag.rotating) {
        Turn(f, hit);
    }

    const bool dragging = g_drag.axis >= 0 || g_drag.rotating;
    const int hoveredAxis = hasRay && !dragging ? HoveredAxis(f, origin, direction) : -1;
    const bool ringHovered = onPlane && g_drag.axis < 0 && glm::dot(f.normal, camera.front) < 0.0f &&
                             std::fabs(glm::length(hit - f.centre) - f.ringRadius) <= f.ringTolerance;
    if (g_UIContext->IsMouseClicked(0) && onPlane) {
        if (hoveredAxis >= 0) {
            g_drag.axis = hoveredAxis;
            g_drag.lastHit = hit;
        } else if (ringHovered && glm::length(hit - f.centre) > 0.0f) {
            g_drag.rotating = true;
            g_drag.startDirection = glm::normalize(hit - f.centre);
        }
    }
    DrawGizmo(f, projection, hoveredAxis, ringHovered);
}
