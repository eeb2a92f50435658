// The canvas: panel copies, the per-frame drawing of every visible panel, deferred
// removals, the design grid, hide-on-outside-click, naming and lookups.
#include "orvEditor/canvas_ui.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "canvas_support.h"
#include "orvEditor/canvas_limits.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/ui_button.h"
#include "orvEditor/value_elements.h"
#include "ui_scopes.h"

std::vector<UIPanel> panels;
CanvasUI g_canvas;

namespace {

constexpr int kCondAlways = ImGuiCond_Always;
constexpr int kBorderlessFlags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                 ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoCollapse |
                                 ImGuiWindowFlags_NoBackground;  // 171
constexpr ImU32 kLightWindowBg = 0xffc8c8c8;
constexpr ImU32 kGridColor = 0x50646464;

float EffectiveUIScale() {
    return g_UIScale < 0.01f ? 1.0f : g_UIScale;
}

int WindowFlags(const UIPanel& panel) {
    if (panel.borderless) return kBorderlessFlags;
    const std::pair<bool, int> switches[] = {
        {panel.noTitleBar, ImGuiWindowFlags_NoTitleBar},
        {panel.noResize, ImGuiWindowFlags_NoResize},
        {panel.noMove, ImGuiWindowFlags_NoMove},
        {panel.noScrollbar, ImGuiWindowFlags_NoScrollbar},
        {panel.noCollapse, ImGuiWindowFlags_NoCollapse},
        {panel.noBackground, ImGuiWindowFlags_NoBackground},
        {panel.HorisontalScrollbar, ImGuiWindowFlags_HorizontalScrollbar}};
    int flags = 0;
    for (const auto& [on, bit] : switches)
        if (on) flags |= bit;
    return flags;
}

// Keeps a window of that size on the display: the upper limit first, then the lower.
float KeepOnDisplay(float position, float extent, float display) {
    return std::max(std::min(position, display - extent), 0.0f);
}

// A size limit in canvas units scaled and kept within the display; a maximum <= 0 is unset.
float Limit(float stored, float scale, float display, bool isMaximum) {
    if (isMaximum && stored <= 0.0f) return display;
    return std::min(stored * scale, display);
}

// Ends the panel's window when it opened and pops what the panel pushed, on every path:
// the pops belong outside the window.
struct PanelScope {
    explicit PanelScope(IUIContext& context) : ui(context) {}
    ~PanelScope() {
        if (open) ui.EndWindow();
        ui.PopStyleVar(2);
        ui.PopStyleColor(1);
        ui.PopAlpha();
    }
    IUIContext& ui;
    bool open = false;
};

bool operator!=(const ImVec2& a, const ImVec2& b) {
    return a.x != b.x || a.y != b.y;
}

template <class Taken>
std::string UniqueName(const std::string& base, const std::string& separator, const Taken& taken) {
    if (!taken(base)) return base;
    for (int n = 1;; ++n) {
        std::string candidate = base + separator + std::to_string(n);
        if (!taken(candidate)) return candidate;
    }
}

template <class Match>
bool FindElement(const Match& match, int& panelIndex, int& elementIndex) {
    for (std::size_t p = 0; p < panels.size(); ++p) {
        const auto& elements = panels[p].elements;
        for (std::size_t e = 0; e < elements.size(); ++e) {
            if (elements[e] && match(*elements[e])) {
                panelIndex = static_cast<int>(p);
                elementIndex = static_cast<int>(e);
                return true;
            }
        }
    }
    return false;
}

}  // namespace

UIPanel::UIPanel(const UIPanel& other)
    : name(other.name),
      position(other.position),
      size(other.size),
      isStatic(other.isStatic),
      minSize(other.minSize),
      maxSize(other.maxSize),
      bgColor(other.bgColor),
      rounding(other.rounding),
      padding(other.padding),
      alpha(other.alpha),
      hasInitialPosition(other.hasInitialPosition) {
    for (const auto& element : other.elements)
        if (element) elements.push_back(element->Clone());
}

UIPanel& UIPanel::operator=(const UIPanel& other) {
    if (this != &other) *this = UIPanel(other);
    return *this;
}

