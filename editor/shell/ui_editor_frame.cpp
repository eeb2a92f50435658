// The editor's frame: UI scale from the window, the editor keys, the canvas pass, the one-shot
// model requests, the model-tool core, the running graph scripts, the overlays and the
// deformation heat map with its legend.
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "orvEditor/canvas_ui.h"
#include "orvEditor/console.h"
#include "orvEditor/content_browser.h"
#include "orvEditor/deformation_overlay.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/editor_variables.h"
#include "orvEditor/event_runtime.h"
#include "orvEditor/node_editor.h"
#include "orvEditor/primitive_gizmo.h"
#include "orvEditor/script_runner.h"
#include "orvEditor/tool_overlays.h"
#include "orvEditor/ui_editor.h"
#include "orvModelCreator/model_creator.h"
#include "orvModelCreator/tool_state.h"
#include "orvRender/model_loader.h"
#include "orvRender/render_globals.h"
#include "ui_editor_objects.h"

ImVec2 lastDisplaySize(-1.0f, -1.0f);
ImVec2 currentSize(1280.0f, 720.0f);
ImVec2 canvasScale(1.0f, 1.0f);
ImVec2 canvasOrigin(0.0f, 0.0f);
ImVec2 publishedCanvasScale(1.0f, 1.0f);
ImVec2 publishedCanvasOrigin(0.0f, 0.0f);
bool styleDirty = false;
bool debugKeyLatch = false;

