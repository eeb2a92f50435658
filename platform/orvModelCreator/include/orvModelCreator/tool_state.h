// The model-tool library's editor-facing state: selection, active tool, core object,
// deformation overlay, measurements, gizmo, text engraving and pontic. Plain data the
// editor reads and writes; the operations are recorded in the call log (model_creator.h).
#pragma once

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <set>
#include <string>
#include <vector>

class ModelObject;  // the renderer's scene object; only pointers are kept here

// The selected scene objects. Pointers are the caller's: the manager never dereferences them.
struct SelectionManager {
    ModelObject* selectedObject = nullptr;  // the primary selection, or null
    int currentIndex = -1;                  // scene index of the primary selection, -1 for none
    int hoveredAxis = -1;                   // gizmo axis under the cursor: 0 X, 1 Y, 2 Z, -1 none
    int activeAxis = -1;                    // gizmo axis being dragged, -1 none
    std::set<ModelObject*> multiSelectedObjects;

    // Empties the multi-selection; the primary selection stays.
    void ClearMultiSelection();
    // Deselects object when it is the primary selection, else makes it the primary
    // selection; it joins or leaves the multi-selection the same way. Null is ignored.
    void SelectOrToggleObject(ModelObject* object);
    // Adds object to the multi-selection or removes it; the primary selection stays.
    void ToggleMultiSelect(ModelObject* object);
};
extern SelectionManager g_SelectionManager;

// Selects every static object of the scene (recorded; the stand-in sees no scene).
void SelectAllStaticObjects();

// A model tool: events reach its handlers (empty ones are skipped) while it is enabled.
struct Tool {
    bool enabled = false;
    std::function<void(double x, double y)> onMouseMove;
    std::function<void(int button, int action, int mods)> onMouseClick;
    std::function<void(int key, int scancode, int action, int mods)> onKey;
};
// The tool the events go to first, or null. The stand-in has no tools of its own, so
// ActivateTool leaves it null; a caller may point it at a Tool it owns.
extern Tool* activeTool;
// The number of the tool mode ActivateTool last chose (0 none).
extern int current_tool_Mode;
// Makes mode the current tool mode and clears activeTool (recorded).
void ActivateTool(int mode);
// Registers the library's tools (recorded).
void RegisterTools();

// The library's per-frame driver.
class ModelCreatorCore {
public:
    // Starts the tools (recorded).
    void Start();
    // One frame of the tools (counted, not logged).
    void UpdateTick();
};

// One point of the deformation overlay, copied as is between the libraries.
struct DebugDeformationPoint {
    glm::vec3 position{0.0f};  // world units
    float value = 0.0f;
};
static_assert(sizeof(DebugDeformationPoint) == 16, "copied as four floats");

// Receives the whole overlay whenever the tools have a new one (count >= 0).
using DeformationOverlayCallback = void (*)(const DebugDeformationPoint* points, int count);
// The callback the overlay goes to; null unregisters (recorded).
void RegisterSetDeformationOverlayCallback(DeformationOverlayCallback callback);

// Saves the selected model to its file (recorded).
void SaveToFile();
// Builds a base plate under the selected model (recorded).
void GenerateBaseForSelectedModel();

// The bounds measurement: the box extents and where their labels go.
struct BoundsInfo {
    bool active = false;
    glm::vec3 extents{0.0f};           // x, y, z sizes
    glm::vec3 labelPositions[3] = {};  // world points of the x, y and z labels
};
extern BoundsInfo g_BoundsInfo;

// The distance measurement: a world point and the distance shown there.
struct DistanceInfo {
    bool active = false;
    glm::vec3 point{0.0f};
    float distance = 0.0f;
};
extern DistanceInfo g_DistanceInfo;

// Where the translate/rotate gizmo is and which of its handles are shown (all at load).
struct GizmoVisibilityState {
    glm::vec3 position{0.0f};
    bool ringVisible[3] = {true, true, true};  // X, Y, Z
    bool cubeVisible[3] = {true, true, true};  // X, Y, Z
};
extern GizmoVisibilityState g_GizmoVisibility;
extern float globalGuizmoScale;  // 1 at load
extern bool isGizmoActive;
extern bool isTranslating;

// The world ray under the cursor (pixels, y down, in a screen of screenSize) through a
// camera with these matrices: origin on the near plane, unit direction. A screen without
// area aims at its centre. The ray set by orvmc::SetCursorRay, when set, is answered instead.
void GetCameraRayFromCursor(const glm::mat4& view, const glm::mat4& projection, const glm::vec2& cursor,
                            const glm::vec2& screenSize, glm::vec3& origin, glm::vec3& direction);

// The text being engraved: its plane, placement and the preview triangles.
struct TextEngravingState {
    bool active = false;
    glm::vec3 origin{0.0f};
    glm::vec3 normal{0.0f, 0.0f, 1.0f};
    float offsetU = 0.0f;  // along the plane's first axis
    float offsetV = 0.0f;  // along the plane's second axis
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<glm::vec3> previewVertices;
    std::vector<unsigned> previewIndices;  // triangles, three per face
};
extern TextEngravingState g_TextEngravingState;

// Whether the text gizmo is shown.
struct TextGizmo {
    bool visible = false;
};
extern TextGizmo g_TextGizmo;
// Rebuilds the engraving preview from g_TextEngravingState (counted, not logged).
void UpdateTextPreview();

// The pontic the primitive gizmo places.
struct Pontic {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};
extern Pontic currentPontic;

// The 2D section of the selected model the cross-section tool cut last: its points in
// section-plane units, in drawing order (empty when there is none).
struct CrossSection2D {
    std::vector<glm::vec2> points;
};
extern CrossSection2D g_Cross;

namespace orvmc {

// Calls the registered overlay callback with points and count as given; false when none
// is registered.
bool FireDeformationOverlay(const DebugDeformationPoint* points, int count);
// Makes GetCameraRayFromCursor answer this ray until ClearCursorRay or ResetState.
void SetCursorRay(const glm::vec3& origin, const glm::vec3& direction);
void ClearCursorRay();

}  // namespace orvmc