void CanvasUI::DrawAllPanels(ImVec2& canvasScale, ImVec2& canvasOrigin) {
    IUIContext& ui = *g_UIContext;
    const ImVec2 display = ui.GetIO()->DisplaySize;
    const float uiScale = EffectiveUIScale();
    struct Pass {
        explicit Pass(CanvasUI& c) : canvas(c) { canvas.drawing = true; }
        ~Pass() {
            canvas.drawing = false;
            canvas.ApplyPendingRemovals();
        }
        CanvasUI& canvas;
    } pass(*this);
    if (display != lastDisplay || canvasScale != lastCanvasScale) {
        for (UIPanel& panel : panels) panel.needsPlacement = true;
        lastDisplay = display;
        lastCanvasScale = canvasScale;
    }
    // By index, bounds checked each time: scripts the elements start may append panels.
    for (std::size_t i = 0; i < panels.size(); ++i)
        if (panels[i].visible) DrawPanel(static_cast<int>(i), display, uiScale, canvasScale, canvasOrigin);
    canvas::ShowCursorAfterDrag();
}

void CanvasUI::DrawPanel(int index, const ImVec2& display, float uiScale, const ImVec2& canvasScale,
                         const ImVec2& canvasOrigin) {
    IUIContext& ui = *g_UIContext;
    const bool dark = *canvas::kDarkStyle;
    const bool editMode = *canvas::kEditorMode;
    UIPanel& panel = panels[index];  // valid until the elements draw
    ClampPanelValues(panel, {});
    if (std::fabs(uiScale - panel.lastUIScale) > 0.001f) {
        panel.needsPlacement = true;
        panel.lastUIScale = uiScale;
    }
    const ImVec2 minSize(Limit(panel.minSize.x, canvasScale.x, display.x, false),
                         Limit(panel.minSize.y, canvasScale.y, display.y, false));
    const ImVec2 maxSize(Limit(panel.maxSize.x, canvasScale.x, display.x, true),
                         Limit(panel.maxSize.y, canvasScale.y, display.y, true));
    // The design lives in the panel file, never in Dear ImGui's saved settings.
    int flags = WindowFlags(panel) | ImGuiWindowFlags_NoSavedSettings;
    const ImVec2 scaledSize(panel.size.x * canvasScale.x, panel.size.y * canvasScale.y);
    ImVec2 pos(panel.position.x * canvasScale.x, panel.position.y * canvasScale.y);
    if (panel.isStatic) {
        flags |= ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove;
        pos = ImVec2(pos.x + canvasOrigin.x, pos.y + canvasOrigin.y);
    }
    const bool placed = panel.isStatic || panel.needsPlacement;
    if (placed) {
        pos = ImVec2(KeepOnDisplay(pos.x, scaledSize.x, display.x),
                     KeepOnDisplay(pos.y, scaledSize.y, display.y));
        ui.SetNextWindowPos(pos, kCondAlways);
        ui.SetNextWindowSize(scaledSize, kCondAlways);
        panel.needsPlacement = false;
    }
    ui.SetNextWindowSizeConstraints(minSize, maxSize);

    ui.PushAlpha(panel.alpha);
    ui.PushStyleColor(ImGuiCol_WindowBg, dark ? panel.bgColor : kLightWindowBg);
    ui.PushStyleVar(ImGuiStyleVar_WindowRounding, panel.rounding);
    ui.PushStyleVar(ImGuiStyleVar_WindowPadding,
                    ImVec2(panel.padding * canvasScale.x, panel.padding * canvasScale.y));
    PanelScope scope(ui);
    scope.open = ui.BeginWindow(WindowTitle(index), flags);
    if (!scope.open) return;

    const ImVec2 windowPos = ui.GetCurrentWindowPos();
    const ImVec2 windowSize = ui.GetCurrentWindowSize();
    // Only the user moves or resizes a window that was not placed this frame; in edit mode
    // that is a design change.
    if (!placed && editMode && (windowPos != panel.screenPos || windowSize != panel.screenSize)) {
        panel.position = ImVec2(windowPos.x / canvasScale.x, windowPos.y / canvasScale.y);
        panel.size = ImVec2(std::clamp(windowSize.x / canvasScale.x, 100.0f, 5000.0f),
                            std::clamp(windowSize.y / canvasScale.y, 100.0f, 5000.0f));
        panel.hasInitialPosition = true;
    }
    panel.screenPos = windowPos;
    panel.screenSize = windowSize;
    if (index == selectedPanel && *canvas::kShowCanvasGrid) {
        const float wheel = ui.GetIO()->MouseWheel;
        if (wheel != 0.0f && ui.IsWindowHovered(0))
            panel.gridScale = std::clamp(panel.gridScale + wheel * 0.1f, 0.2f, 5.0f);
        if (editMode) DrawCanvasGrid(ui.GetWindowDrawList(), uiScale * panel.gridScale);
    }
    if (ui.IsWindowHovered(0) && ui.IsMouseClicked(0)) {
        selectedPanel = index;
        selectedElement = -1;
    }
    DrawElements(index, canvasScale);
}

