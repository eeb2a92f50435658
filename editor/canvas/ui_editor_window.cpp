// The UI Editor window: new panels, the palette that adds elements to the selected panel,
// the list of every panel and element, the selection's settings, Save and Load.
#include <algorithm>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "canvas_support.h"
#include "orvCore/logger.h"
#include "orvCore/variable_registry.h"
#include "orvEditor/canvas_limits.h"
#include "orvEditor/canvas_ui.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/panel_file.h"
#include "orvEditor/ui_button.h"
#include "orvEditor/ui_image.h"
#include "orvEditor/value_elements.h"
#include "orvLua/state.h"
#include "orvRender/render_globals.h"
#include "ui_scopes.h"

namespace {

// Draws the editor window each frame and turns its clicks into changes to the global panels and to
// the selection, the index pair selectedPanel and selectedElement in CanvasUI. DrawEditor drives
// the rest: the left column adds and lists, the right one saves, loads and edits what is selected.
// The selection passes between steps as indices, so code that dereferences it runs behind
// ValidPanel and, for an element, ValidElement as well. A palette entry builds an element through
// a function pointer; AddElement then shifts it into the panel and selects it.
constexpr float kPaletteColumnWidth = 400.0f;
const ImVec2 kPaletteButton(140.0f, 28.0f);
// Serves both the count of buttons per row and the gap that SameLine leaves, so the two agree.
constexpr float kPaletteSpacing = 2.0f;
// Counts the terminating zero, so a name typed here keeps at most 127 bytes.
constexpr int kNameBufferSize = 128;
// The window's place the first time it opens; Dear ImGui remembers it after that.
const ImVec2 kFirstPosition(40.0f, 40.0f);
const ImVec2 kFirstSize(900.0f, 640.0f);
constexpr const char* kWindowName = "UI Editor";
constexpr const char* kConfirmLoad = "Load Panels";
constexpr float kReportSeconds = 3.0f;

bool luaSetUpDone = false;

// Opens base, package and table in g_LuaState once per process, for whichever asks first.
void SetUpLuaOnce(bool listVariables) {
    // The flag covers the listing too: when Load comes first and passes false, a later "Add New
    // Panel" returns here and prints no registry.
    if (luaSetUpDone) return;
    g_LuaState.OpenLibs(orvlua::Libs::Base | orvlua::Libs::Package | orvlua::Libs::Table);
    if (listVariables) {
        for (const auto& entry : GetVarRegistry()) std::cout << "[VarRegistry] " << entry.first << '\n';
        std::cout.flush();
    }
    luaSetUpDone = true;
}

// Returns the concrete type so that callers can fill in its own fields before it converts to
// UIElement. The position is relative to the panel's content area until AddElement adds the
// origin.
template <class E>
std::unique_ptr<E> Placed(const char* idBase, ImVec2 position, ImVec2 size) {
    auto element = std::make_unique<E>();
    element->id = UniqueElementId(idBase);
    element->position = position;
    element->size = size;
    return element;
}

// An element of class defaults at 10, 10 of 200 x 30 with a label free in the panel.
template <class E>
std::unique_ptr<UIElement> Labelled(const UIPanel& panel, const char* idBase, const char* label) {
    auto element = Placed<E>(idBase, ImVec2(10, 10), ImVec2(200, 30));
    element->label = UniqueButtonLabel(panel, label);
    return element;
}

std::unique_ptr<UIElement> NewButton(const UIPanel& panel) {
    auto button = Placed<UIButton>("Button", ImVec2(10, 10), ImVec2(120, 30));
    button->label = UniqueButtonLabel(panel, "Click Me");
    button->style = ButtonStyleOf(UIElementStyle{});
    // Captures nothing, so the callback holds no reference to the button or its panel.
    button->onClick = [] { std::cout << "[UI] Button clicked" << std::endl; };
    return button;
}

std::unique_ptr<UIElement> NewCheckbox(const UIPanel& panel) {
    auto checkbox = Placed<UICheckbox>("Checkbox", ImVec2(10, 10), ImVec2(120, 30));
    checkbox->label = UniqueButtonLabel(panel, "Enable Feature");
    return checkbox;
}

// Sets no label, so the panel goes unused. The bar's value is written through a dereference, which
// needs a default-constructed UIProgressBar to hold one already.
std::unique_ptr<UIElement> NewProgressBar(const UIPanel&) {
    auto bar = Placed<UIProgressBar>("ProgressBar", ImVec2(10, 120), ImVec2(200, 20));
    *bar->value = 0.5f;
    return bar;
}

std::unique_ptr<UIElement> NewLabel(const UIPanel&) {
    auto label = Placed<UILabel>("Label", ImVec2(10, 10), ImVec2(200, 30));
    label->text = "Static Text Here";
    return label;
}

std::unique_ptr<UIElement> NewComboBox(const UIPanel&) {
    auto combo = Placed<UIComboBox>("ComboBox", ImVec2(10, 10), ImVec2(150, 30));
    combo->options = {{"Option 1", "script1"}, {"Option 2", "script2"}, {"Option 3", "script3"}};
    return combo;
}

// One button and its factory. make is a plain function pointer, so a lambda in the table must not
// capture, and its result is positioned relative to the content area.
struct PaletteEntry {
    const char* button;
    std::unique_ptr<UIElement> (*make)(const UIPanel& panel);
};

// Table order is the order on screen. The texts double as Dear ImGui ids, so two entries in this
// window must not share one.
const PaletteEntry kPalette[] = {
    {"Add Button", NewButton},
    {"Add Checkbox", NewCheckbox},
    {"Add Separator",
     [](const UIPanel&) -> std::unique_ptr<UIElement> {
         // Placed gives a unique_ptr to UISeparator; the spelled-out return type converts it,
         // since the lambda must match make's signature exactly.
         return Placed<UISeparator>("Separator", ImVec2(30, 90), ImVec2(120, 30));
     }},
    {"Add Progress Bar", NewProgressBar},
    {"Add Label", NewLabel},
    {"Add ComboBox", NewComboBox},
    {"Add DragFloat3",
     [](const UIPanel& p) { return Labelled<UIDragFloat3>(p, "DragFloat3", "DragFloat3"); }},
    {"Slider Int", [](const UIPanel& p) { return Labelled<UISliderInt>(p, "Slider Int", "Slider Int"); }},
    {"Slider Float",
     [](const UIPanel& p) { return Labelled<UISliderFloat>(p, "Slider Float", "Slider Float"); }},
    {"Drag Float", [](const UIPanel& p) { return Labelled<UIDragFloat>(p, "Drag Float", "Drag Float"); }},
    {"Image", [](const UIPanel& p) { return Labelled<UIImage>(p, "Image", "Image"); }},
    {"InputText", [](const UIPanel& p) { return Labelled<UIInputTextArea>(p, "InputText", "InputText"); }},
};

// The new element lands in the panel's content area, below its title bar, selected.
void AddElement(CanvasUI& canvas, const PaletteEntry& entry, const ImVec2& canvasScale) {
    // Needs a valid selectedPanel. The reference holds to the end because only the panel's
    // elements grow here, not panels.
    UIPanel& panel = panels[canvas.selectedPanel];
    std::unique_ptr<UIElement> element = entry.make(panel);
    const ImVec2 content = ContentOrigin(panel, canvasScale);
    // With a content origin of 0, 25 a button made at 10, 10 ends at 10, 35. This comes before the
    // push, which moves the pointer away and leaves element null.
    element->position = ImVec2(element->position.x + content.x, element->position.y + content.y);
    panel.elements.push_back(std::move(element));
    canvas.selectedElement = static_cast<int>(panel.elements.size()) - 1;
}

// The palette flows in rows of as many buttons as fit the column.
void DrawPalette(IUIContext& ui, CanvasUI& canvas, const ImVec2& canvasScale) {
    const float width = ui.GetColumnWidth(-1);
    // A row of n buttons has n - 1 gaps, hence the spacing added to the width. At width 400 that
    // is 402 / 142, cut to 2 buttons. A width of 100 would give 0, and the remainder below would
    // divide by it, so at least 1 is kept.
    const int perRow =
        std::max(1, static_cast<int>((width + kPaletteSpacing) / (kPaletteButton.x + kPaletteSpacing)));
    int k = 0;
    for (const PaletteEntry& entry : kPalette) {
        // Dear ImGui starts a new line by default; with 2 per row, entries 0, 2, 4 and so on do
        // so, and the others join the line before them.
        if (k++ % perRow != 0) ui.SameLine(0.0f, kPaletteSpacing);
        if (ui.Button(entry.button, kPaletteButton)) AddElement(canvas, entry, canvasScale);
    }
}

void AddNewPanel(CanvasUI& canvas) {
    SetUpLuaOnce(true);
    UIPanel panel;
    panel.position = ImVec2(50, 50);
    panel.size = ImVec2(300, 300);
    panel.minSize = ImVec2(10, 10);
    panel.maxSize = ImVec2(3000, 5000);
    panel.hasInitialPosition = true;
    // Named before it joins panels, so its own name does not count.
    panel.name = UniquePanelName(UniquePanelId("New Panel"));
    panels.push_back(std::move(panel));
    // selectedElement keeps its old value. Where the panel has no such element, ValidElement fails
    // and the panel's own settings show.
    canvas.selectedPanel = static_cast<int>(panels.size()) - 1;
}

// True for classes derived from E as well, not just for E itself.
template <class E>
bool Is(const UIElement& element) {
    return dynamic_cast<const E*>(&element) != nullptr;
}

// Tries the table from the top and returns the first match. Since Is accepts subclasses, a type
// derived from another in the table must stand before its base to get its own word. A type that
// matches no row is an "Element".
const char* TypeWord(const UIElement& element) {
    static const std::pair<bool (*)(const UIElement&), const char*> kWords[] = {
        {Is<UIButton>, "Button"},       {Is<UICheckbox>, "Checkbox"},   {Is<UIProgressBar>, "ProgressBar"},
        {Is<UILabel>, "Label"},         {Is<UIComboBox>, "ComboBox"},   {Is<UIDragFloat3>, "DragFloat3"},
        {Is<UIDragFloat>, "DragFloat"}, {Is<UISliderInt>, "SliderInt"}, {Is<UISliderFloat>, "SliderFloat"},
        {Is<UISeparator>, "Separator"}};
    for (const auto& [is, word] : kWords)
        if (is(element)) return word;
    return "Element";
}

// The list box's lines, rebuilt every frame; the row picked last stays between frames.
struct ObjectList {
    // What one line stands for: an index into panels and one into that panel's elements.
    // entries[i] belongs to lines[i], and Add keeps the two in step.
    struct Entry {
        int panel;
        int element;  // -1 for the panel's own line
    };
    std::vector<std::string> lines;
    std::vector<const char*> items;  // the lines' texts, as the list box takes them
    std::vector<Entry> entries;
    // Set from the canvas's selection before the list box draws, then overwritten by the list box
    // when another line is picked.
    int row = 0;

