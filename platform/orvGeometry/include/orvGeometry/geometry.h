// Ray, plane and screen maths the editor's gizmos and overlays pick and draw with.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace orvgeom {

// True, with hit = the point where the ray (origin + t * direction, t >= 0) meets the plane
// through planePoint with normal planeNormal (any length); false when the ray runs parallel
// to the plane or points away from it (hit then keeps its value).
bool IntersectWithPlane(const glm::vec3& rayOrigin, const glm::vec3& rayDirection,
                        const glm::vec3& planePoint, const glm::vec3& planeNormal, glm::vec3& hit);

// Half the edge of a translation cube, as a fraction of the camera's distance to the gizmo.
inline constexpr float kGuizmoCubeHalfSize = 0.015f;
// Distance of each cube from the gizmo along its axis, as a fraction of that distance.
inline constexpr float kGuizmoCubeOffset = 0.1f;

// The axis (0 X, 1 Y, 2 Z) of the translation cube the ray meets first, or -1. Cube i is
// centred at gizmo + axis_i * 0.1 * |camera - gizmo| with half edge 0.015 * that distance.
int traceGuizmoCubes(const glm::vec3& rayOrigin, const glm::vec3& rayDirection,
                     const glm::vec3& gizmoPosition, const glm::vec3& cameraPosition);

// The axis (0 X, 1 Y, 2 Z) of the rotation ring the ray meets first, or -1. Ring i is the
// circle of the given radius around centre in the plane normal to axis i; the ray's hit on
// that plane counts when it lies within 0.1 * radius * thickness of the circle.
int traceRotateGuizmoRings(const glm::vec3& rayOrigin, const glm::vec3& rayDirection, const glm::vec3& centre,
                           float radius, float thickness);

// Two unit vectors u, v that span the plane normal to n, with u x v along n. A zero n is
// taken as +Z.
void buildPlaneBasis(const glm::vec3& n, glm::vec3& u, glm::vec3& v);

namespace meshGeometry {

// The screen point (pixels, y down) of a world point: ((x/w * 0.5 + 0.5) * width,
// (1 - (y/w * 0.5 + 0.5)) * height) of projection * view * (point, 1). A point at or
// behind the camera (w <= 0) is divided by a tiny positive w, so it lands far off screen.
glm::vec2 WorldToScreen(const glm::vec3& point, const glm::mat4& view, const glm::mat4& projection,
                        const glm::vec2& displaySize);

}  // namespace meshGeometry
}  // namespace orvgeom
