// The library's globals, in load order, and the operations on them.
#include "orvModelCreator/tool_state.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <optional>

#include "call_log.h"
#include "orvModelCreator/reporters.h"

// Keeps the tool library's state in plain globals that any caller can read or write directly. Most
// of the operations just record or count that they were called; the selection methods,
// ActivateTool, the deformation callback and the cursor ray also change state. ResetToolState puts
// all of it back to its starting values.
SelectionManager g_SelectionManager;
Tool* activeTool = nullptr;
int current_tool_Mode = 0;
BoundsInfo g_BoundsInfo;
DistanceInfo g_DistanceInfo;
GizmoVisibilityState g_GizmoVisibility;
float globalGuizmoScale = 1.0f;
bool isGizmoActive = false;
bool isTranslating = false;
TextEngravingState g_TextEngravingState;
TextGizmo g_TextGizmo;
Pontic currentPontic;
CrossSection2D g_Cross;
IModelCreatorProgressReporter* mc_ProgressReporter = nullptr;
IModelCreatorToastReporter* ms_ToastReporter = nullptr;

namespace {

struct Ray {
    glm::vec3 origin;
    glm::vec3 direction;
};

DeformationOverlayCallback g_deformationCallback = nullptr;
// While set, this ray replaces the one computed from the camera.
std::optional<Ray> g_cursorRay;

}  // namespace

using orvmc::detail::Record;

void SelectionManager::ClearMultiSelection() {
    multiSelectedObjects.clear();
}

// The set keeps earlier picks: A then B leaves B selected and both in the set; B again leaves
// nothing selected and A still in the set.
void SelectionManager::SelectOrToggleObject(ModelObject* object) {
    if (object == nullptr) return;
    if (selectedObject == object) {
        selectedObject = nullptr;
        multiSelectedObjects.erase(object);
        return;
    }
    selectedObject = object;
    multiSelectedObjects.insert(object);
}

// erase returns how many entries it removed, so 0 means the object was absent and is added.
// selectedObject stays as it was.
void SelectionManager::ToggleMultiSelect(ModelObject* object) {
    if (object == nullptr) return;
    if (multiSelectedObjects.erase(object) == 0) multiSelectedObjects.insert(object);
}

void SelectAllStaticObjects() {
    Record(__func__);
}

// The mode changes but no tool object is attached, so activeTool is null after every call.
void ActivateTool(int mode) {
    current_tool_Mode = mode;
    activeTool = nullptr;
    Record(__func__, mode);
}

void RegisterTools() {
    Record(__func__);
}

void ModelCreatorCore::Start() {
    // Spelled out because __func__ in a member function gives only "Start".
    Record("ModelCreatorCore::Start");
}

void ModelCreatorCore::UpdateTick() {
    orvmc::detail::Count("ModelCreatorCore::UpdateTick");
}

void RegisterSetDeformationOverlayCallback(DeformationOverlayCallback callback) {
    g_deformationCallback = callback;
    Record(__func__, callback != nullptr);
}

void SaveToFile() {
    Record(__func__);
}

void GenerateBaseForSelectedModel() {
    Record(__func__);
}

void GetCameraRayFromCursor(const glm::mat4& view, const glm::mat4& projection, const glm::vec2& cursor,
                            const glm::vec2& screenSize, glm::vec3& origin, glm::vec3& direction) {
    if (g_cursorRay) {
        origin = g_cursorRay->origin;
        direction = g_cursorRay->direction;
        return;
    }
    const bool hasArea = screenSize.x > 0.0f && screenSize.y > 0.0f;
    const float ndcX = hasArea ? cursor.x / screenSize.x * 2.0f - 1.0f : 0.0f;
    // Screen y grows downward and NDC y upward, hence the flip: cursor (400, 150) on 800 x 600
    // gives (0, 0.5). A screen without area uses the centre.
    const float ndcY = hasArea ? 1.0f - cursor.y / screenSize.y * 2.0f : 0.0f;
    const glm::mat4 inverse = glm::inverse(projection * view);
    const glm::vec4 nearPoint = inverse * glm::vec4(ndcX, ndcY, -1.0f, 1.0f);
    const glm::vec4 farPoint = inverse * glm::vec4(ndcX, ndcY, 1.0f, 1.0f);
    // Unprojected points are homogeneous and need the division by w before they can be subtracted.
    origin = glm::vec3(nearPoint) / nearPoint.w;
    direction = glm::normalize(glm::vec3(farPoint) / farPoint.w - origin);
}

void UpdateTextPreview() {
    orvmc::detail::Count(__func__);
}

namespace orvmc {

bool FireDeformationOverlay(const DebugDeformationPoint* points, int count) {
    if (g_deformationCallback == nullptr) return false;
    g_deformationCallback(points, count);
    return true;
}

void SetCursorRay(const glm::vec3& origin, const glm::vec3& direction) {
    g_cursorRay = Ray{origin, direction};
}

void ClearCursorRay() {
    g_cursorRay.reset();
}

namespace detail {

// Pointers are dropped, not deleted. A new global needs a line here too, or its value outlives the
// reset.
void ResetToolState() {
    g_SelectionManager = SelectionManager{};
    activeTool = nullptr;
    current_tool_Mode = 0;
    g_BoundsInfo = BoundsInfo{};
    g_DistanceInfo = DistanceInfo{};
    g_GizmoVisibility = GizmoVisibilityState{};
    globalGuizmoScale = 1.0f;
    isGizmoActive = false;
    isTranslating = false;
    g_TextEngravingState = TextEngravingState{};
    g_TextGizmo = TextGizmo{};
    currentPontic = Pontic{};
    g_Cross = CrossSection2D{};
    mc_ProgressReporter = nullptr;
    ms_ToastReporter = nullptr;
    g_deformationCallback = nullptr;
    g_cursorRay.reset();
}

}  // namespace detail
}  // namespace orvmc