void CanvasUI::DrawElements(int index, const ImVec2& canvasScale) {
    IUIContext& ui = *g_UIContext;
    const ImVec2 origin = ui.GetCurrentWindowPos();
    const bool editMode = *canvas::kEditorMode;
    // No reference into panels lives across a Draw: a script may grow the list.
    for (std::size_t e = 0; e < panels[index].elements.size(); ++e) {
        UIElement* element = panels[index].elements[e].get();
        if (!element) continue;
        element->selected = editMode && index == selectedPanel && static_cast<int>(e) == selectedElement;
        element->ClampValues({});
        canvas::IdScope ids(ui, element->id);
        element->Draw(canvasScale, origin, selectCallback);
    }
}

void CanvasUI::DrawFreeElements(const ImVec2& canvasScale, const ImVec2& canvasOrigin) {
    // By index: an element's script may add free elements.
    for (std::size_t i = 0; i < freeElements.size(); ++i) {
        freeElements[i]->ClampValues({});
        freeElements[i]->Draw(canvasScale, canvasOrigin, selectCallback);
    }
}

const char* CanvasUI::WindowTitle(int index) {
    const std::string& shown = canvas::Translated(panels[index].name);
    bool shared = false;
    for (int j = 0; j < index && !shared; ++j)
        shared = panels[j].visible && canvas::Translated(panels[j].name) == shown;
    title.assign(shown);
    // ImGui refuses an empty window name; "###" and the index name the window instead.
    if (shared || shown.empty()) title.append("###").append(std::to_string(index));
    return title.c_str();
}

void CanvasUI::SelectElementById(const std::string& elementId) {
    int panelIndex = -1, elementIndex = -1;
    if (!FindElementIndexById(elementId, panelIndex, elementIndex)) return;
    selectedPanel = panelIndex;
    selectedElement = elementIndex;
}

void CanvasUI::RemoveElement(int panelIndex, int elementIndex) {
    if (panelIndex < 0 || panelIndex >= static_cast<int>(panels.size())) return;
    const auto& elements = panels[panelIndex].elements;
    if (elementIndex < 0 || elementIndex >= static_cast<int>(elements.size())) return;
    const UIElement* element = elements[elementIndex].get();
    if (drawing)
        pendingElements.push_back(element);
    else
        RemoveNow(element);
}

void CanvasUI::RemovePanel(int panelIndex) {
    if (panelIndex < 0 || panelIndex >= static_cast<int>(panels.size())) return;
    if (drawing)
        pendingPanels.push_back(panelIndex);
    else
        RemovePanelNow(panelIndex);
}

void CanvasUI::ApplyPendingRemovals() {
    for (const UIElement* element : pendingElements) RemoveNow(element);
    pendingElements.clear();
    // Only appends happen during a pass, so the indices asked for still hold; highest first.
    std::sort(pendingPanels.begin(), pendingPanels.end(), std::greater<>());
    pendingPanels.erase(std::unique(pendingPanels.begin(), pendingPanels.end()), pendingPanels.end());
    for (const int panelIndex : pendingPanels) RemovePanelNow(panelIndex);
    pendingPanels.clear();
}

void CanvasUI::RemoveNow(const UIElement* element) {
    int panelIndex = -1, elementIndex = -1;
    if (!FindElement([element](const UIElement& e) { return &e == element; }, panelIndex, elementIndex))
        return;
    auto& elements = panels[panelIndex].elements;
    elements.erase(elements.begin() + elementIndex);
    if (panelIndex != selectedPanel) return;
    if (elementIndex == selectedElement)
        selectedElement = -1;
    else if (elementIndex < selectedElement)
        --selectedElement;
}

void CanvasUI::RemovePanelNow(int panelIndex) {
    if (panelIndex >= static_cast<int>(panels.size())) return;
    panels.erase(panels.begin() + panelIndex);
    if (panelIndex == selectedPanel) {
        selectedPanel = selectedElement = -1;
    } else if (panelIndex < selectedPanel) {
        --selectedPanel;
    }
}

