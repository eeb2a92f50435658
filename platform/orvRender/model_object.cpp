// A scene object's transform setters: the component holds the values, the model matrix follows.
#include "orvRender/render_globals.h"

void ModelObject::set_Position(const glm::vec3& position) {
    component.setPosition(position);
    updateModelMatrix();
}

void ModelObject::setQuatRotation(const glm::quat& rotation) {
    component.setQuatRotation(rotation);
}

void ModelObject::updateModelMatrix() {
    modelMatrix = component.getTransform();
}
