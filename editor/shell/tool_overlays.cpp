// The model tools' overlays over the 3D view, drawn straight onto ImGui's draw lists.
#include "orvEditor/tool_overlays.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>
#include <string>

#include "../registry/clear_triangles_registration.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/editor_variables.h"
#include "orvGeometry/geometry.h"
#include "orvModelCreator/tool_state.h"
#include "orvRender/render_globals.h"
#include "overlay_projection.h"

namespace {

constexpr int kNormalsToolMode = 15;
constexpr ImU32 kNormalLineColour = 0xffffff00;
constexpr ImU32 kPreviewColour = 0x5000ffff;
constexpr ImU32 kFrontFaceColour = 0xff3c3c3c;
constexpr ImU32 kFaceColour = 0x503c3c3c;
constexpr ImU32 kCubeEdgeColour = 0x96000000;
constexpr ImU32 kFaceLabelColour = 0xffffffff;

// The variables' names, made once so that a frame's lookups allocate nothing.
const std::string kHideViewCube = "isDrawbaseGizmoSize", kViewCubeSize = "baseGizmoSize",
                  kViewCubeX = "baseGizmoX", kViewCubeY = "baseGizmoY",
                  kHideNormals = "tool_normals_line_flip", kNormalsScale = "tool_normals_scale",
                  kNormalsLineScale = "tool_normals_line_scale",
                  kNormalsMaxLines = "tool_normals_line_maxLines";

// One face of the view cube: its label, corners (indices into the corner table) and normal.
struct CubeFace {
    const char* label;
    std::array<int, 4> corners;
    glm::vec3 normal;
};
// Corner i is (x, y, z) with x = +1 when bit 0 is set, y by bit 1, z by bit 2, else -1.
constexpr CubeFace kCubeFaces[] = {
    {"BACK", {0, 1, 3, 2}, {0, 0, -1}},   {"FRONT", {4, 5, 7, 6}, {0, 0, 1}},
    {"BOTTOM", {0, 1, 5, 4}, {0, -1, 0}}, {"TOP", {2, 3, 7, 6}, {0, 1, 0}},
    {"LEFT", {0, 2, 6, 4}, {-1, 0, 0}},   {"RIGHT", {1, 3, 7, 5}, {1, 0, 0}},
};

glm::vec3 CubeCorner(int i) {
    return {(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f};
}

// The vertex step that keeps the line count near maxLines; every vertex when maxLines is not a
// positive number (a zero or NaN would otherwise turn into a huge or undefined step).
std::size_t NormalStep(std::size_t count, float maxLines) {
    if (!(maxLines > 0.0f)) return 1;
    const double step = static_cast<double>(count) / maxLines;
    if (step >= static_cast<double>(count)) return count;
    return std::max<std::size_t>(1, static_cast<std::size_t>(step));
}

// The diagonal of the axis-aligned box around the model's world positions.
float WorldDiagonal(const std::vector<orvgeom::nsVertex>& vertices, const glm::mat4& model) {
    glm::vec3 low(INFINITY), high(-INFINITY);
    for (const orvgeom::nsVertex& v : vertices) {
        const glm::vec3 p(model * glm::vec4(v.position, 1.0f));
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    return glm::length(high - low);
}

}  // namespace

SelectedModelGeometry GetSelectedModelGeometry() {
    SelectedModelGeometry geometry;
    ModelObject* object = g_SelectionManager.selectedObject;
    if (object == nullptr) return geometry;
    geometry.object = object;
    geometry.modelMatrix = &object->modelMatrix;
    if (!object->mesh) return geometry;
    geometry.mesh = object->mesh.get();
    geometry.vertices = &object->mesh->vertices;
    geometry.indices = &object->mesh->indices;
    return geometry;
}

void DrawViewCubeGizmo(const ImVec2& canvasScale, const ImVec2& canvasOrigin) {
    if (GetRegisteredVar<bool>(kHideViewCube)) return;
    const float size = canvasScale.x * GetRegisteredVar<float>(kViewCubeSize);
    const ImVec2 centre(GetRegisteredVar<float>(kViewCubeX) * canvasScale.x + canvasOrigin.x + size / 2,
                        GetRegisteredVar<float>(kViewCubeY) * canvasScale.y + canvasOrigin.y + size / 2);
    // Only the view's rotation matters: the quaternion round trip drops any scale it carries.
    const glm::mat3 rotation = glm::mat3_cast(glm::quat_cast(glm::mat3(camera.view)));
    ImVec2 screen[8];
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 turned = rotation * CubeCorner(i);
        screen[i] = ImVec2(centre.x + turned.x * size * 0.5f, centre.y - turned.y * size * 0.5f);
    }
    // Faces are filled back to front, so the front-most one ends on top.
    std::array<int, 6> order{0, 1, 2, 3, 4, 5};
    std::array<float, 6> depth{};
    for (int f = 0; f < 6; ++f) depth[f] = (rotation * kCubeFaces[f].normal).z;
    std::sort(order.begin(), order.end(), [&](int a, int b) { return depth[a] < depth[b]; });
    const int front = order.back();

    ImDrawList* drawList = g_UIContext->GetBackgroundDrawList();
    for (int f : order) {
        const ImVec2 quad[4] = {screen[kCubeFaces[f].corners[0]], screen[kCubeFaces[f].corners[1]],
                                screen[kCubeFaces[f].corners[2]], screen[kCubeFaces[f].corners[3]]};
        drawList->AddConvexPolyFilled(quad, 4, f == front ? kFrontFaceColour : kFaceColour);
    }
    for (int a = 0; a < 8; ++a) {
        for (int bit = 1; bit < 8; bit <<= 1) {
            if ((a & bit) == 0) drawList->AddLine(screen[a], screen[a | bit], kCubeEdgeColour, 1.0f);
        }
    }
    const glm::vec3 labelAt = rotation * kCubeFaces[front].normal;
    const char* label = kCubeFaces[front].label;
    const ImVec2 labelSize = g_UIContext->CalcTextSize(label);
    drawList->AddText(ImVec2(centre.x + labelAt.x * size * 0.5f - labelSize.x / 2,
                             centre.y - labelAt.y * size * 0.5f - labelSize.y / 2),
                      kFaceLabelColour, label);
}

void DrawN() {
    if (current_tool_Mode != kNormalsToolMode) return;
    if (GetRegisteredVar<bool>(kHideNormals)) return;
    const SelectedModelGeometry geometry = GetSelectedModelGeometry();
    if (geometry.object == nullptr || geometry.mesh == nullptr || geometry.vertices->empty() ||
        geometry.indices->empty())
        return;
    const OverlayProjection projection;
    if (!projection.valid) return;
    const std::vector<orvgeom::nsVertex>& vertices = *geometry.vertices;
    const glm::mat4& model = *geometry.modelMatrix;
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    const float length = GetRegisteredVar<float>(kNormalsScale) * WorldDiagonal(vertices, model);
    const float thickness = GetRegisteredVar<float>(kNormalsLineScale);
    const std::size_t step = NormalStep(vertices.size(), GetRegisteredVar<float>(kNormalsMaxLines));

    ImDrawList* drawList = g_UIContext->GetBackgroundDrawList();
    for (std::size_t i = 0; i < vertices.size(); i += step) {
        const glm::vec3 normal = normalMatrix * vertices[i].normal;
        const float normalLength = glm::length(normal);
        if (!(normalLength > 0.0f) || !std::isfinite(normalLength)) continue;  // no direction to draw
        const glm::vec3 start(model * glm::vec4(vertices[i].position, 1.0f));
        const glm::vec3 end = start + normal / normalLength * length;
        drawList->AddLine(projection.ToScreen(start), projection.ToScreen(end), kNormalLineColour, thickness);
    }
}

void DrawPreview() {
    const std::vector<glm::vec3>& vertices = g_TextEngravingState.previewVertices;
    const std::vector<unsigned>& indices = g_TextEngravingState.previewIndices;
    if (vertices.empty() || indices.empty()) return;
    const OverlayProjection projection;
    if (!projection.valid) return;
    ImDrawList* drawList = g_UIContext->GetForegroundDrawList();
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const unsigned a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        drawList->AddTriangleFilled(projection.ToScreen(vertices[a]), projection.ToScreen(vertices[b]),
                                    projection.ToScreen(vertices[c]), kPreviewColour);
    }
}
