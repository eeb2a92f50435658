// Bodies of the script-facing panel, element, material and statistics functions. This is
// the first of the two units that register them.
#include "orvEditor/panel_functions.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "orvCore/logger.h"
#include "orvCore/number_text.h"
#include "orvCore/platform_helpers.h"
#include "orvCore/time_system.h"
#include "orvEditor/canvas_ui.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/node_builtins.h"
#include "orvEditor/scene_objects_element.h"
#include "orvEditor/ui_button.h"
#include "orvEditor/ui_editor.h"
#include "orvEditor/ui_image.h"
#include "orvEditor/value_elements.h"
#include "orvModelCreator/tool_state.h"
#include "orvRender/render_globals.h"
#include "orvRender/ui_context.h"
#include "orvResources/resources_globals.h"

// ClearModifiedTriangles, then the panel block.
#include "clear_triangles_registration.h"
#include "panel_function_registrations.h"

namespace {

// Lets scripts read and change canvas panels, their elements and the scene's materials, and fetch
// counts and statistics. Panels are found by name in the shared panels list; elements go through
// FindElement, which searches afresh on each call, and a dynamic_cast then picks the kinds a
// function can handle. A miss ends in a fixed fallback such as -9999, -1, 0, false or empty text.
// Values are written straight to the live elements and scene objects, and the setters for numbers
// and element positions finish with ClampValues.
constexpr float kMissingValue = -9999.0f;
// Matches kMissingValue so scripts can test for one marker; an element that really holds -9999
// looks the same as a miss.
constexpr int kMissingInt = -9999;

bool InRange(int panelIndex) {
    return panelIndex >= 0 && static_cast<std::size_t>(panelIndex) < panels.size();
}

// The first element of that name over the whole canvas, or null.
UIElement* FindElement(const std::string& name) {
    int panelIndex = -1;
    int elementIndex = -1;
    // Past this point both indices were filled in; on a miss they may still be -1 and must not be
    // used as subscripts.
    if (!FindElementByName(name, panelIndex, elementIndex)) return nullptr;
    // The panel keeps ownership, so the raw pointer is for use within the call and not for
    // storing.
    return panels[panelIndex].elements[elementIndex].get();
}

template <class T>
T* FindAs(const std::string& name) {
    // dynamic_cast passes null through, so a missing element and one of another kind both come
    // back null.
    return dynamic_cast<T*>(FindElement(name));
}

// The functions that check the panel index first find nothing outside the list.
template <class T>
T* FindInRange(int panelIndex, const std::string& name) {
    // The index is only a gate: with three panels, 0 to 2 let the search run and 3 or -1 give
    // null. The search itself still covers the whole canvas.
    return InRange(panelIndex) ? FindAs<T>(name) : nullptr;
}

// Overloaded with the int form so SetElementNumber can be one template. A float loses its fraction
// here, while an int goes through unchanged and keeps digits that a float would round off.
int ToSliderInt(float value) {
    return FLOAT_TO_INT(value);
}
int ToSliderInt(int value) {
    return value;
}

template <class V>
bool SetElementNumber(const std::string& name, V newValue) {
    // A null element needs no test of its own: it fails every cast below and ends at the false
    // return.
    UIElement* element = FindElement(name);
    if (auto* drag = dynamic_cast<UIDragFloat*>(element)) {
        *drag->value = static_cast<float>(newValue);
    } else if (auto* sliderFloat = dynamic_cast<UISliderFloat*>(element)) {
        *sliderFloat->value = static_cast<float>(newValue);
    } else if (auto* sliderInt = dynamic_cast<UISliderInt*>(element)) {
        *sliderInt->value = ToSliderInt(newValue);
    } else if (auto* checkbox = dynamic_cast<UICheckbox*>(element)) {
        *checkbox->checked = newValue != 0;  // a NaN counts as not 0
    } else {
        return false;
    }
    // Reached only when a cast succeeded, so element is not null, and after the store, so the call
    // sees the new value.
    element->ClampValues({});
    return true;
}

// The index check and the element search every position function starts with; reports
// a miss on standard error under the function's tag.
UIElement* FindForPosition(const char* tag, int panelIndex, const std::string& name) {
    if (!InRange(panelIndex)) {
        std::cerr << '[' << tag << "] Invalid panel index: " << std::to_string(panelIndex) << std::endl;
        return nullptr;
    }
    UIElement* element = FindElement(name);
    if (!element)
        std::cerr << '[' << tag << "] Element not found: " << name << " in panel "
                  << std::to_string(panelIndex) << std::endl;
    return element;
}

Vec2 ToVec2(const ImVec2& v) {
    return {v.x, v.y};
}

// The scene's objects, or null when there is no scene or it holds none.
const std::vector<ModelObject*>* SceneObjects() {
    // Points at the live list and not a copy. Folding no scene and an empty scene into null gives
    // callers one test.
    return g_scene && !g_scene->objects.empty() ? &g_scene->objects : nullptr;
}

void AssignMaterialToScene(const std::string& materialName, bool includeSelected) {
    const std::vector<ModelObject*>* objects = SceneObjects();
    if (!objects) return;
    const std::int32_t index = materialManager.getMaterialIndex(materialName);
    // An unknown name stops here, before any object has been changed.
    if (index == -1) return;
    // With nothing selected this is null, so the except-selected variant changes every object.
    const ModelObject* selected = g_SelectionManager.selectedObject;
    for (ModelObject* object : *objects)
        if (object && (includeSelected || object != selected)) object->materialIndex = index;
}

// The sum of count(mesh) over the selected model's mesh groups, then its own mesh.
template <class Count>
int SumOverSelectedMeshes(Count count) {
    const ModelObject* object = g_SelectionManager.selectedObject;
    if (!object) return 0;
    std::size_t total = 0;
    for (const auto& group : object->meshGroups)
        for (const StaticMesh* mesh : group)
            if (mesh) total += count(*mesh);
    if (object->mesh) total += count(*object->mesh);
    return static_cast<int>(total);
}

}  // namespace

