// Gizmo picking and dragging for the mouse callbacks: a single selected object, or every object
// of a multi-selection, moves along an axis or turns about one.
#include "orvEditor/gizmo_drag.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "../registry/clear_triangles_registration.h"
#include "orvEditor/editor_variables.h"
#include "orvGeometry/geometry.h"
#include "orvModelCreator/tool_state.h"
#include "orvRender/cursor_controller.h"
#include "orvRender/input_callbacks.h"
#include "orvRender/render_globals.h"

// Turns mouse presses, moves and releases into changes of object transforms through one shared
// drag state. A left press finds the cube or ring handle under the cursor ray and records where
// the drag began. Later moves work out the whole change since then and apply it to the saved
// start, so nothing accumulates from move to move. With more than one object selected, the group
// gizmo gets the press first and the single object is tried if it declines. While a group drag
// runs, moves skip the single object and hovering.
GizmoDragState g_GizmoDrag;

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr double kDegreesPerPixel = 0.05;
constexpr float kDegenerateNormal = 0.001f;
// The variables' names, made once so that a mouse move's lookups allocate nothing.
const std::string kDrawGizmo = "draw_guizmo", kRingScale = "rotation_guizmo_scale";

struct Ray {
    glm::vec3 origin;
    glm::vec3 direction;
};

// What lies under the cursor at a gizmo position: the cube and the ring axes, or -1.
struct Pick {
    int cube = -1;
    int ring = -1;
};

glm::vec3 Axis(int axis) {
    glm::vec3 a(0.0f);
    a[axis] = 1.0f;
    return a;
}

Ray CursorRay(const glm::vec2& cursor) {
    Ray ray;
    const glm::vec2 screen(static_cast<float>(SCR_WIDTH), static_cast<float>(SCR_HEIGHT));
    GetCameraRayFromCursor(camera.view, camera.projection, cursor, screen, ray.origin, ray.direction);
    return ray;
}

Pick PickAt(const Ray& ray, const glm::vec3& gizmo) {
    const float radius = GetRegisteredVar<float>(kRingScale) * globalGuizmoScale;
    return {orvgeom::traceGuizmoCubes(ray.origin, ray.direction, gizmo, camera.position),
            orvgeom::traceRotateGuizmoRings(ray.origin, ray.direction, gizmo, radius, 1.0f)};
}

bool CubeCounts(const Pick& pick) {
    return pick.cube >= 0 && g_GizmoVisibility.cubeVisible[pick.cube];
}

// A ring starts a rotation only while it is shown; hovering does not ask.
bool RingCountsForPress(const Pick& pick) {
    return pick.ring >= 0 && g_GizmoVisibility.ringVisible[pick.ring];
}

bool HitPlane(const Ray& ray, const glm::vec3& point, const glm::vec3& normal, glm::vec3& hit) {
    return orvgeom::IntersectWithPlane(ray.origin, ray.direction, point, normal, hit);
}

// The distance along axis from dragStart to where the ray meets the drag plane through
// moveOrigin, or false when it misses the plane.
bool AxisOffset(const Ray& ray, int axis, float& offset) {
    const GizmoDragState& d = g_GizmoDrag;
    glm::vec3 hit;
    if (!HitPlane(ray, d.moveOrigin, DragPlaneNormal(axis), hit)) return false;
    // Only the part of the motion along the axis counts: dragStart (1,0,0) and hit (3,0.5,0) on
    // axis 0 give 2.
    offset = glm::dot(hit - d.dragStart, Axis(axis));
    return true;
}

// The saved values are the base for every move of the coming drag. The maps are cleared first so
// that objects from an earlier selection leave no entries.
void SaveMultiSelection() {
    GizmoDragState& d = g_GizmoDrag;
    d.savedPositions.clear();
    d.savedRotations.clear();
    for (ModelObject* object : g_SelectionManager.multiSelectedObjects) {
        d.savedPositions[object] = object->component.getPosition();
        d.savedRotations[object] = object->component.getQuatRotation();
    }
}

// True when the press went to the multi-selection's gizmo (whether or not a drag started).
bool PressMultiSelection(const Ray& ray, const glm::vec2& cursor) {
    GizmoDragState& d = g_GizmoDrag;
    SaveMultiSelection();
    // With the gizmo switched off the press is still claimed, so it does not fall through to the
    // single selected object.
    if (!GetRegisteredVar<bool>(kDrawGizmo)) return true;
    const glm::vec3 gizmo = g_GizmoVisibility.position;
    const Pick pick = PickAt(ray, gizmo);
    if (CubeCounts(pick)) {
        // The move starts from the gizmo itself, so the objects do not jump on the first move.
        d.moveOrigin = gizmo;
        if (HitPlane(ray, gizmo, DragPlaneNormal(pick.cube), d.dragStart)) {
            d.multiMoveActive = true;
            d.moveAxis = pick.cube;
        }
        return true;
    }
    if (RingCountsForPress(pick)) {
        d.multiRotateActive = true;
        d.rotateAxis = pick.ring;
        d.rotateStartX = cursor.x;
        return true;
    }
    return false;
}