    // The row of the canvas's selection, -1 when nothing is selected.
    int RowOf(const CanvasUI& canvas) const {
        // With two panels of two and one elements the rows are panel 0, its elements 0 and 1,
        // panel 1, its element 0. Selection 1, 0 gives row 4; selection 1, 7 finds no exact match
        // and falls to row 3, the panel's line. A selected element of -1 matches the panel's line
        // in this first pass.
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].panel == canvas.selectedPanel && entries[i].element == canvas.selectedElement)
                return static_cast<int>(i);
        for (std::size_t i = 0; i < entries.size(); ++i)  // an element index gone stale shows its panel
            if (entries[i].panel == canvas.selectedPanel && entries[i].element == -1)
                return static_cast<int>(i);
        return -1;
    }

    void Rebuild() {
        lines.clear();
        entries.clear();
        for (std::size_t p = 0; p < panels.size(); ++p) {
            Add("[Panel] " + panels[p].name, static_cast<int>(p), -1);
            const auto& elements = panels[p].elements;
            for (std::size_t e = 0; e < elements.size(); ++e) {
                // Empty slots get no line, so a row number cannot be turned into an element index
                // by counting; the entry stores the real index.
                if (!elements[e]) continue;
                const UIElement& element = *elements[e];
                Add(std::string("  [") + TypeWord(element) + "] " +
                        (element.name.empty() ? element.id : element.name),
                    static_cast<int>(p), static_cast<int>(e));
            }
        }
        // Taken once the lines stop growing, so no pointer outlives its string.
        items.clear();
        for (const std::string& line : lines) items.push_back(line.c_str());
    }