int FindPanelByName_Wrapper(const std::string& name) {
    const UIPanel* panel = FindPanelByName(name);
    // The index is the distance from the start of the list, so the third panel gives 2. It relies
    // on panel pointing into panels and goes stale once panels are removed or reordered.
    return panel ? static_cast<int>(panel - panels.data()) : -1;
}

int FindElementByName_Wrapper(const std::string& el_name, int panelIndex) {
    int elementIndex = -1;
    // panelIndex is this function's own copy, so whatever the search writes there is dropped and
    // only the element index goes back.
    return FindElementByName(el_name, panelIndex, elementIndex) ? elementIndex : -1;
}

float GetElementValue_Wrapper(const std::string& element_name, int) {
    UIElement* element = FindElement(element_name);
    if (auto* drag = dynamic_cast<UIDragFloat*>(element)) return *drag->value;
    if (auto* sliderInt = dynamic_cast<UISliderInt*>(element)) return static_cast<float>(*sliderInt->value);
    if (auto* sliderFloat = dynamic_cast<UISliderFloat*>(element)) return *sliderFloat->value;
    // A checkbox reads as 1 or 0, while SetElementNumber ticks it for any non-zero number.
    if (auto* checkbox = dynamic_cast<UICheckbox*>(element)) return *checkbox->checked ? 1.0f : 0.0f;
    return kMissingValue;
}

bool SetElementValue_Wrapper(std::string element_name, int, float newValue) {
    return SetElementNumber(element_name, newValue);
}

int GetElementInt_Wrapper(const std::string& element_name, int) {
    const auto* slider = FindAs<UISliderInt>(element_name);
    return slider ? *slider->value : kMissingInt;
}

bool SetElementInt_Wrapper(std::string element_name, int, int newValue) {
    return SetElementNumber(element_name, newValue);
}

float FindPanelByID_Wrapper(const std::string&) {
    return 0.0f;
}

void SetElementVisible(int panelIndex, std::string name, float visible) {
    if (!InRange(panelIndex)) return;
    // Limits the value to 0 through 1: 3 becomes 1 and -2 becomes 0.
    const float alpha = visible > 0.0f ? std::min(visible, 1.0f) : 0.0f;  // a NaN gives 0
    UIElement* element = FindElement(name);
    if (auto* button = dynamic_cast<UIButton*>(element))
        button->style.alpha = alpha;
    else if (auto* label = dynamic_cast<UILabel*>(element))
        label->alpha = alpha;
}

void SetLabelText(int panelIndex, std::string name, std::string newText) {
    // newText is already this function's own copy, so its buffer is handed to the label instead of
    // copied again.
    if (auto* label = FindInRange<UILabel>(panelIndex, name)) label->text = std::move(newText);
}

std::string GetLabelText(int panelIndex, std::string name) {
    const auto* label = FindInRange<UILabel>(panelIndex, name);
    return label ? label->text : std::string();
}

std::string GetTextFromTextArea(int panelIndex, std::string name) {
    const auto* area = FindInRange<UIInputTextArea>(panelIndex, name);
    return area ? *area->text : std::string();
}

bool HasAnyText(int panelIndex, std::string name) {
    const auto* area = FindInRange<UIInputTextArea>(panelIndex, name);
    // npos means no character outside the white-space set was found, so an empty or blank area
    // gives false and a single letter among spaces gives true.
    return area && area->text->find_first_not_of(" \t\n\v\f\r") != std::string::npos;
}

float GetPanelPosX(std::string id) {
    const UIPanel* panel = FindPanelByName(id);
    // This is the stored layout position; GetPanelPositionByName returns screenPos, a separate
    // field.
    return panel ? panel->position.x : 0.0f;
}

