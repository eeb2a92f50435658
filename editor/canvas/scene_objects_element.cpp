// The scene-object list element and the cross-section element.
#include "orvEditor/scene_objects_element.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "canvas_support.h"
#include "orvEditor/editor_globals.h"
#include "orvModelCreator/tool_state.h"
#include "orvRender/render_globals.h"
#include "ui_scopes.h"

namespace {

constexpr float kNameSpeed = 150.0f;  // pixels per second
constexpr ImU32 kCurrentOutline = 0xff00ffff;
constexpr ImU32 kNameShadow = 0x64000000;

// One horizontal text offset per scene index, shared by every list element.
std::vector<float>& ScrollOffsets() {
    static std::vector<float> offsets;
    return offsets;
}

ImVec2 Add(const ImVec2& a, const ImVec2& b) {
    return ImVec2(a.x + b.x, a.y + b.y);
}

void DrawName(IUIContext& ui, ImDrawList* draw, const std::string& name, const ImVec2& p, const ImVec2& bar,
              bool hovered, float& offset) {
    const ImVec2 text = ui.CalcTextSize(name.c_str());
    offset = NextNameOffset(offset, text.x, bar.x, hovered, kNameSpeed, ui.GetIO()->DeltaTime);
    if (name.empty()) return;
    draw->PushClipRect(p, Add(p, bar), true);
    const ImVec2 at(p.x - offset + 8.0f, p.y + (bar.y - text.y) / 2.0f);
    for (const ImVec2 shift : {ImVec2(0, 0), ImVec2(1, 0), ImVec2(0, 1), ImVec2(1, 1)})
        draw->AddText(Add(at, shift), kNameShadow, name.c_str());
    draw->AddText(at, 0xffffffff, name.c_str());
    draw->PopClipRect();
}

}  // namespace

float NextNameOffset(float offset, float textWidth, float barWidth, bool hovered, float speed,
                     float deltaTime) {
    if (textWidth <= barWidth) return 0.0f;
    const float step = speed * deltaTime;
    const float overflow = textWidth - barWidth + 16.0f;
    if (hovered) return overflow > 0.0f ? std::min(offset + step, overflow) : offset;
    return std::max(offset - step, 0.0f);
}

float SceneRowScrollOffset(int row) {
    const std::vector<float>& offsets = ScrollOffsets();
    return row >= 0 && row < static_cast<int>(offsets.size()) ? offsets[row] : 0.0f;
}

void SceneObjectsElement::Draw(const ImVec2& scale, const ImVec2&, ElementCallback) {
    IUIContext& ui = *g_UIContext;
    const bool windowHovered = ui.IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
    *canvas::kBlockMouseScroll = windowHovered;
    *canvas::kBlockMouseRotation = windowHovered;

    const ImVec2 bar(ui.GetContentRegionAvail().x - 28.0f * scale.x, 15.0f * scale.y);
    const std::size_t count = g_scene ? g_scene->objects.size() : 0;
    std::vector<float>& offsets = ScrollOffsets();
    offsets.resize(count);
    ImDrawList* draw = ui.GetWindowDrawList();
    const float rounding = 4.0f * scale.x;
    char itemId[32];
    for (std::size_t k = 0; k < count; ++k) {
        ModelObject* object = g_scene->objects[k];
        if (object == nullptr || object->hideFromList) continue;
        const int row = static_cast<int>(k);
        ui.BeginGroup();
        ui.SetCursorPosX(8.0f * scale.x);
        std::snprintf(itemId, sizeof itemId, "##Visibility_%d", row);
        if (ui.Checkbox(itemId, &object->visible) && !object->visible &&
            g_SelectionManager.selectedObject == object) {
            g_SelectionManager.selectedObject = nullptr;
            g_SelectionManager.currentIndex = -1;
        }
        if (ui.IsItemHovered(1024)) ui.SetTooltip("Visibility");
        ui.SameLine(0.0f, 6.0f * scale.x);

        const ImVec2 p = ui.GetCursorScreenPos();
        const float shown = std::clamp(object->fraction, 0.0f, 1.0f);
        draw->AddRectFilled(p, Add(p, bar), ui.GetColorU32(ImVec4(0.08f, 0.10f, 0.12f, 1.0f)), rounding);
        draw->AddRectFilled(p, Add(p, ImVec2(bar.x * shown, bar.y)),
                            ui.GetColorU32(ImVec4(0.08f, 0.69f, 0.63f, 0.5f)), rounding);
        std::snprintf(itemId, sizeof itemId, "##CustomBar_%d", row);
        ui.InvisibleButton(itemId, ImVec2(std::max(bar.x, 1.0f), std::max(bar.y, 1.0f)));
        const bool barHovered = ui.IsItemHovered(0);
        if (ui.IsItemClicked(0)) {
            if (ui.GetIO()->KeyCtrl) {
                g_SelectionManager.ToggleMultiSelect(object);
            } else {
                g_SelectionManager.ClearMultiSelection();
                g_SelectionManager.SelectOrToggleObject(object);
            }
            g_SelectionManager.currentIndex = row;
            g_SelectionManager.selectedObject = object;
        }
        DrawName(ui, draw, object->component.getObjectName(), p, bar, barHovered, offsets[k]);
        if (row == g_SelectionManager.currentIndex)
            draw->AddRect(p, Add(p, bar), kCurrentOutline, rounding, 0, 2.0f);
        if (ui.IsItemActive() && ui.IsMouseDragging(0, -1.0f) && bar.x > 0.0f)
            object->fraction += ui.GetIO()->MouseDelta.x / bar.x;
        ui.Separator();
        ui.EndGroup();
    }
}

