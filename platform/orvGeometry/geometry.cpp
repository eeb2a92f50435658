// Picking and projection maths: slab tests for the cubes, plane hits for the rings.
#include "orvGeometry/geometry.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec4.hpp>
#include <limits>
#include <optional>

namespace orvgeom {
namespace {

// Finds what a ray hits among the gizmo's handles, and maps between 3D space and planes or the
// screen. EnterBox and PlaneParameter return a ray parameter t, in units of the direction's
// length, and the two trace functions keep the axis with the smallest t: 0, 1 or 2, or -1 for a
// miss. kParallel is the shared threshold below which a divisor counts as zero.
constexpr float kParallel = 1e-6f;

glm::vec3 Axis(int i) {
    glm::vec3 a(0.0f);
    a[i] = 1.0f;
    return a;
}

// The ray parameter where the ray enters the box (0 when it starts inside), or nothing.
std::optional<float> EnterBox(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& lo,
                              const glm::vec3& hi) {
    float tNear = 0.0f;
    float tFar = std::numeric_limits<float>::max();
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them, so only its origin decides, and
        // the division below is avoided.
        if (std::fabs(direction[i]) < kParallel) {
            if (origin[i] < lo[i] || origin[i] > hi[i]) return std::nullopt;
            continue;
        }
        float t0 = (lo[i] - origin[i]) / direction[i];
        float t1 = (hi[i] - origin[i]) / direction[i];
        if (t0 > t1) std::swap(t0, t1);
        tNear = std::max(tNear, t0);
        tFar = std::min(tFar, t1);
        // The ray must be inside all three slabs at once. From (-5,0,0) along (1,0,0), a box from
        // -1 to 1 gives 4 and 6 on x, and the result is 4.
        if (tNear > tFar) return std::nullopt;
    }
    return tNear;
}

// The ray parameter of the plane hit, or nothing when parallel or behind the origin.
std::optional<float> PlaneParameter(const glm::vec3& origin, const glm::vec3& direction,
                                    const glm::vec3& point, const glm::vec3& normal) {
    const float denominator = glm::dot(normal, direction);
    if (std::fabs(denominator) < kParallel) return std::nullopt;
    const float t = glm::dot(point - origin, normal) / denominator;
    // Written as a negation so that NaN is rejected too.
    if (!(t >= 0.0f)) return std::nullopt;
    return t;
}

}  // namespace

bool IntersectWithPlane(const glm::vec3& rayOrigin, const glm::vec3& rayDirection,
                        const glm::vec3& planePoint, const glm::vec3& planeNormal, glm::vec3& hit) {
    const std::optional<float> t = PlaneParameter(rayOrigin, rayDirection, planePoint, planeNormal);
    if (!t) return false;
    hit = rayOrigin + rayDirection * *t;
    return true;
}

int traceGuizmoCubes(const glm::vec3& rayOrigin, const glm::vec3& rayDirection,
                     const glm::vec3& gizmoPosition, const glm::vec3& cameraPosition) {
    const float distance = glm::length(cameraPosition - gizmoPosition);
    // Size and offset grow with the camera distance, which keeps the cubes about equally large on
    // screen.
    const glm::vec3 half(kGuizmoCubeHalfSize * distance);
    int best = -1;
    float bestT = std::numeric_limits<float>::max();
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 centre = gizmoPosition + Axis(i) * (kGuizmoCubeOffset * distance);
        const std::optional<float> t = EnterBox(rayOrigin, rayDirection, centre - half, centre + half);
        // On a tie the lower axis wins, as when the ray starts inside two cubes and both give 0.
        if (t && *t < bestT) {
            best = i;
            bestT = *t;
        }
    }
    return best;
}

int traceRotateGuizmoRings(const glm::vec3& rayOrigin, const glm::vec3& rayDirection, const glm::vec3& centre,
                           float radius, float thickness) {
    // Radius 2 and thickness 1 give 0.2, so hits from 1.8 to 2.2 from the centre count.
    const float tolerance = 0.1f * radius * thickness;
    int best = -1;
    float bestT = std::numeric_limits<float>::max();
    for (int i = 0; i < 3; ++i) {
        const std::optional<float> t = PlaneParameter(rayOrigin, rayDirection, centre, Axis(i));
        if (!t || *t >= bestT) continue;
        const float fromCentre = glm::length(rayOrigin + rayDirection * *t - centre);
        if (std::fabs(fromCentre - radius) <= tolerance) {
            best = i;
            bestT = *t;
        }
    }
    return best;
}

void buildPlaneBasis(const glm::vec3& n, glm::vec3& u, glm::vec3& v) {
    const float length = glm::length(n);
    const glm::vec3 unit = length > 0.0f ? n / length : glm::vec3(0.0f, 0.0f, 1.0f);
    // A helper nearly parallel to the normal would make the cross product vanish. For n = (0,0,2)
    // the helper is the y axis, giving u = (1,0,0) and v = (0,1,0).
    const glm::vec3 helper =
        std::fabs(unit.z) < 0.9f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    u = glm::normalize(glm::cross(helper, unit));
    v = glm::cross(unit, u);
}

namespace meshGeometry {

glm::vec2 WorldToScreen(const glm::vec3& point, const glm::mat4& view, const glm::mat4& projection,
                        const glm::vec2& displaySize) {
    const glm::vec4 clip = projection * view * glm::vec4(point, 1.0f);
    // Keeps the divisor positive for points at or behind the eye.
    const float w = clip.w > kParallel ? clip.w : kParallel;
    // Screen y runs downwards, hence the flip: on 800 by 600, (0,0) after the division maps to
    // (400,300) and (1,1) to (800,0).
    return {(clip.x / w * 0.5f + 0.5f) * displaySize.x, (1.0f - (clip.y / w * 0.5f + 0.5f)) * displaySize.y};
}

}  // namespace meshGeometry
}  // namespace orvgeom
