// The canvas: panels (floating windows of elements) in drawing order, the selection the
// UI Editor shares, the per-frame drawing of every visible panel, the design grid, and
// the naming and lookup operations scripts and the editor use.
#pragma once

#include <imgui.h>

#include <memory>
#include <string>
#include <vector>

#include "orvEditor/ui_element.h"

struct UIPanel {
    std::string name;       // window title (translated when drawn) and FindPanelByName key
    ImVec2 position{0, 0};  // canvas units
    ImVec2 size{0, 0};      // canvas units
    bool isStatic = false;  // placed every frame at position; the user cannot move or resize it
    std::string id;
    ImVec2 minSize{0, 0};
    ImVec2 maxSize{0, 0};        // a component <= 0 is bounded by the display only
    ImU32 bgColor = 0xff3c3c3c;  // window background in the dark style
    float rounding = 4.0f;
    float padding = 4.0f;  // times the canvas scale
    float alpha = 1.0f;
    ImVec2 screenPos{0, 0};   // where the window was in the last frame it was open (not saved)
    ImVec2 screenSize{0, 0};  // its size then (not saved)
    bool hasInitialPosition = false;  // set once the user placed the window in edit mode
    bool borderless =
        false;  // no title bar, resize, scroll bar, collapse or background; the switches are ignored
    bool visible = true;         // drawn at all: what scripts show and hide at run time
    bool designVisible = true;   // visible as designed: what Save writes and Load restores
    bool needsPlacement = true;  // next frame places the window at position and size (not saved)
    bool noTitleBar = false;
    bool noResize = false;
    bool noMove = false;
    bool noScrollbar = false;
    bool noCollapse = false;
    bool noBackground = false;
    bool HorisontalScrollbar = false;
    std::vector<std::unique_ptr<UIElement>> elements;  // never null
    float lastUIScale = 1.0f;                          // not saved
    float gridScale = 1.0f;                            // design grid zoom, 0.2 to 5

    UIPanel() = default;
    // Copies name, geometry, constraints, style and hasInitialPosition and clones every
    // element; the copy has an empty id, is visible, is placed on its first frame and has
    // every other flag and switch clear.
    UIPanel(const UIPanel& other);
    UIPanel& operator=(const UIPanel& other);
    // Moving keeps every field, so growing or erasing panels loses nothing.
    UIPanel(UIPanel&&) noexcept = default;
    UIPanel& operator=(UIPanel&&) noexcept = default;
    ~UIPanel() = default;
};

// Every panel, in drawing order; an index is a panel's identity for the selection and scripts.
extern std::vector<UIPanel> panels;

class CanvasUI {
public:
    std::vector<std::unique_ptr<UIElement>> freeElements;  // drawn by the editor frame, in no panel
    int selectedPanel = -1;                                // index into panels, -1 for none
    int selectedElement = -1;                              // index into that panel's elements, -1 for none

    // Draws every visible panel and its elements. A panel's window keeps no Dear ImGui saved
    // settings; it is placed at its design when the display, the canvas scale or the UI
    // scale change, and only the user's move or resize in edit mode changes the design.
    // Scripts the elements start may add panels and elements or ask for deletions;
    // deletions wait for the end of the pass.
    // Throws std::runtime_error when "DarkStyle" or "ui_editor_mode" is missing.
    void DrawAllPanels(ImVec2& canvasScale, ImVec2& canvasOrigin);
    // Draws the free elements with the selection callback.
    void DrawFreeElements(const ImVec2& canvasScale, const ImVec2& canvasOrigin);
    // The UI Editor window: creates panels, adds elements to the selected panel, lists
    // every panel and element, edits the selection, saves and loads the panel file.
    // Runs before DrawAllPanels in the frame. The arguments are DrawAllPanels' own.
    void DrawEditor(ImVec2& canvasScale, ImVec2& canvasOrigin);
    // The callback every element gets: selects the panel and element holding that id.
    void SelectElementById(const std::string& elementId);
    // Removes the element (or the panel) now, or at the end of the pass while one draws.
    // Invalid indices are ignored; the selection follows the change.
    void RemoveElement(int panelIndex, int elementIndex);
    void RemovePanel(int panelIndex);
    // True while DrawAllPanels runs.
    bool IsDrawing() const { return drawing; }

private:
    void DrawPanel(int index, const ImVec2& display, float uiScale, const ImVec2& canvasScale,
                   const ImVec2& canvasOrigin);
    void DrawElements(int index, const ImVec2& canvasScale);
    const char* WindowTitle(int index);
    void ApplyPendingRemovals();
    void RemoveNow(const UIElement* element);
    void RemovePanelNow(int panelIndex);

    bool drawing = false;
    ImVec2 lastDisplay{-1.0f, -1.0f};  // what the panels were last placed for
    ImVec2 lastCanvasScale{-1.0f, -1.0f};
    std::vector<const UIElement*> pendingElements;
    std::vector<int> pendingPanels;
    std::string title;  // kept between frames so drawing builds no string
    ElementCallback selectCallback = [this](const std::string& elementId) { SelectElementById(elementId); };
};

extern CanvasUI g_canvas;

// The design grid over the current window: lines every factor * 20 pixels, when
// "ui_show_greed_canvas" is on.
void DrawCanvasGrid(ImDrawList* drawList, float factor);
// On a left click outside the rectangle every visible panel of that name was last drawn at
// (borders inside), hides them all.
void HidePanelsOnOutsideClick(std::string panelName);

// Where a panel's content starts, in canvas units from its window's top-left: below the
// title bar and inside the window padding.
ImVec2 ContentOrigin(const UIPanel& panel, const ImVec2& canvasScale);

// label up to its first '#'.
std::string LabelWithoutId(const std::string& label);
// base, or "base N" with the smallest free N, over the panel's button and check box labels.
std::string UniqueButtonLabel(const UIPanel& panel, const std::string& base);
// base, or "base##N" with the smallest free N, over panel names, panel ids, element ids.
std::string UniquePanelName(const std::string& base);
std::string UniquePanelId(const std::string& base);
std::string UniqueElementId(const std::string& base);

// The first panel of that name (id); null when none. Valid until panels is next resized.
UIPanel* FindPanelByName(const std::string& name);
UIPanel* FindPanelByID(const std::string& id);
// The first element of that name (id) in panel then element order: true and both indices;
// false and both left alone when none.
bool FindElementByName(const std::string& name, int& panelIndex, int& elementIndex);
bool FindElementIndexById(const std::string& elementId, int& panelIndex, int& elementIndex);