float GetPanelPosY(std::string id) {
    const UIPanel* panel = FindPanelByName(id);
    return panel ? panel->position.y : 0.0f;
}

float GetPanelWidth(std::string id) {
    const UIPanel* panel = FindPanelByName(id);
    return panel ? panel->size.x : 0.0f;
}

float GetPanelHeight(std::string id) {
    const UIPanel* panel = FindPanelByName(id);
    return panel ? panel->size.y : 0.0f;
}

bool SetPanelVisibleByName(const std::string& name, bool visible) {
    UIPanel* panel = FindPanelByName(name);
    if (!panel) return false;
    panel->visible = visible;
    return visible;
}

bool SetPanelPositionByName(std::string name, float, float) {
    UIPanel* panel = FindPanelByName(name);
    if (!panel) return false;
    const ImVec2 mouse = g_UIContext ? g_UIContext->GetMousePos() : ImVec2(0.0f, 0.0f);
    // Undoes the canvas offset and scale to turn a screen point into canvas units: mouse 500,
    // origin 100 and scale 2 give 200.
    panel->position = ImVec2((mouse.x - publishedCanvasOrigin.x) / publishedCanvasScale.x,
                             (mouse.y - publishedCanvasOrigin.y) / publishedCanvasScale.y);
    panel->needsPlacement = true;
    return true;
}

void SetElementPosition_Wrapper(int panelIndex, std::string name, Vec2 targetPos, float speed) {
    UIElement* element = FindForPosition("SetElementPosition_Wrapper", panelIndex, name);
    if (!element) return;
    const ImVec2 target(targetPos.x, targetPos.y);
    // In double, so the distance between two far-apart floats cannot overflow.
    const double dx = static_cast<double>(target.x) - element->position.x;
    const double dy = static_cast<double>(target.y) - element->position.y;
    // Under 0.001 the element counts as arrived and is put on the target, which also keeps the
    // divisions below away from 0. A speed of 0 or less jumps straight there.
    const double dist = std::sqrt(dx * dx + dy * dy);
    // Speed is in units per second: 120 over a frame of 0.016 s gives a step of 1.92.
    const float step = speed * static_cast<float>(TimeSystem::DeltaTime());
    // A NaN speed counts as not positive; a NaN distance goes straight to the target.
    if (!(dist >= 0.001) || !(speed > 0.0f) || step >= dist) {
        element->position = target;
    } else {
        // Splits the step along the direction: dx 3, dy 4 and step 1 add 0.6 and 0.8.
        element->position.x += static_cast<float>(dx / dist * step);
        element->position.y += static_cast<float>(dy / dist * step);
    }
    element->ClampValues({});
}

Vec2 GetElementPosition_Wrapper(int panelIndex, std::string name) {
    const UIElement* element = FindForPosition("GetElementPosition_Wrapper", panelIndex, name);
    return element ? ToVec2(element->position) : Vec2{kMissingValue, kMissingValue};
}

bool IsPanelVisibleByName(const std::string& name) {
    const UIPanel* panel = FindPanelByName(name);
    return panel && panel->visible;
}

Vec3 GetElementValue_Vec3(std::string element_name, int) {
    const UIElement* element = FindElement(element_name);
    if (const auto* drag = dynamic_cast<const UIDragFloat3*>(element)) {
        const auto& v = *drag->value;
        return {v[0], v[1], v[2]};
    }
    // The two messages tell a wrong kind of element from a missing name; the returned value is the
    // same for both.
    std::cerr << (element ? "[GetElementValue_Vec3] Element is not a UIDragFloat3: "
                          : "[GetElementValue_Vec3] Element not found: ")
              << element_name << '\n';
    return {kMissingValue, kMissingValue, kMissingValue};
}

void SetElementValue_DragFloat3(Vec3 newValue, std::string element_name, int) {
    // Unlike the getter, a miss here is silent.
    if (auto* drag = FindAs<UIDragFloat3>(element_name)) {
        *drag->value = {newValue.x, newValue.y, newValue.z};
        drag->ClampValues({});
    }
}

Vec2 GetPanelPositionByName(std::string name) {
    const UIPanel* panel = FindPanelByName(name);
    return panel ? ToVec2(panel->screenPos) : Vec2{};
}

Vec2 GetPanelSizeByName(const std::string& name) {
    const UIPanel* panel = FindPanelByName(name);
    return panel ? ToVec2(panel->screenSize) : Vec2{};
}

