// The editor's translate/rotate gizmo: picking its axis cubes and rotation rings under the
// cursor, moving the selection along an axis and rotating it about one.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <map>

class ModelObject;

// The drag in progress, as the mouse callbacks left it.
struct GizmoDragState {
    int moveAxis = -1;    // axis of the current move: 0 X, 1 Y, 2 Z, -1 none
    int rotateAxis = -1;  // axis of the current rotation, -1 none
    bool singleMoveActive = false;
    bool singleRotateActive = false;
    bool multiMoveActive = false;
    bool multiRotateActive = false;
    glm::vec3 moveOrigin{0.0f};  // where the moved thing stood at the press; the drag plane passes through it
    glm::vec3 dragStart{0.0f};   // the press ray's hit on the drag plane
    double rotateStartX = 0.0;   // cursor x at the press that started a rotation
    glm::quat rotateStartQuat{1.0f, 0.0f, 0.0f, 0.0f};  // the object's rotation at the first rotating move
    bool rotateNeedsStart = true;
    glm::vec3 rotateAngles{0.0f};  // degrees; only the dragged axis is non-zero
    bool cursorHidden = false;
    glm::ivec2 savedCursor{0, 0};                      // where the cursor goes back to when a rotation ends
    std::map<ModelObject*, glm::vec3> savedPositions;  // every multi-selected object at the press
    std::map<ModelObject*, glm::quat> savedRotations;
};
extern GizmoDragState g_GizmoDrag;

// start turned by Euler-style angles in degrees, built as r = (Y * X) * Z from quaternions whose
// vector part is the unit axis and whose scalar part is the angle in radians; normalise(r * start),
// or the identity when that has no length. One axis alone turns by 2 * atan(radians).
glm::quat ApplyRotationDelta(const glm::vec3& degrees, const glm::quat& start);
// The normal of the plane a move along axis drags in: axis x camera right, else axis x camera up,
// else the camera front (not normalised).
glm::vec3 DragPlaneNormal(int axis);

// A mouse button event at the cursor: a left press picks and starts a drag, any release ends it.
// Reads draw_guizmo and rotation_guizmo_scale (throws "Variable not found: " without them).
void GizmoMouseClick(int button, int action);
// A cursor move to (x, y): drives the drag in progress, then the hover of the selected object's gizmo.
void GizmoMouseMove(double x, double y);
