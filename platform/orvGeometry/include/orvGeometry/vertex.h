// The geometry library's mesh vertex: what a mesh loader fills per vertex.
#pragma once

#include <cstddef>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace orvgeom {

// One vertex of a mesh; a default vertex is white and sits at the origin facing +Y.
struct nsVertex {
    glm::vec3 position{0.0f, 0.0f, 0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec3 tangent{1.0f, 0.0f, 0.0f};
    glm::vec3 bitangent{0.0f, 0.0f, 1.0f};
    glm::vec2 texCoords{0.0f, 0.0f};
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};  // left alone by the loaders
};

// The overlays read a vertex as three position floats followed by three normal floats.
static_assert(offsetof(nsVertex, position) == 0);
static_assert(offsetof(nsVertex, normal) == 3 * sizeof(float));

}  // namespace orvgeom