private:
    void Add(std::string line, int panel, int element) {
        lines.push_back(std::move(line));
        entries.push_back({panel, element});
    }
};

// A single list for the process: the texts the list box points into and the row live on from frame
// to frame.
ObjectList& Objects() {
    static ObjectList list;
    return list;
}

void DrawObjectList(IUIContext& ui, CanvasUI& canvas) {
    canvas::ChildScope child(ui, "ObjectListSection", ImVec2(500, 1200), true);
    ui.Text("UI Objects");
    ObjectList& list = Objects();
    list.Rebuild();
    // Follows Rebuild because RowOf searches the fresh entries. A panel or element added earlier
    // in this frame is therefore highlighted at once.
    list.row = list.RowOf(canvas);
    if (!ui.ListBox("##ObjectList", &list.row, list.items.data(), static_cast<int>(list.items.size()), 80))
        return;
    // The row is -1 when nothing is selected, and no entry may be read for it.
    if (list.row < 0 || list.row >= static_cast<int>(list.entries.size())) return;
    canvas.selectedPanel = list.entries[list.row].panel;
    // A "[Panel]" line carries -1 here, which makes ValidElement fail and brings up the panel's
    // settings.
    canvas.selectedElement = list.entries[list.row].element;
}

// The copy is complete before push_back, which may reallocate panels and leave references to a
// panel dangling. Callers must not use such a reference afterwards; DrawPanelSettings makes this
// its last step. The selection stays on the original.
void DuplicatePanel(int panelIndex) {
    UIPanel copy(panels[panelIndex]);
    copy.name = UniquePanelName(LabelWithoutId(copy.name) + " Copy");
    panels.push_back(std::move(copy));
}