std::unique_ptr<UIElement> SceneObjectsElement::Clone() const {
    return std::make_unique<SceneObjectsElement>(*this);
}

const std::string& SceneObjectsElement::GetName() const {
    static const std::string name = "SceneObjectsElement";
    return name;
}

std::unique_ptr<UIElement> CreateSceneObjectsElement() {
    return std::make_unique<SceneObjectsElement>();
}

void Cross2DWindow::Draw(const ImVec2& scale, const ImVec2& origin, ElementCallback onScript) {
    IUIContext& ui = *g_UIContext;
    const ScreenRect rect = ScreenRectOf(*this, scale, origin);
    const float sectionScale = *canvas::kCrossScale2D;
    canvas::IdScope ids(ui, id);
    EditModeInteraction(scale, rect.pos, rect.size, onScript);
    ui.InvisibleButton("##CrossSection", ImVec2(std::max(rect.size.x, 1.0f), std::max(rect.size.y, 1.0f)));
    const std::vector<glm::vec2>& points = g_Cross.points;
    if (!points.empty()) {
        glm::vec2 low = points.front(), high = points.front();
        for (const glm::vec2& point : points) {
            low = glm::min(low, point);
            high = glm::max(high, point);
        }
        const glm::vec2 centre = (low + high) * 0.5f;
        const ImVec2 screenCentre(rect.pos.x + rect.size.x * 0.5f, rect.pos.y + rect.size.y * 0.5f);
        screenPoints.clear();
        for (const glm::vec2& point : points)  // section y points up, screen y down
            screenPoints.emplace_back(screenCentre.x + (point.x - centre.x) * sectionScale * scale.x,
                                      screenCentre.y - (point.y - centre.y) * sectionScale * scale.y);
        ImDrawList* draw = ui.GetWindowDrawList();
        draw->PushClipRect(rect.pos, Add(rect.pos, rect.size), true);
        draw->AddPolyline(screenPoints.data(), static_cast<int>(screenPoints.size()), textColor, 0, 1.5f);
        draw->PopClipRect();
    }
    DrawSelectionOutline(rect.pos, rect.size);
}

std::unique_ptr<UIElement> Cross2DWindow::Clone() const {
    auto copy = std::make_unique<Cross2DWindow>(*this);
    copy->screenPoints.clear();
    return copy;
}

std::unique_ptr<UIElement> CreateCross2DWindow() {
    return std::make_unique<Cross2DWindow>();
}