void DrawCanvasGrid(ImDrawList* drawList, float factor) {
    if (!*canvas::kShowCanvasGrid) return;
    const float step = factor * 20.0f;
    if (!(step > 0.0f)) return;  // a step of 0 would never end
    IUIContext& ui = *g_UIContext;
    const ImVec2 pos = ui.GetWindowPos();
    const ImVec2 size = ui.GetWindowSize();
    for (float x = 0.0f; x < size.x; x += step)
        drawList->AddLine(ImVec2(pos.x + x, pos.y), ImVec2(pos.x + x, pos.y + size.y), kGridColor, 1.0f);
    for (float y = 0.0f; y < size.y; y += step)
        drawList->AddLine(ImVec2(pos.x, pos.y + y), ImVec2(pos.x + size.x, pos.y + y), kGridColor, 1.0f);
}

void HidePanelsOnOutsideClick(std::string panelName) {
    IUIContext& ui = *g_UIContext;
    if (!ui.IsMouseClicked(0)) return;
    const ImVec2 mouse = ui.GetMousePos();
    for (const UIPanel& panel : panels) {
        if (!panel.visible || panel.name != panelName) continue;
        const ImVec2& at = panel.screenPos;
        const bool inside = mouse.x >= at.x && mouse.x <= at.x + panel.screenSize.x && mouse.y >= at.y &&
                            mouse.y <= at.y + panel.screenSize.y;
        if (inside) return;
    }
    for (UIPanel& panel : panels)
        if (panel.name == panelName) panel.visible = false;
}

ImVec2 ContentOrigin(const UIPanel& panel, const ImVec2& canvasScale) {
    IUIContext& ui = *g_UIContext;
    const bool titled = !(WindowFlags(panel) & ImGuiWindowFlags_NoTitleBar);
    const float titleHeight = titled ? ui.GetTextLineHeight() + 2.0f * ui.GetStyle().FramePadding.y : 0.0f;
    return ImVec2(panel.padding, titleHeight / canvasScale.y + panel.padding);
}

std::string LabelWithoutId(const std::string& label) {
    return label.substr(0, label.find('#'));
}

std::string UniqueButtonLabel(const UIPanel& panel, const std::string& base) {
    return UniqueName(base, " ", [&panel](const std::string& candidate) {
        for (const auto& element : panel.elements) {
            const std::string* label = nullptr;
            if (const auto* button = dynamic_cast<const UIButton*>(element.get()))
                label = &button->label;
            else if (const auto* checkbox = dynamic_cast<const UICheckbox*>(element.get()))
                label = &checkbox->label;
            if (label && LabelWithoutId(*label) == candidate) return true;
        }
        return false;
    });
}

std::string UniquePanelName(const std::string& base) {
    return UniqueName(base, "##",
                      [](const std::string& candidate) { return FindPanelByName(candidate) != nullptr; });
}

std::string UniquePanelId(const std::string& base) {
    return UniqueName(base, "##",
                      [](const std::string& candidate) { return FindPanelByID(candidate) != nullptr; });
}

std::string UniqueElementId(const std::string& base) {
    return UniqueName(base, "##", [](const std::string& candidate) {
        int panelIndex = -1, elementIndex = -1;
        return FindElementIndexById(candidate, panelIndex, elementIndex);
    });
}

UIPanel* FindPanelByName(const std::string& name) {
    const auto it =
        std::find_if(panels.begin(), panels.end(), [&](const UIPanel& p) { return p.name == name; });
    return it == panels.end() ? nullptr : &*it;
}

UIPanel* FindPanelByID(const std::string& id) {
    const auto it = std::find_if(panels.begin(), panels.end(), [&](const UIPanel& p) { return p.id == id; });
    return it == panels.end() ? nullptr : &*it;
}

bool FindElementByName(const std::string& name, int& panelIndex, int& elementIndex) {
    return FindElement([&name](const UIElement& e) { return e.name == name; }, panelIndex, elementIndex);
}

bool FindElementIndexById(const std::string& elementId, int& panelIndex, int& elementIndex) {
    return FindElement([&elementId](const UIElement& e) { return e.id == elementId; }, panelIndex,
                       elementIndex);
}