// The selected panel's rows; after "Delete Panel" nothing more draws.
void DrawPanelSettings(IUIContext& ui, CanvasUI& canvas) {
    UIPanel& panel = panels[canvas.selectedPanel];
    ui.Text("Panel Settings");
    // The field edits a copy, so the panel keeps its old name until Enter, and the new one passes
    // through UniquePanelName first.
    std::string entered = panel.name;
    // Enter on an unchanged name renames it: the panel's own name counts as taken.
    if (canvas::EditText(ui, "Name", entered, kNameBufferSize, true)) panel.name = UniquePanelName(entered);
    bool moved = ui.DragFloat2("Position", &panel.position.x, 1.0f, 0.0f, 0.0f, "%.3f");
    // |= evaluates its right side in every case. With || a change in one row would keep the rows
    // after it from being drawn in that frame.
    moved |= ui.DragFloat2("Size", &panel.size.x, 1.0f, 0.0f, 0.0f, "%.3f");
    moved |= ui.Checkbox("Static (Canvas Attached)", &panel.isStatic);
    if (moved) panel.needsPlacement = true;
    // visible is written only on a click, so a value set elsewhere is not overwritten each frame.
    if (ui.Checkbox("Visible", &panel.designVisible)) panel.visible = panel.designVisible;
    ui.DragFloat("Alpha", &panel.alpha, 0.01f, 0.0f, 1.0f);
    ui.DragFloat("Rounding", &panel.rounding, 0.1f, 0.0f, 32.0f);
    ui.DragFloat("Padding", &panel.padding, 1.0f, 0.0f, 0.0f, "%.3f");
    ui.Checkbox("Borderless", &panel.borderless);
    // Pointers to members: panel.*field picks the bool in the selected panel, so a further switch
    // takes only a further row.
    const std::pair<const char*, bool UIPanel::*> switches[] = {
        {"No Title Bar", &UIPanel::noTitleBar},
        {"No Resize", &UIPanel::noResize},
        {"No Move", &UIPanel::noMove},
        {"No Scrollbar", &UIPanel::noScrollbar},
        {"No Collapse", &UIPanel::noCollapse},
        {"No Background", &UIPanel::noBackground},
        {"Horisontal Scrollbar", &UIPanel::HorisontalScrollbar}};
    for (const auto& [label, field] : switches) ui.Checkbox(label, &(panel.*field));
    EditColor(ui, "Background Color", panel.bgColor);
    ClampPanelValues(panel, {});  // before the buttons below, which may move or remove it
    ui.SeparatorText("Script");
    if (ui.Button("Delete Panel")) {
        canvas.RemovePanel(canvas.selectedPanel);
        // panel refers to a slot that the removal may have erased or refilled, so it must not be
        // touched again.
        return;
    }
    ui.SameLine(0.0f, -1.0f);
    if (ui.Button("Duplicate")) DuplicatePanel(canvas.selectedPanel);
}

// Needs ValidPanel and ValidElement to have passed: both indices and the element pointer are used
// unchecked.
void DrawElementSettings(IUIContext& ui, CanvasUI& canvas) {
    UIElement& element = *panels[canvas.selectedPanel].elements[canvas.selectedElement];
    element.DrawSettings(ui);
    // Follows the rows because a number typed into a Dear ImGui drag with Ctrl+Click can lie
    // outside the drag's range.
    element.ClampValues({});
    // The settings may have run a script; the removal checks the indices again.
    if (ui.Button("Delete Element")) canvas.RemoveElement(canvas.selectedPanel, canvas.selectedElement);
}

// The size is cast to int so that the comparison stays signed; against an unsigned size, an index
// of -1 would turn into a huge number. With no panels every index fails.
bool ValidPanel(const CanvasUI& canvas) {
    return canvas.selectedPanel >= 0 && canvas.selectedPanel < static_cast<int>(panels.size());
}

