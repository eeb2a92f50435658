// The transform record of a scene object: position, Euler rotation in degrees with
// its quaternion, scale, name, ID and the cached transform matrix.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

struct Component {
    // Origin, no rotation, unit scale, ID 0, empty name, identity transform.
    Component() = default;

    // Stores / returns the position.
    void setPosition(const glm::vec3& value);
    glm::vec3 getPosition() const;
    // Stores / returns the scale.
    void setScale(const glm::vec3& value);
    glm::vec3 getScale() const;
    // Stores / returns the object name.
    void setObjectName(const std::string& name);
    const std::string& getObjectName() const;
    // Stores the ID and returns it / returns the ID.
    std::uint32_t setID(int id);
    std::uint32_t getID() const;

    // Stores the Euler angles (degrees) and sets the quaternion to qY * qX * qZ.
    void setRotation(const glm::vec3& degrees);
    // The stored Euler angles in degrees.
    glm::vec3 getRotation() const;
    // Stores q normalised (identity when its length is not positive), derives the
    // Euler angles from it and refreshes the cached transform.
    void setQuatRotation(const glm::quat& q);
    glm::quat getQuatRotation() const;
    // The Euler angles (pitch x, yaw y, roll z) of the stored quaternion in degrees.
    glm::vec3 getRotationEuler() const;

    // translate(position) * rotation of the quaternion * scale(scale).
    glm::mat4 getTransform() const;
    // Adds angle * factor to each Euler component whose axis component is not
    // negative, rebuilds the quaternion from them and refreshes the cached transform.
    void UpdateRotation(float angle, const glm::vec3& axis, float factor);

    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};  // Euler angles, degrees
    glm::vec3 scale{1.0f};
    glm::quat quatRotation{1.0f, 0.0f, 0.0f, 0.0f};  // w first in GLM's constructor
    std::string objectName;
    glm::mat4 transform{1.0f};  // refreshed by setQuatRotation and UpdateRotation
    std::uint32_t ID = 0;
};