namespace {

const ImVec2 kReferenceSize(1280.0f, 720.0f);
constexpr float kMinScale = 0.75f;
constexpr float kMaxScale = 2.0f;
constexpr ImU32 kLabelColour = 0xff00ffff;
constexpr ImU32 kWhite = 0xffffffff;
// Dear ImGui 1.89 key codes.
constexpr int kKeyE = 550;
constexpr int kKeyR = 563;
constexpr int kKeyT = 565;
constexpr int kKeyGraveAccent = 594;

// The variables' names, made once so that a frame's lookups allocate nothing.
const std::string kShowNodeEditor = "isShowNodeEditor", kDebugMode = "EnableDebugMode",
                  kPerformanceMonitor = "isShowPerfomanceMonitor", kGizmoDebugInfo = "guizmo_debug_info",
                  kDrawPreview = "isDrawPreview", kLoadModel = "isLoadModel",
                  kLoadModels = "isMultyLoadModel", kSaveModel = "isSaveModel",
                  kBuildPlate = "is_build_plate", kConfirmExit = "showConfirmExitPopup",
                  kUIEditorMode = "ui_editor_mode", kDeformationMap = "showDeformationMap";

const std::string kUndercutPanel = "Blocking undercuts";
ContenBrowser g_contentBrowser;
const ContenBrowser::OpenFile kNoOpenCallback;
glm::ivec2 lastWindowSize(0, 0);
// The running scripts of this frame, reused so that a frame allocates nothing.
std::vector<std::shared_ptr<NodeGraphExecutor>> g_scriptSnapshot;

float ClampScale(float value) {
    return std::clamp(value, kMinScale, kMaxScale);
}

// Step 2: the canvas and UI scales follow a changed display size.
void FollowDisplaySize() {
    const ImGuiIO* io = g_UIContext->GetIO();
    if (io == nullptr) return;
    const ImVec2 display = io->DisplaySize;
    if (display.x == lastDisplaySize.x && display.y == lastDisplaySize.y) return;
    lastDisplaySize = currentSize = display;
    canvasScale = ImVec2(ClampScale(display.x / kReferenceSize.x), ClampScale(display.y / kReferenceSize.y));
    g_UIScale = ClampScale(std::min(canvasScale.x, canvasScale.y));
    styleDirty = true;
}

void ReloadFontIfDirty() {
    ImGuiIO* io = g_UIContext->GetIO();
    if (!styleDirty || io == nullptr) return;
    io->FontGlobalScale = 1.0f;
    g_UIContext->ReloadFontWithScale(g_UIScale);
    styleDirty = false;
}

// A one-shot request: the flag clears before the action, so an action may ask again.
template <class Action>
void RunOnce(const std::string& flag, Action&& action) {
    bool& requested = GetRegisteredVar<bool>(flag);
    if (!requested) return;
    requested = false;
    action();
}

// The screen point of a world point through the renderer's camera into SCR_WIDTH x SCR_HEIGHT;
// false behind the camera.
bool ProjectToScreen(const glm::vec3& position, ImVec2& screen) {
    const glm::vec4 clip = camera.projection * camera.view * glm::vec4(position, 1.0f);
    if (clip.w <= 0.0f) return false;
    screen = ImVec2((clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(SCR_WIDTH),
                    (1.0f - (clip.y / clip.w * 0.5f + 0.5f)) * static_cast<float>(SCR_HEIGHT));
    return true;
}

void DrawLabelAt(const ImVec2& screen, const char* text) {
    ImDrawList* list = g_UIContext->GetBackgroundDrawList();
    list->AddText(list->_Data->Font, list->_Data->FontSize, screen, kLabelColour, text);
}

void DrawMeasurementLabels() {
    char text[64];
    if (g_BoundsInfo.active) {
        const char* const formats[3] = {"X: %.2f", "Y: %.2f", "Z: %.2f"};
        for (int axis = 0; axis < 3; ++axis) {
            std::snprintf(text, sizeof text, formats[axis], g_BoundsInfo.extents[axis]);
            DrawWorldLabel(g_BoundsInfo.labelPositions[axis], text);
        }
        return;
    }
    ImVec2 screen;
    if (!g_DistanceInfo.active || !ProjectToScreen(g_DistanceInfo.point, screen)) return;
    std::snprintf(text, sizeof text, "%.2f mm", g_DistanceInfo.distance);
    DrawLabelAt(screen, text);
}

void CompactRunningScripts() {
    std::erase_if(g_RunningScripts, [](const std::shared_ptr<NodeGraphExecutor>& script) { return !script; });
}

void GizmoModeKeys() {
    if (g_UIContext->IsKeyPressed(kKeyT))
        g_PrimitiveGizmo.mode = 0;
    else if (g_UIContext->IsKeyPressed(kKeyR))
        g_PrimitiveGizmo.mode = 1;
    else if (g_UIContext->IsKeyPressed(kKeyE))
        g_PrimitiveGizmo.mode = 2;
}

// The latch holds while Ctrl+E stays down, so the key's repeats do not toggle again.
void DebugToggle() {
    const ImGuiIO* io = g_UIContext->GetIO();
    const bool held = io != nullptr && io->KeyCtrl && g_UIContext->IsKeyDown(kKeyE);
    if (held && !debugKeyLatch && g_UIContext->IsKeyPressed(kKeyE, false)) {
        bool& debugMode = GetRegisteredVar<bool>(kDebugMode);
        debugMode = !debugMode;
        std::cout << "EnableDebugMode: " << (debugMode ? "ON" : "OFF") << "\n";
    }
    debugKeyLatch = held;
}

// Scripts started while the snapshot runs wait for the next frame.
void UpdateRunningScripts() {
    g_scriptSnapshot.assign(g_RunningScripts.begin(), g_RunningScripts.end());
    for (const std::shared_ptr<NodeGraphExecutor>& script : g_scriptSnapshot)
        if (script) UpdateEventNodes(*script);
    g_scriptSnapshot.clear();
}

// The value range of the deformation points: the finite values' bounds, else 0 and 1.
struct HeatRange {
    float minV = 0.0f;
    float range = 1.0f;
};

HeatRange DeformationRange() {
    float minV = FLT_MAX;
    float maxV = -FLT_MAX;
    for (const DebugDeformationPoint& point : g_DeformationPoints) {
        if (!std::isfinite(point.value)) continue;
        minV = std::min(minV, point.value);
        maxV = std::max(maxV, point.value);
    }
    if (!std::isfinite(minV) || !std::isfinite(maxV) || maxV - minV < 1e-6f) return {};
    return {minV, maxV - minV};
}

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

ImU32 HeatColour(float t) {
    const auto channel = [](float value) { return static_cast<ImU32>(Clamp01(value) * 255.0f); };
    return IM_COL32(channel(2.0f * (t - 0.5f)), channel(1.0f - 2.0f * std::fabs(t - 0.5f)),
                    channel(2.0f * (0.5f - t)), 255);
}

void DrawDeformationPoints(const HeatRange& heat) {
    ImDrawList* list = g_UIContext->GetBackgroundDrawList();
    for (const DebugDeformationPoint& point : g_DeformationPoints) {
        ImVec2 screen;
        if (!ProjectToScreen(point.position, screen)) continue;
        const float t = (point.value - heat.minV) / heat.range;
        const float radius = 6.0f * t + 3.0f;
        if (!(radius >= 0.5f)) continue;
        list->AddCircleFilled(screen, radius, HeatColour(t), 12);
    }
}

void DrawDeformationLegend(const HeatRange& heat) {
    const UIPanel* panel = FindPanelByName(kUndercutPanel);
    const ImVec2 panelPos = panel ? panel->screenPos : ImVec2(0, 0);
    const float x0 = panelPos.x + (panel ? panel->screenSize.x : 0.0f) + 12.0f;
    const float yTop = panelPos.y + 25.0f;
    constexpr float kBarWidth = 20.0f;
    constexpr float kBarHeight = 200.0f;
    ImDrawList* list = g_UIContext->GetBackgroundDrawList();
    for (int i = 0; i <= 99; ++i) {
        const float t = static_cast<float>(i) / 99.0f;
        const float next = static_cast<float>(i + 1) / 99.0f;
        list->AddRectFilled(ImVec2(x0, yTop + kBarHeight * (1.0f - t)),
                            ImVec2(x0 + kBarWidth, yTop + kBarHeight * (1.0f - next)), HeatColour(t));
    }
    char text[32];
    for (int j = 0; j <= 4; ++j) {
        std::snprintf(text, sizeof text, "%.2f", heat.minV + heat.range * 0.25f * static_cast<float>(j));
        list->AddText(ImVec2(x0 + 28.0f, yTop + kBarHeight * (1.0f - 0.25f * static_cast<float>(j)) - 7.0f),
                      kWhite, text);
    }
    list->AddText(ImVec2(x0, yTop - 25.0f), kWhite, "Heatmap");
}

const char* AxisName(int axis) {
    switch (axis) {
        case 0:
            return "X";
        case 1:
            return "Y";
        case 2:
            return "Z";
        default:
            return "None";
    }
}

void MatrixLines(const char* title, const glm::mat4& matrix) {
    g_UIContext->TextUnformatted(title);
    for (int column = 0; column < 4; ++column)
        g_UIContext->Text("%.2f %.2f %.2f %.2f", matrix[column][0], matrix[column][1], matrix[column][2],
                          matrix[column][3]);
}

void GizmoDebugLines() {
    const glm::vec3& eye = camera.position;
    const glm::vec3& gizmo = g_GizmoVisibility.position;
    g_UIContext->Text("Camera Position: (%.2f, %.2f, %.2f)", eye.x, eye.y, eye.z);
    g_UIContext->Text("Gizmo Position:  (%.2f, %.2f, %.2f)", gizmo.x, gizmo.y, gizmo.z);
    g_UIContext->Separator();
    const float distance = glm::distance(eye, gizmo);
    g_UIContext->Text("Distance to Gizmo: %.2f", distance);
    g_UIContext->Separator();
    const float k = distance * 0.005f * 20.0f;
    g_UIContext->Text("Offset X Cube (Red):   (%.2f, %.2f, %.2f)", gizmo.x + k, gizmo.y, gizmo.z);
    g_UIContext->Text("Offset Y Cube (Green): (%.2f, %.2f, %.2f)", gizmo.x, gizmo.y + k, gizmo.z);
    g_UIContext->Text("Offset Z Cube (Blue):  (%.2f, %.2f, %.2f)", gizmo.x, gizmo.y, gizmo.z + k);
    g_UIContext->Separator();
    g_UIContext->Text("Hovered Axis: %s", AxisName(g_SelectionManager.hoveredAxis));
    g_UIContext->Separator();
    MatrixLines("View Matrix:", camera.view);
    MatrixLines("Projection Matrix:", camera.projection);
}

}  // namespace

void ApplyStyleScale() {
    const float s = g_UIScale;
    ImGuiStyle& style = g_UIContext->GetStyle();
    style.WindowPadding = ImVec2(16.0f * s, 12.0f * s);
    style.WindowRounding = 0.0f;
    style.FramePadding = ImVec2(8.0f * s, 6.0f * s);
    style.FrameRounding = 0.0f;
    style.ItemSpacing = ImVec2(10.0f * s, 8.0f * s);
    style.ScrollbarSize = 13.0f * s;
    style.GrabRounding = 4.0f * s;
}

void EditorCanvasPass() {
    if (GetRegisteredVar<bool>(kUIEditorMode)) g_canvas.DrawEditor(canvasScale, canvasOrigin);
    g_canvas.DrawAllPanels(canvasScale, canvasOrigin);
    g_canvas.DrawFreeElements(canvasScale, canvasOrigin);
    DrawViewCubeGizmo(canvasScale, canvasOrigin);
    publishedCanvasOrigin = canvasOrigin;
    publishedCanvasScale = canvasScale;
    g_contentBrowser.Draw(canvasScale, canvasOrigin, kNoOpenCallback);
}

void DrawWorldLabel(const glm::vec3& position, const std::string& text) {
    ImVec2 screen;
    if (!ProjectToScreen(position, screen) || text.empty()) return;
    DrawLabelAt(screen, text.c_str());
}

void UIEditor::UpdateWindowSize() {
    int width = 0;
    int height = 0;
    g_UIContext->gl_GetWindowSize(width, height);
    if (width == lastWindowSize.x && height == lastWindowSize.y) return;
    lastWindowSize = glm::ivec2(width, height);
    ApplyStyleScale();
}

void UIEditor::Inputs() {
    // In a text field the grave accent is text, the console's own line included.
    const ImGuiIO* io = g_UIContext->GetIO();
    const bool typing = io != nullptr && io->WantTextInput;
    if (!typing && g_UIContext->IsKeyPressed(kKeyGraveAccent)) consoleVisible = !consoleVisible;
    if (consoleVisible && g_console != nullptr) g_console->DrawConsole();
    static_cast<void>(GetRegisteredVar<bool>(kPerformanceMonitor));
    GuizmoDebugInfo(GetRegisteredVar<bool>(kGizmoDebugInfo));
}

void UIEditor::GuizmoDebugInfo(bool show) {
    if (!show) return;
    if (g_UIContext->Begin("Gizmo Debug Info", nullptr, 0)) GizmoDebugLines();
    g_UIContext->End();
}

void UIEditor::DrawEventTick() {
    UpdateWindowSize();
    FollowDisplaySize();
    ReloadFontIfDirty();
    g_UIContext->BeginFrame();
    Inputs();
    EditorCanvasPass();
    g_ContentBrowserNav->DrawNavigationPanel();
    if (GetRegisteredVar<bool>(kShowNodeEditor)) DrawNodeEditor();
    if (GetRegisteredVar<bool>(kDrawPreview)) {
        DrawTextGizmo();
        DrawPreview();
    }
    RunOnce(kLoadModel, ModelLoader::InlineLoad);
    RunOnce(kLoadModels, ModelLoader::InlineLoadMulti);
    RunOnce(kSaveModel, SaveToFile);
    RunOnce(kBuildPlate, GenerateBaseForSelectedModel);
    if (GetRegisteredVar<bool>(kConfirmExit)) LuaCall_RunScript("exit_window.lua", "-1", false);
    DrawMeasurementLabels();
    g_ModelCreatorCore.UpdateTick();
    if (g_ToastReporter != nullptr) g_ToastReporter->Draw();
    CompactRunningScripts();
    DrawN();
    GizmoModeKeys();
    const ImGuiIO* io = g_UIContext->GetIO();
    DrawPrimitiveGizmo(g_PrimitiveGizmo, g_UIContext->GetBackgroundDrawList(),
                       io != nullptr ? io->DisplaySize : ImVec2(0, 0));
    DebugToggle();
    UpdateRunningScripts();
    const HeatRange heat = DeformationRange();
    DrawDeformationPoints(heat);
    if (GetRegisteredVar<bool>(kDeformationMap)) DrawDeformationLegend(heat);
    g_UIContext->End();
    g_UIContext->EndFrame();
}
