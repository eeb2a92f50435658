// Overlays drawn over the 3D view for the model tools: the view-orientation cube, the selected
// model's normal lines, the text-engraving preview and the text gizmo. Each reads its registered
// variables on every call (throwing "Variable not found: " when one is missing).
#pragma once

#include <imgui.h>

#include <glm/mat4x4.hpp>
#include <vector>

#include "orvGeometry/vertex.h"

class ModelObject;
struct StaticMesh;

// The primary selection's geometry; every member is null when nothing is selected, the mesh
// and its lists also when the object has no mesh.
struct SelectedModelGeometry {
    ModelObject* object = nullptr;
    StaticMesh* mesh = nullptr;
    const glm::mat4* modelMatrix = nullptr;
    const std::vector<orvgeom::nsVertex>* vertices = nullptr;
    const std::vector<unsigned>* indices = nullptr;
};
// The primary selection's geometry as it is now.
SelectedModelGeometry GetSelectedModelGeometry();

// The camera's orientation as a shaded cube at the canvas position baseGizmoX, baseGizmoY
// (size baseGizmoSize); nothing while isDrawbaseGizmoSize is true.
void DrawViewCubeGizmo(const ImVec2& canvasScale, const ImVec2& canvasOrigin);
// The selected model's vertex normals as cyan lines, in tool mode 15 unless tool_normals_line_flip;
// at most about tool_normals_line_maxLines of them (every vertex when that is not positive).
void DrawN();
// The engraving preview's triangles, filled translucent yellow.
void DrawPreview();
// The text gizmo: two axes that slide the engraving in its plane and a ring that turns it.
void DrawTextGizmo();
