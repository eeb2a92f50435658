// The editor's functions offered to scripts, graphs and the console by name: undo and
// build, tutorial and language, UI state and toggles, model tools and projects, the
// selection, and the renderer's camera, debug draws and vector operations. Each name is
// registered here once, in this order, and nowhere else.
#include <string>

#include "clear_triangles_registration.h"
#include "orvCore/build_info.h"
#include "orvEditor/auto_function.h"
#include "orvEditor/node_builtins.h"
#include "orvEditor/script_runner.h"
#include "orvEditor/shell_commands.h"
#include "orvGameplay/gameplay.h"
#include "orvModelCreator/model_creator.h"
#include "orvRender/render_commands.h"

namespace {

// Undo, redo and build.
const AutoFunctionAny reg_SubScale("SubScale", &SUB, {"variable", "scale"});
const AutoFunctionAny reg_AddScale("AddScale", &ADD, {"variable", "scale"});
const AutoFunctionN<> reg_Undo("Undo", &Undo, {});
const AutoFunctionN<> reg_Redo("Redo", &Redo, {});

// Tutorial and language.
const AutoFunctionAny reg_ShowTutorialStep("ShowTutorialStep", &ShowTutorialStep, {"index"});
const AutoFunctionAny reg_ShowTutorialStepText("ShowTutorialStepText", &ShowTutorialStepText, {"index"});
const AutoFunctionAny reg_GetCurrentTutorialIcon("GetCurrentTutorialIcon", &GetCurrentTutorialIcon, {});
const AutoFunctionAny reg_GetCurrentTutorialStep("GetCurrentTutorialStep", &GetCurrentTutorialStep, {});
const AutoFunctionN<> reg_ResetTutorial("ResetTutorial", &ResetTutorial, {});
const AutoFunctionN<> reg_PrintBuildInfo("PrintBuildInfo", &PrintBuildInfo, {});
const AutoFunctionAny reg_isDrawGuizmo("isDrawGuizmo", &isDrawGuizmo, {});
const AutoFunctionAny reg_SetImageTextureByName("SetImageTextureByName", &SetImageTextureByName,
                                                {"panelName", "elementName", "textureName"});
const AutoFunctionN<> reg_ReloadLuaConfigs("ReloadLuaConfigs", &ReloadLuaConfigs, {});
const AutoFunctionN<std::string> reg_ChangeLanguage("ChangeLanguage", &ChangeLanguage, {"langCode"});
const AutoFunctionN<> reg_FlipSelectedObjectNormals("FlipSelectedObjectNormals", &FlipSelectedObjectNormals, {});
const AutoFunctionN<std::string, std::string, bool> reg_LuaCall_RunScript("LuaCall_RunScript", &LuaCall_RunScript,
                                                                          {"scriptName", "elementId", "safeMode"});
const AutoFunctionN<const std::string&> reg_StopLuaScript("StopLuaScript", &StopLuaScript, {"scriptName"});

// UI state and toggles.
const AutoFunctionN<> reg_EnableClose("EnableClose", &EnableClose, {});
const AutoFunctionN<> reg_DisableClose("DisableClose", &DisableClose, {});
const AutoFunctionN<> reg_ToggleToolNormalsLineFlip("ToggleToolNormalsLineFlip", &ToggleToolNormalsLineFlip, {});
const AutoFunctionN<> reg_LoadState("LoadState", &LoadState, {});
const AutoFunctionN<> reg_SaveUIState("SaveUIState", &SaveUIState, {});
const AutoFunctionAny reg_ToggleVSync("ToggleVSync", &ToggleVSync, {});
const AutoFunctionAny reg_TogglCameraSnap("TogglCameraSnap", &TogglCameraSnap, {});
const AutoFunctionAny reg_TogglWireframe("TogglWireframe", &TogglWireframe, {});
const AutoFunctionN<std::string> reg_AutoHideTargetPanels("AutoHideTargetPanels", &AutoHideTargetPanels,
                                                          {"panelName"});
const AutoFunctionAny reg_SetStyle("SetStyle", &SetStyle, {});
const AutoFunctionAny reg_getMousePosX("getMousePosX", &getMousePosX, {});
const AutoFunctionAny reg_getMousePosY("getMousePosY", &getMousePosY, {});
const AutoFunctionAny reg_DownloadLatestUpdate("DownloadLatestUpdate", &DownloadLatestUpdate, {});

// Model tools and projects.
const AutoFunctionAny reg_GetSelectedObjectLowestY("GetSelectedObjectLowestY", &GetSelectedObjectLowestY,
                                                   {"worldCoords"});
const AutoFunctionAny reg_GetBuildCode("GetBuildCode", &GetBuildCode, {});
const AutoFunctionN<> reg_BrushMode("BrushMode", &BrushMode, {});
const AutoFunctionN<> reg_SmoothMode("SmoothMode", &SmoothMode, {});
const AutoFunctionN<float> reg_simplifyMesh("simplifyMesh", &simplifyMesh, {"ratio"});
const AutoFunctionN<int> reg_subdivideLoopMesh("subdivideLoopMesh", &subdivideLoopMesh, {"iterations"});
const AutoFunctionAny reg_CreateProjectFile("CreateProjectFile", &CreateProjectFile,
                                            {"projectName", "filename", "description", "modelPaths"});
const AutoFunctionN<> reg_CuteTriangle("CuteTriangle", &CuteTriangle, {});
const AutoFunctionN<> reg_GenerateBaseWrapper("GenerateBaseWrapper", &GenerateBaseWrapper, {});
const AutoFunctionN<> reg_ClearSelectedTriangles("ClearSelectedTriangles", &ClearSelectedTriangles, {});
const AutoFunctionAny reg_GetModelOrigin("GetModelOrigin", &GetModelOrigin, {});
const AutoFunctionAny reg_HasSelectedTriangles("HasSelectedTriangles", &HasSelectedTriangles, {});
const AutoFunctionN<float> reg_ApplyPaintTool("ApplyPaintTool", &ApplyPaintTool, {"strength"});

// Selection and scene objects.
const AutoFunctionN<> reg_DeleteSelectedObject("DeleteSelectedObject", &DeleteSelectedObject, {});
const AutoFunctionAny reg_GetSelectedObjectPosition("GetSelectedObjectPosition", &GetSelectedObjectPosition, {});
const AutoFunctionN<Vec3> reg_SetSelectedObjectPosition("SetSelectedObjectPosition", &SetSelectedObjectPosition,
                                                        {"pos"});
const AutoFunctionAny reg_GetSelectedObjectRotation("GetSelectedObjectRotation", &GetSelectedObjectRotation, {});
const AutoFunctionN<Vec3> reg_SetSelectedObjectRotation("SetSelectedObjectRotation", &SetSelectedObjectRotation,
                                                        {"rot"});
const AutoFunctionAny reg_GetSelectedObjectScale("GetSelectedObjectScale", &GetSelectedObjectScale, {});
const AutoFunctionN<Vec3> reg_SetSelectedObjectScale("SetSelectedObjectScale", &SetSelectedObjectScale, {"scale"});
const AutoFunctionAny reg_GetSelectedObjectIndex("GetSelectedObjectIndex", &GetSelectedObjectIndex, {});
const AutoFunctionAny reg_IsSceneObjectsEmpty("IsSceneObjectsEmpty", &IsSceneObjectsEmpty, {});
const AutoFunctionAny reg_SceneObjectGetID("SceneObjectGetID", &SceneObjectGetID, {});
const AutoFunctionAny reg_GetSceneObjectByID("GetSceneObjectByID", &GetSceneObjectByID, {"id"});
const AutoFunctionAny reg_IsObjectSelected("IsObjectSelected", &IsObjectSelected, {});
const AutoFunctionAny reg_IsAnyObjectNotSelected("IsAnyObjectNotSelected", &IsAnyObjectNotSelected, {});
const AutoFunctionN<> reg_ClearSelectedObject("ClearSelectedObject", &ClearSelectedObject, {});

// Rendering, camera, debug drawing and vector operations.
const AutoFunctionN<std::string> reg_r_ReloadShader("r_ReloadShader", &r_ReloadShader, {"ShaderName"});
const AutoFunctionN<Vec3> reg_SetLightColor("SetLightColor", &SetLightColor, {"renderColor"});
const AutoFunctionN<std::string> reg_Debug_RemoveByID("Debug_RemoveByID", &Debug_RemoveByID, {"id"});
const AutoFunctionN<> reg_Debug_ClearPersistentDraws("Debug_ClearPersistentDraws", &Debug_ClearPersistentDraws, {});
const AutoFunctionN<Vec3, float> reg_SetClearColor("SetClearColor", &SetClearColor, {"Color", "Alpha"});
const AutoFunctionN<Vec3> reg_SetModelColor("SetModelColor", &SetModelColor, {"color"});
const AutoFunctionN<Vec3, Vec3, std::string> reg_Debug_DrawGrid_ID("Debug_DrawGrid_ID", &Debug_DrawGrid_ID,
                                                                   {"pos", "color", "id"});
const AutoFunctionN<Vec3, Vec3, float, Vec3, std::string> reg_Debug_DrawCube_ID(
    "Debug_DrawCube_ID", &Debug_DrawCube_ID, {"pos", "scale", "alpha", "color", "id"});
const AutoFunctionN<Vec3, float, float, Vec3, std::string> reg_Debug_DrawSphere_ID(
    "Debug_DrawSphere_ID", &Debug_DrawSphere_ID, {"pos", "radius", "alpha", "color", "id"});
const AutoFunctionN<Vec3, Vec3, Vec3, float, Vec3, std::string> reg_Debug_DrawPlane_ID(
    "Debug_DrawPlane_ID", &Debug_DrawPlane_ID, {"Position", "Scale", "Rotation", "Alpha", "Color", "id"});
const AutoFunctionN<Vec3, Vec3, Vec3, float, Vec3, std::string> reg_Debug_DrawArrow_ID(
    "Debug_DrawArrow_ID", &Debug_DrawArrow_ID, {"from", "to", "size", "alpha", "color", "id"});
const AutoFunctionAny reg_ReverseClampVec3("ReverseClampVec3", &ReverseClampVec3, {"input", "min", "max"});
const AutoFunctionAny reg_PingPongVec3("PingPongVec3", &PingPongVec3, {"input", "minVal", "maxVal"});
const AutoFunctionAny reg_getCameraPosition("getCameraPosition", &getCameraPosition, {});
const AutoFunctionN<Vec3> reg_setCameraPosition("setCameraPosition", &setCameraPosition, {"position"});
const AutoFunctionN<Vec3, std::string> reg_DebugTest("DebugTest", &DebugTest, {"pos", "id"});
const AutoFunctionAny reg_Debug_GetPositionXByID("Debug_GetPositionXByID", &Debug_GetPositionXByID, {"id"});
const AutoFunctionAny reg_Debug_GetPositionYByID("Debug_GetPositionYByID", &Debug_GetPositionYByID, {"id"});
const AutoFunctionAny reg_Debug_GetPositionZByID("Debug_GetPositionZByID", &Debug_GetPositionZByID, {"id"});
const AutoFunctionN<> reg_ToggleDeformationMap("ToggleDeformationMap", &ToggleDeformationMap, {});
const AutoFunctionN<Vec2> reg_DebugTestVec2("DebugTestVec2", &DebugTestVec2, {"pos"});
const AutoFunctionAny reg_Vec3_ConditionalSet("Vec3_ConditionalSet", &Vec3_ConditionalSet, {"a", "b"});
const AutoFunctionAny reg_Debug_SetPositionByID("Debug_SetPositionByID", &Debug_SetPositionByID,
                                                {"id", "PositionX", "PositionY", "PositionZ"});
const AutoFunctionAny reg_Debug_InterpolatePositionByID("Debug_InterpolatePositionByID",
                                                        &Debug_InterpolatePositionByID,
                                                        {"id", "targetX", "targetY", "targetZ", "duration"});
const AutoFunctionAny reg_Debug_SetAlphaByID("Debug_SetAlphaByID", &Debug_SetAlphaByID, {"id", "newAlpha"});
const AutoFunctionAny reg_Debug_SetColorByID("Debug_SetColorByID", &Debug_SetColorByID, {"id", "newColor"});
const AutoFunctionAny reg_Debug_SetPositionByVec3("Debug_SetPositionByVec3", &Debug_SetPositionByVec3,
                                                  {"newPos", "id"});
const AutoFunctionAny reg_Debug_SetRadiusByID("Debug_SetRadiusByID", &Debug_SetRadiusByID, {"id", "radius"});
const AutoFunctionAny reg_Math_AddVec3("Math_AddVec3", &Math_AddVec3, {"a", "b"});

}  // namespace
