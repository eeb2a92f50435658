// The canvas, model and statistics functions that scripts, graphs and the console call by
// name: panel and element lookups, element values, texts, positions and opacity, panel
// geometry and visibility, image textures, materials of scene objects, model and system
// figures, and small value helpers. Every call looks its panel or element up again and
// answers a missing one with a fixed value (-9999 for element values, -1 for indices, "",
// false, 0); none needs a UI context or a frame.
#pragma once

#include <string>

#include "orvCore/vec_types.h"

// Panels and elements. An element is looked up by name over the whole canvas, so a
// panelIndex argument never narrows the search; the functions that check its range first
// (SetLabelText, GetLabelText, GetTextFromTextArea, HasAnyText, SetElementVisible, the two
// element position functions) do nothing for an index outside panels.
int FindPanelByName_Wrapper(const std::string& name);                       // its index, -1 for none
int FindElementByName_Wrapper(const std::string& el_name, int panelIndex);  // index within its panel, -1
float GetElementValue_Wrapper(const std::string& element_name, int panelIndex);
bool SetElementValue_Wrapper(std::string element_name, int panelIndex, float newValue);
int GetElementInt_Wrapper(const std::string& element_name, int panelIndex);
bool SetElementInt_Wrapper(std::string element_name, int panelIndex, int newValue);
float FindPanelByID_Wrapper(const std::string& panel_id);  // 0 for every input
// Opacity of a button or label, clamped into 0 to 1.
void SetElementVisible(int panelIndex, std::string name, float visible);
void SetLabelText(int panelIndex, std::string name, std::string newText);
std::string GetLabelText(int panelIndex, std::string name);
std::string GetTextFromTextArea(int panelIndex, std::string name);
bool HasAnyText(int panelIndex, std::string name);  // a text area holding a non-blank character
// Panel geometry in canvas units by panel name (0 for none).
float GetPanelPosX(std::string id);
float GetPanelPosY(std::string id);
float GetPanelWidth(std::string id);
float GetPanelHeight(std::string id);
bool SetPanelVisibleByName(const std::string& name, bool visible);
// Moves the panel under the mouse pointer (x and y are not used) and asks the next draw to
// place its window there.
bool SetPanelPositionByName(std::string name, float x, float y);
// One step at speed canvas units per second toward targetPos.
void SetElementPosition_Wrapper(int panelIndex, std::string name, Vec2 targetPos, float speed);
Vec2 GetElementPosition_Wrapper(int panelIndex, std::string name);
bool IsPanelVisibleByName(const std::string& name);
Vec3 GetElementValue_Vec3(std::string element_name, int panelIndex);
void SetElementValue_DragFloat3(Vec3 newValue, std::string element_name, int panelIndex);
// The window's screen position and size in the last frame it was drawn ((0, 0) for none).
Vec2 GetPanelPositionByName(std::string name);
Vec2 GetPanelSizeByName(const std::string& name);
// Appends a "Scene Objects" panel holding one scene-object list.
void addSceneObjectsPanel();
// The body of the shell's SetImageTextureByName: shows a UI texture in an image element.
bool SetImageTextureOnCanvas(const std::string& panelName, const std::string& elementName,
                             const std::string& textureName);

// Materials of scene objects, by index into materialManager or by material name; an
// unknown name or an empty scene changes nothing.
void SetMaterialForAllObjectsByName(std::string materialName);
void SetMaterialForAllExceptSelected(std::string materialName);
void SetMaterialIndex(int index);
void SetMaterialByName(std::string materialName);
void SelectedAll();

// Figures of the selected model (0 without one) and of the system.
int GetVertexCount();
int GetIndexCount();
int GetPolygonCount();
float ReturnFPS_Stat();
float ReturnCPU_Stat();
float ReturnRam_Stat();
float ReturnVRAM_Stat();

// Small helpers.
void PerformanceMonitor(bool enabled);  // does nothing
// One "[Print] " line of the first of: a non-empty str (also logged), b true, f not 0, i.
void PrintAny(std::string str, bool b, float f, int i);
std::string ReturnString(std::string scriptName);
// Fixed notation; precision is clamped into 0 to 20.
std::string FloatToString(float value, int precision);
float FadeOut(float value, float elapsed, float duration);  // max(0, value - elapsed * duration)
Vec3 ReturnVec3OnlyY(float value);
float InvertFloat(float value);
