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

std::size_t ModelObject::GetTotalTriangleCount() const {
    std::size_t indices = mesh ? mesh->indices.size() : 0;
    for (const auto& group : meshGroups)
        for (const StaticMesh* part : group)
            if (part) indices += part->indices.size();
    return indices / 3;
}