// Call only after ValidPanel, since it indexes panels at once. An empty slot counts as invalid, so
// a caller may dereference the element.
bool ValidElement(const CanvasUI& canvas) {
    const auto& elements = panels[canvas.selectedPanel].elements;
    return canvas.selectedElement >= 0 && canvas.selectedElement < static_cast<int>(elements.size()) &&
           elements[canvas.selectedElement];
}

// A line in the log and a toast.
void Report(const std::string& text) {
    LOG.Info("[UI Editor] " + text, 0);
    // The toast reporter is optional; without one the log line still appears.
    if (g_ToastReporter) g_ToastReporter->Push(text, kReportSeconds);
}

void SavePanels() {
    Report(SaveCanvasPanels(kPanelFilePath) ? std::string("Saved ") + kPanelFilePath
                                            : std::string("Could not save ") + kPanelFilePath);
}

void LoadPanels() {
    // Comes before the load, so the libraries are already open in g_LuaState while the panels
    // load.
    SetUpLuaOnce(false);
    Report(LoadCanvasPanels(kPanelFilePath) ? std::string("Loaded ") + kPanelFilePath
                                            : std::string("Could not load ") + kPanelFilePath);
}

// "Load" over unsaved changes asks first.
void DrawLoadButton(IUIContext& ui) {
    if (ui.Button("Load")) {
        if (CanvasHasUnsavedChanges())
            ui.OpenPopup(kConfirmLoad);
        else
            LoadPanels();
    }
    // Stands outside the click's branch: Button is true for a single frame, while the modal has to
    // be submitted in each frame it stays open.
    canvas::PopupScope modal(ui, ui.BeginPopupModal(kConfirmLoad, ImGuiWindowFlags_AlwaysAutoResize));
    if (!modal) return;
    ui.TextUnformatted("The canvas has unsaved changes. Load the saved panels over them?");
    // Has the same text as the button that opens the modal, yet no id clash: a popup is a window
    // with its own id stack.
    if (ui.Button("Load")) {
        ui.CloseCurrentPopup();
        LoadPanels();
    }
    ui.SameLine(0.0f, -1.0f);
    if (ui.Button("Cancel")) ui.CloseCurrentPopup();
}

}  // namespace

// g_UIContext must be set before the first call, as it is dereferenced unchecked.
void CanvasUI::DrawEditor(ImVec2& canvasScale, ImVec2&) {
    IUIContext& ui = *g_UIContext;
    ui.SetNextWindowBgAlpha(1.0f);
    ImVec2 min, max;
    // Dear ImGui holds one queued position and size for the next window. Queueing the defaults for
    // a window that already has a rectangle would replace a placement queued earlier in the frame,
    // even though FirstUseEver would then ignore them.
    if (!ui.GetWindowScreenRect(kWindowName, min, max)) {  // a placement asked for stays
        ui.SetNextWindowPos(kFirstPosition, ImGuiCond_FirstUseEver);
        ui.SetNextWindowSize(kFirstSize, ImGuiCond_FirstUseEver);
    }
    // Dear ImGui wants its End call even when the window is collapsed, so the scope is built
    // before the result is tested.
    canvas::WindowScope window(ui, ui.BeginWindow(kWindowName, 0));
    if (!window) return;
    ui.Columns(2, nullptr, true);
    ui.SetColumnWidth(0, kPaletteColumnWidth);
    ui.Text("Available Elements");
    ui.Separator();
    if (ui.Button("Add New Panel")) AddNewPanel(*this);
    // Tested after the button above, so a first panel brings up the palette in the same frame.
    if (ValidPanel(*this)) DrawPalette(ui, *this, canvasScale);
    ui.Separator();
    ui.Separator();
    DrawObjectList(ui, *this);

    ui.NextColumn();
    // Destroyed before window, in reverse order of construction, so the child closes inside its
    // window on the early return too.
    canvas::ChildScope properties(ui, "PropertiesSection", ImVec2(0, 0), true);
    ui.SeparatorText("Properties");
    if (ui.Button("Save")) SavePanels();
    ui.SameLine(0.0f, -1.0f);
    DrawLoadButton(ui);
    // Tested afresh: adding a panel, picking a line or loading may have changed the selection or
    // panels since the palette's test.
    if (!ValidPanel(*this)) return;
    if (ValidElement(*this))
        DrawElementSettings(ui, *this);
    else
        DrawPanelSettings(ui, *this);
}
