// Registration block of the panel, element, material and statistics functions. Included
// by the two panel units (panel_functions.cpp, panel_library.cpp), each right after
// clear_triangles_registration.h, so every name is registered twice; lookups take the
// first. Nothing else includes this header.
#pragma once

#include <string>

#include "orvEditor/auto_function.h"
#include "orvEditor/node_builtins.h"
#include "orvEditor/panel_functions.h"

namespace {

// Offers the script-facing functions by name through static objects, one per function, that are
// constructed in written order within a unit. Functions that return a value use AutoFunctionAny,
// while void ones use AutoFunctionN with their parameter types spelled out. Argument order is not
// uniform across the block, so it must be read from each label list. The bodies are in
// panel_functions.cpp, apart from LerpFloat and IntToString, which come from node_builtins.cpp.
const AutoFunctionAny reg_FindPanelByName_Wrapper("FindPanelByName_Wrapper", &FindPanelByName_Wrapper,
                                                  {"name"});
// Element name first, panel index second; SetElementVisible and SetLabelText take them the other
// way round.
const AutoFunctionAny reg_FindElementByName_Wrapper("FindElementByName_Wrapper", &FindElementByName_Wrapper,
                                                    {"el_name", "panelIndex"});
const AutoFunctionAny reg_GetElementValue_Wrapper("GetElementValue_Wrapper", &GetElementValue_Wrapper,
                                                  {"element_name", "panelIndex"});
// The result is false when no element of that name exists or when it is not a float drag, slider
// or checkbox.
const AutoFunctionAny reg_SetElementValue_Wrapper("SetElementValue_Wrapper", &SetElementValue_Wrapper,
                                                  {"element_name", "panelIndex", "newValue"});
// Reads int sliders only and gives -9999 for anything else; the setter below also writes float
// elements and checkboxes.
const AutoFunctionAny reg_GetElementInt_Wrapper("GetElementInt_Wrapper", &GetElementInt_Wrapper,
                                                {"element_name", "panelIndex"});
const AutoFunctionAny reg_SetElementInt_Wrapper("SetElementInt_Wrapper", &SetElementInt_Wrapper,
                                                {"element_name", "panelIndex", "newValue"});
const AutoFunctionAny reg_FindPanelByID_Wrapper("FindPanelByID_Wrapper", &FindPanelByID_Wrapper,
                                                {"panel_id"});
// visible is a float because it becomes the alpha of a button or label: 0.5 leaves it half opaque.
// Panels take a plain bool in SetPanelVisibleByName.
const AutoFunctionN<int, std::string, float> reg_SetElementVisible("SetElementVisible", &SetElementVisible,
                                                                   {"panelIndex", "name", "visible"});
const AutoFunctionN<int, std::string, std::string> reg_SetLabelText("SetLabelText", &SetLabelText,
                                                                    {"panelIndex", "name", "newText"});
const AutoFunctionAny reg_GetLabelText("GetLabelText", &GetLabelText, {"panelIndex", "name"});
const AutoFunctionAny reg_GetTextFromTextArea("GetTextFromTextArea", &GetTextFromTextArea,
                                              {"panelIndex", "name"});
const AutoFunctionAny reg_HasAnyText("HasAnyText", &HasAnyText, {"panelIndex", "name"});
const AutoFunctionAny reg_GetPanelPosX("GetPanelPosX", &GetPanelPosX, {"id"});
const AutoFunctionAny reg_GetPanelPosY("GetPanelPosY", &GetPanelPosY, {"id"});
const AutoFunctionAny reg_GetPanelWidth("GetPanelWidth", &GetPanelWidth, {"id"});
const AutoFunctionAny reg_GetPanelHeight("GetPanelHeight", &GetPanelHeight, {"id"});
// Returns the state just set, so false means either hidden or not found.
const AutoFunctionAny reg_SetPanelVisibleByName("SetPanelVisibleByName", &SetPanelVisibleByName,
                                                {"name", "visible"});
const AutoFunctionAny reg_SetPanelPositionByName("SetPanelPositionByName", &SetPanelPositionByName,
                                                 {"name", "x", "y"});
// Moves the element one step per call, so a gradual move needs the call repeated each frame.
const AutoFunctionN<int, std::string, Vec2, float> reg_SetElementPosition_Wrapper(
    "SetElementPosition_Wrapper", &SetElementPosition_Wrapper, {"panelIndex", "name", "targetPos", "speed"});
const AutoFunctionAny reg_GetElementPosition_Wrapper("GetElementPosition_Wrapper",
                                                     &GetElementPosition_Wrapper, {"panelIndex", "name"});
const AutoFunctionAny reg_IsPanelVisibleByName("IsPanelVisibleByName", &IsPanelVisibleByName, {"name"});
const AutoFunctionAny reg_GetElementValue_Vec3("GetElementValue_Vec3", &GetElementValue_Vec3,
                                               {"element_name", "panelIndex"});
// The new value comes first here but last in SetElementValue_Wrapper.
const AutoFunctionN<Vec3, std::string, int> reg_SetElementValue_DragFloat3(
    "SetElementValue_DragFloat3", &SetElementValue_DragFloat3, {"newValue", "element_name", "panelIndex"});
// The list says std::string, not a reference, because the function takes its text by value; the
// list and the declaration have to change together.
const AutoFunctionN<std::string> reg_SetMaterialForAllObjectsByName("SetMaterialForAllObjectsByName",
                                                                    &SetMaterialForAllObjectsByName,
                                                                    {"materialName"});
const AutoFunctionN<std::string> reg_SetMaterialForAllExceptSelected("SetMaterialForAllExceptSelected",
                                                                     &SetMaterialForAllExceptSelected,
                                                                     {"materialName"});
// Stores the number as given, whereas SetMaterialByName looks the name up and leaves the material
// alone if it is unknown.
const AutoFunctionN<int> reg_SetMaterialIndex("SetMaterialIndex", &SetMaterialIndex, {"index"});
const AutoFunctionN<std::string> reg_SetMaterialByName("SetMaterialByName", &SetMaterialByName,
                                                       {"materialName"});
// The four statistics entries share one shape, no arguments and a float result, so a graph can
// swap one for another.
const AutoFunctionAny reg_ReturnFPS_Stat("ReturnFPS_Stat", &ReturnFPS_Stat, {});
const AutoFunctionAny reg_ReturnCPU_Stat("ReturnCPU_Stat", &ReturnCPU_Stat, {});
const AutoFunctionAny reg_ReturnRam_Stat("ReturnRam_Stat", &ReturnRam_Stat, {});
const AutoFunctionAny reg_ReturnVRAM_Stat("ReturnVRAM_Stat", &ReturnVRAM_Stat, {});
// The parameter's registered name is the word false.
const AutoFunctionN<bool> reg_PerformanceMonitor("PerformanceMonitor", &PerformanceMonitor, {"false"});
// Four inputs, one line of output: the first that is set, in label order, is printed.
const AutoFunctionN<std::string, bool, float, int> reg_PrintAny("PrintAny", &PrintAny,
                                                                {"str", "b", "f", "i"});
// Counts the selected object only and gives 0 when nothing is selected.
const AutoFunctionAny reg_GetVertexCount("GetVertexCount", &GetVertexCount, {});
const AutoFunctionAny reg_GetIndexCount("GetIndexCount", &GetIndexCount, {});
const AutoFunctionAny reg_GetPolygonCount("GetPolygonCount", &GetPolygonCount, {});
const AutoFunctionAny reg_ReturnString("ReturnString", &ReturnString, {"scriptName"});
// Precision is held to 0 through 20, so 50 acts as 20.
const AutoFunctionAny reg_FloatToString("FloatToString", &FloatToString, {"value", "precision"});
const AutoFunctionAny reg_FadeOut("FadeOut", &FadeOut, {"value", "elapsed", "duration"});
// Forwards to LERP, so t is not limited to 0 through 1: 0, 10 and 1.5 give 15.
const AutoFunctionAny reg_LerpFloat("LerpFloat", &LerpFloat, {"a", "b", "t"});
const AutoFunctionAny reg_ReturnVec3OnlyY("ReturnVec3OnlyY", &ReturnVec3OnlyY, {"value"});
const AutoFunctionAny reg_InvertFloat("InvertFloat", &InvertFloat, {"value"});
const AutoFunctionAny reg_IntToString("IntToString", &IntToString, {"value"});
const AutoFunctionN<> reg_SelectedAll("SelectedAll", &SelectedAll, {});

}  // namespace