void addSceneObjectsPanel() {
    UIPanel panel;
    panel.name = "Scene Objects";
    panel.id = "scene_objects_panel";
    panel.position = ImVec2(20.0f, 20.0f);
    panel.size = ImVec2(300.0f, 500.0f);
    panel.minSize = ImVec2(200.0f, 200.0f);
    panel.maxSize = ImVec2(1000.0f, 1000.0f);
    panel.isStatic = false;
    panel.visible = true;
    panel.borderless = true;
    panel.noResize = panel.noMove = panel.noScrollbar = panel.noCollapse = true;
    panel.padding = 6.0f;
    panel.alpha = 1.0f;
    panel.elements.push_back(CreateSceneObjectsElement());
    // Each call appends another panel, and growth of the list can move the existing ones, so
    // pointers from FindPanelByName must not be held across it.
    panels.push_back(std::move(panel));
}

bool SetImageTextureOnCanvas(const std::string& panelName, const std::string& elementName,
                             const std::string& textureName) {
    if (FindPanelByName_Wrapper(panelName) == -1) return false;
    UIElement* element = FindElement(elementName);
    if (!element) return false;
    auto* image = dynamic_cast<UIImage*>(element);
    if (!image) {
        std::cerr << "[SetImageTextureByName] Element is not UIImage: " << elementName << '\n';
        return false;
    }
    // find is used so that an unknown name does not add an empty entry, as operator[] would.
    const auto texture = SRV_TEXTURE::loadedTextures.find(textureName);
    if (texture == SRV_TEXTURE::loadedTextures.end()) return false;
    image->currentTexture = texture->second;
    // Clears the index, switch timer and fade fields together so nothing from the former image
    // carries over to the new one.
    image->currentIndex = -1;
    image->previousIndex = -1;
    image->switchTimer = 0.0f;
    image->fadeElapsed = 0.0f;
    image->isFading = false;
    return true;
}

void SetMaterialForAllObjectsByName(std::string materialName) {
    AssignMaterialToScene(materialName, true);
}

void SetMaterialForAllExceptSelected(std::string materialName) {
    AssignMaterialToScene(materialName, false);
}

void SetMaterialIndex(int index) {
    if (!SceneObjects()) return;
    if (ModelObject* selected = g_SelectionManager.selectedObject) selected->materialIndex = index;
}

void SetMaterialByName(std::string materialName) {
    ModelObject* selected = g_SelectionManager.selectedObject;
    if (!SceneObjects() || !selected) return;
    const std::int32_t index = materialManager.getMaterialIndex(materialName);
    if (index != -1) selected->materialIndex = index;
}

void SelectedAll() {
    SelectAllStaticObjects();
}

int GetVertexCount() {
    return SumOverSelectedMeshes([](const StaticMesh& mesh) { return mesh.vertices.size(); });
}

int GetIndexCount() {
    return SumOverSelectedMeshes([](const StaticMesh& mesh) { return mesh.indices.size(); });
}

int GetPolygonCount() {
    const ModelObject* object = g_SelectionManager.selectedObject;
    return object ? static_cast<int>(object->GetTotalTriangleCount()) : 0;
}

float ReturnFPS_Stat() {
    // The floor of 0.000001 avoids dividing by 0 and caps the result at about 1000000.
    return 1.0f / static_cast<float>(std::max(0.000001, TimeSystem::DeltaTime()));
}

float ReturnCPU_Stat() {
    return static_cast<float>(GetCPU_UsagePercent());
}

float ReturnRam_Stat() {
    return static_cast<float>(GetRAM_MB());
}

float ReturnVRAM_Stat() {
    return static_cast<float>(GetUsedVRAM_MB());
}

void PerformanceMonitor(bool) {}

void PrintAny(std::string str, bool b, float f, int i) {
    // Only one argument is printed, tried in parameter order. With empty text, false and 2.5 the
    // int is not reached; a float of 0 falls through to it.
    if (!str.empty()) {
        std::cout << "[Print] " << str << '\n';
        LOG.String(str);
    } else if (b) {
        std::cout << "[Print] true\n";
    } else if (f != 0.0f) {  // a NaN counts as not 0
        std::cout << "[Print] " << orv::FormatGeneral(f) << '\n';
    } else {
        std::cout << "[Print] " << std::to_string(i) << '\n';
    }
}

std::string ReturnString(std::string scriptName) {
    return scriptName;
}

std::string FloatToString(float value, int precision) {
    // A script's huge precision would otherwise ask for that many digits.
    return orv::FormatFixed(value, std::clamp(precision, 0, 20));
}

float FadeOut(float value, float elapsed, float duration) {
    // With 1, 0.25 and 2 this gives 1 - 0.5 = 0.5, and it stops at 0. A NaN difference also gives
    // 0, as std::max then keeps its first argument.
    return std::max(0.0f, value - elapsed * duration);
}

Vec3 ReturnVec3OnlyY(float value) {
    return {0.0f, value, 0.0f};
}

float InvertFloat(float value) {
    // Flips the sign, so 4 gives -4.
    return -value;
}