void HideCursorForRotation() {
    GizmoDragState& d = g_GizmoDrag;
    // An already hidden cursor keeps its first saved position; saving again would lose the place
    // to restore.
    if (d.cursorHidden || g_CursorController == nullptr) return;
    double x = 0.0, y = 0.0;
    g_CursorController->GetPosition(x, y);
    d.savedCursor = glm::ivec2(static_cast<int>(x), static_cast<int>(y));
    g_CursorController->Hide();
    d.cursorHidden = true;
}

void PressSelectedObject(const Ray& ray, const glm::vec2& cursor) {
    GizmoDragState& d = g_GizmoDrag;
    ModelObject* object = g_SelectionManager.selectedObject;
    if (object == nullptr) return;
    const glm::vec3 gizmo = object->component.getPosition();
    g_GizmoVisibility.position = gizmo;
    d.singleMoveActive = d.singleRotateActive = false;
    d.moveAxis = d.rotateAxis = -1;
    const Pick pick = PickAt(ray, gizmo);
    if (CubeCounts(pick)) {
        d.moveAxis = pick.cube;
        d.moveOrigin = gizmo;
        d.singleMoveActive = HitPlane(ray, gizmo, DragPlaneNormal(pick.cube), d.dragStart);
        return;
    }
    if (RingCountsForPress(pick)) {
        HideCursorForRotation();
        d.rotateAxis = pick.ring;
        d.rotateStartX = cursor.x;
        d.rotateNeedsStart = true;  // the start rotation is taken on the first move after this press
        glm::vec3 hit;
        // Only whether the ray meets the ring's plane matters here. The angle comes from the
        // cursor's x, so the hit point is dropped.
        d.singleRotateActive = HitPlane(ray, gizmo, Axis(pick.ring), hit);
        return;
    }
    g_SelectionManager.hoveredAxis = -1;
}

void Release(int button) {
    GizmoDragState& d = g_GizmoDrag;
    // The release of any button ends a single-object drag, while group drags last until the left
    // button goes up.
    d.singleMoveActive = d.singleRotateActive = false;
    d.moveAxis = d.rotateAxis = -1;
    if (d.cursorHidden) {
        if (g_CursorController != nullptr) {
            g_CursorController->Show();
            g_CursorController->SetPosition(d.savedCursor.x, d.savedCursor.y);
        }
        d.cursorHidden = false;
    }
    if (button != 0) return;  // only the left button's release ends the left-button state
    isGizmoActive = false;
    g_SelectionManager.activeAxis = -1;
    g_SelectionManager.hoveredAxis = -1;
    isTranslating = false;
    d.multiMoveActive = d.multiRotateActive = false;
}

glm::vec3 RotationAngles(int axis, double cursorX) {
    glm::vec3 angles(0.0f);
    // The angle since the press, not since the last move: 100 pixels to the right give 5 degrees,
    // 100 to the left give -5.
    angles[axis] = static_cast<float>((cursorX - g_GizmoDrag.rotateStartX) * kDegreesPerPixel);
    return angles;
}

void MoveMultiSelection(const Ray& ray) {
    const GizmoDragState& d = g_GizmoDrag;
    float offset = 0.0f;
    if (!AxisOffset(ray, d.moveAxis, offset)) return;
    const glm::vec3 step = Axis(d.moveAxis) * offset;
    for (ModelObject* object : g_SelectionManager.multiSelectedObjects) {
        const auto saved = d.savedPositions.find(object);
        // An object that joined the selection after the press has no saved position and stays
        // where it is.
        if (saved != d.savedPositions.end()) object->set_Position(saved->second + step);
    }
}

void RotateMultiSelection(double x) {
    const GizmoDragState& d = g_GizmoDrag;
    const glm::vec3 angles = RotationAngles(d.rotateAxis, x);
    for (ModelObject* object : g_SelectionManager.multiSelectedObjects) {
        const auto saved = d.savedRotations.find(object);
        if (saved == d.savedRotations.end()) continue;
        // Each object turns in place from its own saved rotation; positions are left alone.
        object->setQuatRotation(ApplyRotationDelta(angles, saved->second));
        object->updateModelMatrix();
    }
}

