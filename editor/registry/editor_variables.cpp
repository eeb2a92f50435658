// The one place the editor registers its variables, with their types and defaults, and the
// typed lookups the editor reads every registered variable through.
#include "orvEditor/editor_variables.h"

#include <string>

#include "orvCore/variable_registry.h"

namespace {

struct EditorVariables {
    bool uiEditorMode = false;
    bool isShowNodeEditor = false;
    bool enableDebugMode = false;  // Ctrl+E; the console and the content browser show while on
    bool darkStyle = true;
    bool showCanvasGrid = false;
    float dragFloatSpeed = 1.0f;  // Dear ImGui's own drag speed
    bool blockMouseScroll = false;
    bool blockMouseRotation = false;
    float crossDiskRadius = 1.0f;
    float crossSearchThickness = 0.01f;
    float crossScale2D = 1.0f;
    bool drawGuizmo = true;
    float rotationGuizmoScale = 1.0f;  // ring radius in world units, times globalGuizmoScale
    bool hideViewCube = false;
    float viewCubeSize = 80.0f;  // canvas units at the 1280 x 720 layout
    float viewCubeX = 1180.0f;
    float viewCubeY = 20.0f;
    bool hideNormalLines = false;
    float normalsScale = 0.02f;  // line length as a share of the model's diagonal
    float normalsLineScale = 1.0f;
    float normalsMaxLines = 5000.0f;
    float ponticGizmoScale = 1.0f;
    float primitivePosition[3] = {0.0f, 0.0f, 0.0f};
    float primitiveRotation[4] = {0.0f, 0.0f, 0.0f, 1.0f};  // x, y, z, w
    float primitiveScale[3] = {1.0f, 1.0f, 1.0f};
    bool wireframe = false;
    bool cameraSnap = false;
    std::string updateResult;
    int tutorialStep = 1;
    int tutorialText = 1;
    // Read by the editor's start-up and frame; the one-shot requests are cleared by the frame.
    bool drawPreview = false;
    bool loadModel = false;
    bool loadModels = false;
    bool saveModel = false;
    bool buildPlate = false;
    bool confirmExit = false;
    bool showDeformationMap = false;
    bool showPerformanceMonitor = false;
    bool gizmoDebugInfo = false;
    std::string localVersion;
    std::string remoteVersion;
    std::string updateDescription;
    bool showUpdatePanel = false;
};
EditorVariables variables;

struct EditorVariable {
    const char* name;
    void* storage;
    VarType type;
};

const EditorVariable kEditorVariables[] = {
    {"ui_editor_mode", &variables.uiEditorMode, VarType::Bool},
    {"isShowNodeEditor", &variables.isShowNodeEditor, VarType::Bool},
    {"EnableDebugMode", &variables.enableDebugMode, VarType::Bool},
    {"DarkStyle", &variables.darkStyle, VarType::Bool},
    {"ui_show_greed_canvas", &variables.showCanvasGrid, VarType::Bool},
    {"drag_float_speed", &variables.dragFloatSpeed, VarType::Float},
    {"block_mouse_scroll", &variables.blockMouseScroll, VarType::Bool},
    {"block_mouse_rotation", &variables.blockMouseRotation, VarType::Bool},
    {"g_Cross_disk_radius", &variables.crossDiskRadius, VarType::Float},
    {"g_Cross_searchThickness", &variables.crossSearchThickness, VarType::Float},
    {"g_Cross_scale_2D", &variables.crossScale2D, VarType::Float},
    {"draw_guizmo", &variables.drawGuizmo, VarType::Bool},
    {"rotation_guizmo_scale", &variables.rotationGuizmoScale, VarType::Float},
    {"isDrawbaseGizmoSize", &variables.hideViewCube, VarType::Bool},
    {"baseGizmoSize", &variables.viewCubeSize, VarType::Float},
    {"baseGizmoX", &variables.viewCubeX, VarType::Float},
    {"baseGizmoY", &variables.viewCubeY, VarType::Float},
    {"tool_normals_line_flip", &variables.hideNormalLines, VarType::Bool},
    {"tool_normals_scale", &variables.normalsScale, VarType::Float},
    {"tool_normals_line_scale", &variables.normalsLineScale, VarType::Float},
    {"tool_normals_line_maxLines", &variables.normalsMaxLines, VarType::Float},
    {"gizmoGlobalScale_pontic", &variables.ponticGizmoScale, VarType::Float},
    {"prim_guizmo_posX", &variables.primitivePosition[0], VarType::Float},
    {"prim_guizmo_posY", &variables.primitivePosition[1], VarType::Float},
    {"prim_guizmo_posZ", &variables.primitivePosition[2], VarType::Float},
    {"prim_guizmo_rotX", &variables.primitiveRotation[0], VarType::Float},
    {"prim_guizmo_rotY", &variables.primitiveRotation[1], VarType::Float},
    {"prim_guizmo_rotZ", &variables.primitiveRotation[2], VarType::Float},
    {"prim_guizmo_rotW", &variables.primitiveRotation[3], VarType::Float},
    {"prim_guizmo_scaleX", &variables.primitiveScale[0], VarType::Float},
    {"prim_guizmo_scaleY", &variables.primitiveScale[1], VarType::Float},
    {"prim_guizmo_scaleZ", &variables.primitiveScale[2], VarType::Float},
    {"wireframe", &variables.wireframe, VarType::Bool},
    {"camera_snap", &variables.cameraSnap, VarType::Bool},
    {"update_result", &variables.updateResult, VarType::String},
    {"tutorial_step", &variables.tutorialStep, VarType::Int},
    {"tutorial_text", &variables.tutorialText, VarType::Int},
    {"isDrawPreview", &variables.drawPreview, VarType::Bool},
    {"isLoadModel", &variables.loadModel, VarType::Bool},
    {"isMultyLoadModel", &variables.loadModels, VarType::Bool},
    {"isSaveModel", &variables.saveModel, VarType::Bool},
    {"is_build_plate", &variables.buildPlate, VarType::Bool},
    {"showConfirmExitPopup", &variables.confirmExit, VarType::Bool},
    {"showDeformationMap", &variables.showDeformationMap, VarType::Bool},
    {"isShowPerfomanceMonitor", &variables.showPerformanceMonitor, VarType::Bool},
    {"guizmo_debug_info", &variables.gizmoDebugInfo, VarType::Bool},
    {"local_version", &variables.localVersion, VarType::String},
    {"remote_version", &variables.remoteVersion, VarType::String},
    {"update_description", &variables.updateDescription, VarType::String},
    {"show_update_panel", &variables.showUpdatePanel, VarType::Bool},
};

std::string TypeText(VarType type) {
    const std::string text = VarTypeText(type);
    return text.empty() ? "type " + std::to_string(static_cast<int>(type)) : text;
}

}  // namespace

void RegisterEditorVariables() {
    const VarRegistry& registry = GetVarRegistry();
    for (const EditorVariable& var : kEditorVariables) {
        const auto it = registry.find(var.name);
        if (it != registry.end() && it->second.ptr) continue;
        RegisterVariable(var.name, var.storage, var.type);
    }
}

void* GetRegisteredStorage(const std::string& name, VarType expected) {
    const VarRegistry& registry = GetVarRegistry();
    const auto it = registry.find(name);
    if (it == registry.end() || !it->second.ptr) throw std::runtime_error("Variable not found: " + name);
    if (it->second.type != expected)
        throw VariableTypeError("Variable has the wrong type: " + name + " is " + TypeText(it->second.type) +
                                ", read as " + TypeText(expected));
    return it->second.ptr;
}

namespace {
const struct RegisterAtLoad {
    RegisterAtLoad() { RegisterEditorVariables(); }
} registerAtLoad;
}  // namespace
