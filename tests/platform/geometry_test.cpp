// The geometry stand-in's maths: plane hits, cube and ring picking, plane bases and the
// world-to-screen projection.
#include "orvGeometry/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace {

using glm::vec3;
constexpr float kEps = 1e-4f;

// Compares by component with an absolute tolerance; what names the table row in a failure message.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kEps) << what;
    EXPECT_NEAR(actual.y, expected.y, kEps) << what;
    EXPECT_NEAR(actual.z, expected.z, kEps) << what;
}

TEST(Geometry, IntersectWithPlaneHitsOnlyInFront) {
    struct Case {
        const char* what;
        vec3 origin, direction, point, normal;
        bool hits;
        vec3 hit;
    };
    // Neither vector has to be of unit length. For the slanted ray, (0, 0, 4) + 4 * (1, 0, -1) =
    // (4, 0, 0) whatever the normal's length. With direction (0, 0, -2) the plane z = 1 is reached
    // after 1.5 steps, from behind as well as from the front.
    const Case cases[] = {
        {"straight down", {1, 5, 2}, {0, -1, 0}, {0, 1, 0}, {0, 1, 0}, true, {1, 1, 2}},
        {"slanted, long normal", {0, 0, 4}, {1, 0, -1}, {0, 0, 0}, {0, 0, 7}, true, {4, 0, 0}},
        {"normal facing away", {0, 0, 4}, {0, 0, -2}, {0, 0, 1}, {0, 0, -1}, true, {0, 0, 1}},
        {"parallel", {0, 1, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, false, {}},
        {"plane behind", {0, 0, 4}, {0, 0, 1}, {0, 0, 0}, {0, 0, 1}, false, {}},
    };
    for (const Case& c : cases) {
        // A marker value that no case hits. After a miss it must still be there, since the
        // function may write the output only when it reports a hit.
        vec3 hit(-7.0f);
        EXPECT_EQ(orvgeom::IntersectWithPlane(c.origin, c.direction, c.point, c.normal, hit), c.hits)
            << c.what;
        ExpectNear(hit, c.hits ? c.hit : vec3(-7.0f), c.what);
    }
}

TEST(Geometry, GuizmoCubesSitAtATenthOfTheCameraDistance) {
    const vec3 gizmo(1, 2, 3);
    struct Case {
        const char* what;
        vec3 camera;
        vec3 target;  // the ray runs from the camera through this point
        int axis;
    };
    // At a distance of 10 the cubes sit 1 from the gizmo, at 100 they sit 10 away. The camera
    // looks along Z, so the Z cube lies in front of the centre and is hit first. Size scales too:
    // an offset of 0.2 misses at distance 10, while 1.4 still hits at 100 and 1.6 does not.
    const Case cases[] = {
        {"X cube", gizmo + vec3(0, 0, 10), gizmo + vec3(1, 0, 0), 0},
        {"Y cube", gizmo + vec3(0, 0, 10), gizmo + vec3(0, 1, 0), 1},
        {"Z cube hides the centre", gizmo + vec3(0, 0, 10), gizmo, 2},
        {"beside the X cube", gizmo + vec3(0, 0, 10), gizmo + vec3(1, 0.2f, 0), -1},
        {"cubes move out with distance", gizmo + vec3(0, 0, 100), gizmo + vec3(10, 0, 0), 0},
        {"and grow with it", gizmo + vec3(0, 0, 100), gizmo + vec3(10, 1.4f, 0), 0},
        {"but no further", gizmo + vec3(0, 0, 100), gizmo + vec3(10, 1.6f, 0), -1},
    };
    for (const Case& c : cases) {
        // The camera serves both as the ray's start and as the point from which the distance is
        // measured.
        const vec3 direction = glm::normalize(c.target - c.camera);
        EXPECT_EQ(orvgeom::traceGuizmoCubes(c.camera, direction, gizmo, c.camera), c.axis) << c.what;
    }
    // Looking away from the cubes finds none.
    EXPECT_EQ(orvgeom::traceGuizmoCubes(gizmo + vec3(0, 0, 10), {0, 0, 1}, gizmo, gizmo + vec3(0, 0, 10)),
              -1);
}

TEST(Geometry, RotateRingsHitNearTheirCircleAndTheNearestWins) {
    const vec3 centre(0.0f);
    const float radius = 2.0f;
    struct Case {
        const char* what;
        vec3 origin, direction;
        float thickness;
        int axis;
    };
    // (r, r, 0) has length sqrt(2 + 2) = 2, the radius, so both points below lie exactly on their
    // rings.
    const float r = std::sqrt(2.0f);
    const vec3 onZRing(r, r, 0);  // the Z ring's plane is z = 0
    const vec3 onYRing(r, 0, r);  // the Y ring's plane is y = 0
    // Leads from one ring point to the other. A ray that starts two steps before the first meets
    // it after 2 steps and the second after 3, so reversing the direction swaps which ring is
    // nearer.
    const vec3 across = onYRing - onZRing;
    // The band scales with thickness: at 1 a ray 0.15 outside the circle hits and one 0.3 outside
    // misses, while at 2 the latter hits. A ray through the centre misses because only the circle
    // counts, not the disc.
    const Case cases[] = {
        {"on the Z ring", {2, 0, 10}, {0, 0, -1}, 1.0f, 2},
        {"inside the band", {2.15f, 0, 10}, {0, 0, -1}, 1.0f, 2},
        {"outside the band", {2.3f, 0, 10}, {0, 0, -1}, 1.0f, -1},
        {"a wider band", {2.3f, 0, 10}, {0, 0, -1}, 2.0f, 2},
        {"through the centre", {0, 0, 10}, {0, 0, -1}, 1.0f, -1},
        {"Z ring first", onZRing - across * 2.0f, across, 1.0f, 2},
        {"Y ring first", onYRing + across * 2.0f, -across, 1.0f, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(orvgeom::traceRotateGuizmoRings(c.origin, c.direction, centre, radius, c.thickness), c.axis)
            << c.what;
    }
}

TEST(Geometry, PlaneBasisIsOrthonormalAndRightHanded) {
    // Includes each axis, normals that are not of unit length, one close to Z, and the zero
    // vector.
    const vec3 normals[] = {{0, 0, 1},  {0, 1, 0},        {1, 0, 0}, {1, 2, 3},
                            {0, 0, -5}, {0.1f, 0, 0.95f}, {0, 0, 0}};
    for (const vec3& n : normals) {
        vec3 u, v;
        orvgeom::buildPlaneBasis(n, u, v);
        // Normalizing a zero vector would divide by zero, so the expected basis for it is the one
        // for +Z.
        const vec3 unit = glm::length(n) > 0 ? glm::normalize(n) : vec3(0, 0, 1);
        EXPECT_NEAR(glm::length(u), 1.0f, kEps);
        EXPECT_NEAR(glm::length(v), 1.0f, kEps);
        EXPECT_NEAR(glm::dot(u, unit), 0.0f, kEps);
        EXPECT_NEAR(glm::dot(v, unit), 0.0f, kEps);
        // The order fixes the handedness, since v x u would point the opposite way.
        ExpectNear(glm::cross(u, v), unit, "u x v");
    }
}

TEST(Geometry, WorldToScreenMapsClipSpaceToPixelsWithYDown) {
    const glm::vec2 screen(1280, 720);
    const glm::mat4 identity(1.0f);
    struct Case {
        vec3 point;
        glm::vec2 pixel;
    };
    // With identity matrices the point is already in the -1 to 1 range: x = 0.5 gives (0.5 + 1) /
    // 2 * 1280 = 960, and y = 1 is the top row, 0.
    const Case flat[] = {
        {{0, 0, 0}, {640, 360}}, {{1, 1, 0}, {1280, 0}}, {{-1, -1, 0}, {0, 720}}, {{0.5f, 0, 0}, {960, 360}}};
    for (const Case& c : flat) {
        const glm::vec2 p = orvgeom::meshGeometry::WorldToScreen(c.point, identity, identity, screen);
        EXPECT_NEAR(p.x, c.pixel.x, 1e-3f);
        EXPECT_NEAR(p.y, c.pixel.y, 1e-3f);
    }

    // A perspective camera at z = 5 looking at the origin: the perspective divide applies,
    // and a point behind the camera lands far off screen rather than mirrored onto it.
    const glm::mat4 view = glm::lookAt(vec3(0, 0, 5), vec3(0), vec3(0, 1, 0));
    const glm::mat4 projection = glm::perspective(glm::radians(90.0f), 1280.0f / 720.0f, 0.1f, 100.0f);
    const glm::vec2 centre = orvgeom::meshGeometry::WorldToScreen(vec3(0), view, projection, screen);
    EXPECT_NEAR(centre.x, 640.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 360.0f, 1e-3f);
    // The point is 5 in front of the camera, so 2.5 / 5 = 0.5 of the half height, which puts it at
    // 360 - 180 = 180.
    const glm::vec2 up = orvgeom::meshGeometry::WorldToScreen(vec3(0, 2.5f, 0), view, projection, screen);
    EXPECT_NEAR(up.y, 360.0f - 0.5f * 360.0f, 1e-2f);  // tan(45°) * 5 = 5 fills half the height
    // z = 10 is 5 behind the camera. Only the magnitude is checked, so either sign counts as off
    // screen.
    const glm::vec2 behind = orvgeom::meshGeometry::WorldToScreen(vec3(1, 1, 10), view, projection, screen);
    EXPECT_TRUE(std::fabs(behind.x) > 1e5f && std::fabs(behind.y) > 1e5f) << behind.x << ", " << behind.y;
}

}  // namespace
