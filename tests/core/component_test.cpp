// Component transforms: Euler/quaternion agreement, normalisation and the
// transform after a rotation update.
#include "orvCore/component.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace {

// Checks that Component's setters, its quaternion and its matrix agree, mostly with quarter turns
// whose results can be worked out by hand. The ExpectNear overloads compare vectors and matrices
// element by element within a tolerance, because the trigonometry rounds.
constexpr float kTolerance = 1e-4f;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectNear(const glm::mat4& actual, const glm::mat4& expected) {
    // glm indexes the column first, so a failure message names column, then row.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(actual[c][r], expected[c][r], kTolerance) << c << "," << r;
}

TEST(Component, DefaultIsIdentityTransform) {
    Component component;
    EXPECT_EQ(component.getObjectName(), "");
    ExpectNear(component.getTransform(), glm::mat4(1.0f));
    ExpectNear(component.transform, glm::mat4(1.0f));
}

TEST(Component, SetRotationComposesYawThenPitchThenRoll) {
    Component component;
    component.setRotation({0.0f, 90.0f, 0.0f});
    const glm::quat q = component.getQuatRotation();
    // A quaternion holds the half angle: cos 45 and sin 45 degrees are both 0.7071.
    EXPECT_NEAR(q.w, 0.7071068f, kTolerance);
    EXPECT_NEAR(q.y, 0.7071068f, kTolerance);
    EXPECT_NEAR(q.x, 0.0f, kTolerance);
    EXPECT_NEAR(q.z, 0.0f, kTolerance);
    ExpectNear(component.getRotationEuler(), {0.0f, 90.0f, 0.0f}, 0.05f);
    ExpectNear(component.getRotation(), {0.0f, 90.0f, 0.0f});

    // Order qY * qX * qZ: the X turn is applied in the frame already turned by Y.
    component.setRotation({90.0f, 90.0f, 0.0f});
    // The X turn takes (0,0,1) to (0,-1,0), which the Y turn leaves alone. The opposite order
    // would give (1,0,0), so this vector tells the two apart.
    const glm::vec3 turned = component.getQuatRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    ExpectNear(turned, {0.0f, -1.0f, 0.0f});
}

TEST(Component, SetQuatRotationNormalisesAndDerivesEuler) {
    Component component;
    // A zero quaternion has no length to divide by, so the identity is expected in its place.
    component.setQuatRotation(glm::quat(0.0f, 0.0f, 0.0f, 0.0f));
    const glm::quat identity = component.getQuatRotation();
    EXPECT_EQ(identity.w, 1.0f);
    EXPECT_EQ(identity.x, 0.0f);

    component.setPosition({1.0f, 2.0f, 3.0f});
    component.setQuatRotation(glm::quat(2.0f, 0.0f, 0.0f, 2.0f));  // 90 degrees about Z, unnormalised
    EXPECT_NEAR(glm::length(component.getQuatRotation()), 1.0f, kTolerance);
    ExpectNear(component.getRotation(), {0.0f, 0.0f, 90.0f}, 0.01f);
    // The turn takes (1,0,0) to (0,1,0), and the position (1,2,3) then moves it to (1,3,3).
    const glm::vec4 moved = component.transform * glm::vec4(1.0f, 0.0f, 0.0f, 1.0f);
    ExpectNear(glm::vec3(moved), {1.0f, 3.0f, 3.0f});
}

TEST(Component, TransformIsTranslateRotateScale) {
    Component component;
    component.setPosition({5.0f, 0.0f, 0.0f});
    component.setScale({2.0f, 2.0f, 2.0f});
    component.setRotation({0.0f, 0.0f, 90.0f});
    // Scaling gives (2,0,0), the turn (0,2,0) and the translation (5,2,0); another order would end
    // elsewhere.
    const glm::vec4 point = component.getTransform() * glm::vec4(1.0f, 0.0f, 0.0f, 1.0f);
    ExpectNear(glm::vec3(point), {5.0f, 2.0f, 0.0f});
}

TEST(Component, UpdateRotationShowsInTheTransform) {
    Component component;
    // Only non-negative axis components grow: x and z here, y stays.
    component.UpdateRotation(45.0f, {1.0f, -1.0f, 0.0f}, 2.0f);
    // Each growing angle gains 45 * 2 = 90 degrees.
    ExpectNear(component.getRotation(), {90.0f, 0.0f, 90.0f});

    Component expected;
    expected.setRotation({90.0f, 0.0f, 90.0f});
    // Reads the transform field directly, so UpdateRotation itself must have refreshed it.
    ExpectNear(component.transform, expected.getTransform());
}

TEST(Component, CopyKeepsEveryField) {
    Component original;
    original.setObjectName("tooth");
    original.setID(7);
    original.setPosition({1.0f, 2.0f, 3.0f});
    // Zero counts as non-negative, so all three angles become 10 degrees and the copied matrix has
    // a real rotation in it.
    original.UpdateRotation(10.0f, {0.0f, 0.0f, 0.0f}, 1.0f);
    const Component copy = original;
    EXPECT_EQ(copy.getObjectName(), "tooth");
    EXPECT_EQ(copy.getID(), 7u);
    ExpectNear(copy.getPosition(), {1.0f, 2.0f, 3.0f});
    ExpectNear(copy.transform, original.transform);
}

}  // namespace