void MoveSelectedObject(ModelObject& object, const Ray& ray) {
    const GizmoDragState& d = g_GizmoDrag;
    float offset = 0.0f;
    // Missing the plane leaves the object where the last move put it. An origin of (4,0,0) and an
    // offset of 2 on axis 0 give (6,0,0).
    if (AxisOffset(ray, d.moveAxis, offset)) object.set_Position(d.moveOrigin + Axis(d.moveAxis) * offset);
}

void RotateSelectedObject(ModelObject& object, double x) {
    GizmoDragState& d = g_GizmoDrag;
    // The first move after a press captures the base rotation. Later moves replace the angle and
    // reapply it to that base, so rounding does not build up.
    if (d.rotateNeedsStart) {
        d.rotateStartQuat = object.component.getQuatRotation();
        d.rotateAngles = glm::vec3(0.0f);
        d.rotateNeedsStart = false;
    }
    d.rotateAngles[d.rotateAxis] = RotationAngles(d.rotateAxis, x)[d.rotateAxis];
    object.setQuatRotation(ApplyRotationDelta(d.rotateAngles, d.rotateStartQuat));
    object.updateModelMatrix();
}

void Hover(const ModelObject& object, const Ray& ray) {
    g_GizmoVisibility.position = object.component.getPosition();
    const Pick pick = PickAt(ray, g_GizmoVisibility.position);
    g_SelectionManager.hoveredAxis = CubeCounts(pick) ? pick.cube : pick.ring;
}

}  // namespace

// Each factor holds its angle in w and 1 on its own axis. With zero angles the product is j times
// i times k, which is 1, so start comes back normalized; a single nonzero angle of a radians gives
// a turn of size 2 atan(a). Multiplying on the left of start turns about the fixed axes, not the
// object's own.
glm::quat ApplyRotationDelta(const glm::vec3& degrees, const glm::quat& start) {
    const glm::vec3 radians = degrees * kDegreesToRadians;
    const glm::quat x(radians.x, 1.0f, 0.0f, 0.0f);  // GLM takes w first
    const glm::quat y(radians.y, 0.0f, 1.0f, 0.0f);
    const glm::quat z(radians.z, 0.0f, 0.0f, 1.0f);
    const glm::quat turned = ((y * x) * z) * start;
    const float length = glm::length(turned);
    // Written as a negation so that a NaN length also ends in the identity rotation.
    if (!(length > 0.0f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return turned / length;
}

// A cross product with the axis is perpendicular to it, so the plane contains the axis and a hit
// can travel along it. With axis 0 and camera.right (1,0,0) the first product is zero, and
// camera.up (0,1,0) then gives (0,0,1). The result is not normalized.
glm::vec3 DragPlaneNormal(int axis) {
    const glm::vec3 a = Axis(axis);
    glm::vec3 n = glm::cross(a, camera.right);
    if (glm::length(n) < kDegenerateNormal) n = glm::cross(a, camera.up);
    if (glm::length(n) < kDegenerateNormal) n = camera.front;
    return n;
}

void GizmoMouseClick(int button, int action) {
    const glm::vec2 cursor = GetCursorPosition();
    if (button == 0 && action == 1) {
        const Ray ray = CursorRay(cursor);
        if (g_SelectionManager.multiSelectedObjects.size() > 1 && PressMultiSelection(ray, cursor)) return;
        PressSelectedObject(ray, cursor);
    } else if (action == 0) {
        Release(button);
    }
}

void GizmoMouseMove(double x, double y) {
    if (!GetRegisteredVar<bool>(kDrawGizmo)) return;
    GizmoDragState& d = g_GizmoDrag;
    const Ray ray = CursorRay(glm::vec2(static_cast<float>(x), static_cast<float>(y)));
    if (d.multiMoveActive && d.moveAxis >= 0) return MoveMultiSelection(ray);
    if (d.multiRotateActive && d.rotateAxis >= 0) return RotateMultiSelection(x);
    ModelObject* object = g_SelectionManager.selectedObject;
    if (object == nullptr) {
        g_SelectionManager.hoveredAxis = -1;
        return;
    }
    if (d.singleMoveActive && d.moveAxis >= 0) MoveSelectedObject(*object, ray);
    // A move that gets here without a running rotation re-arms the start capture, so the next
    // rotation begins from the object's current one.
    if (d.singleRotateActive && d.rotateAxis >= 0)
        RotateSelectedObject(*object, x);
    else
        d.rotateNeedsStart = true;
    Hover(*object, ray);
}
