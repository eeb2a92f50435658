// Component transforms: Euler angles and quaternion kept in step.
#include "orvCore/component.h"

#include <glm/gtc/matrix_transform.hpp>

namespace {

// Stores a component's placement and builds its matrix on request. Rotation is held twice, as
// Euler angles in degrees and as a quaternion; getTransform reads the quaternion, so code that
// changes the angles must rebuild it as setRotation does.
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;

glm::quat QuatFromEulerDegrees(const glm::vec3& degrees) {
    const glm::quat qx = glm::angleAxis(degrees.x * kDegToRad, glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::quat qy = glm::angleAxis(degrees.y * kDegToRad, glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::quat qz = glm::angleAxis(degrees.z * kDegToRad, glm::vec3(0.0f, 0.0f, 1.0f));
    // The rightmost factor acts first: a vector is turned about Z, then X, then Y. Changing the
    // order changes every combined rotation.
    return qy * qx * qz;
}

}  // namespace

void Component::setPosition(const glm::vec3& value) {
    position = value;
}
glm::vec3 Component::getPosition() const {
    return position;
}

void Component::setScale(const glm::vec3& value) {
    scale = value;
}
glm::vec3 Component::getScale() const {
    return scale;
}

void Component::setObjectName(const std::string& name) {
    objectName = name;
}
const std::string& Component::getObjectName() const {
    return objectName;
}

std::uint32_t Component::setID(int id) {
    ID = static_cast<std::uint32_t>(id);
    return ID;
}
std::uint32_t Component::getID() const {
    return ID;
}

void Component::setRotation(const glm::vec3& degrees) {
    rotation = degrees;
    quatRotation = QuatFromEulerDegrees(degrees);
}

glm::vec3 Component::getRotation() const {
    return rotation;
}

void Component::setQuatRotation(const glm::quat& q) {
    const float length = glm::length(q);
    // Scaling to unit length keeps the matrix a pure rotation; a zero quaternion has no direction
    // and would divide by zero, so it becomes the identity.
    quatRotation = length > 0.0f ? q / length : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    rotation = glm::eulerAngles(quatRotation) * kRadToDeg;
    transform = getTransform();
}

glm::quat Component::getQuatRotation() const {
    return quatRotation;
}

// Derived from the quaternion, so it can differ from getRotation: after setRotation with x = 370
// that returns 370, this about 10.
glm::vec3 Component::getRotationEuler() const {
    return glm::eulerAngles(quatRotation) * kRadToDeg;
}

glm::mat4 Component::getTransform() const {
    const glm::mat4 translated = glm::translate(glm::mat4(1.0f), position);
    // Scale applies first, then rotation, then translation, so position is neither scaled nor
    // turned.
    return glm::scale(translated * glm::mat4_cast(quatRotation), scale);
}

void Component::UpdateRotation(float angle, const glm::vec3& axis, float factor) {
    for (int i = 0; i < 3; ++i) {
        if (axis[i] >= 0.0f) rotation[i] += angle * factor;
    }
    // Without this the transform would keep showing the old rotation.
    quatRotation = QuatFromEulerDegrees(rotation);
    transform = getTransform();
}
