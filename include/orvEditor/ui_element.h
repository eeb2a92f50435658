// The canvas element base: the record every panel item shares, its virtual operations,
// the edit-mode interaction (select, move, resize with the mouse) and the settings rows
// the element editors share.
#pragma once

#include <imgui.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class IUIContext;

// What a panel hands every element: called with the element's id when the user clicks it
// in edit mode (and by a button clicked in run mode).
using ElementCallback = std::function<void(const std::string&)>;
// Told the name of each field whose value ClampValues changed; may be empty.
using ValueReport = std::function<void(const char* field)>;

// The style block of an element; colours are packed (red in the low byte, alpha high).
struct UIElementStyle {
    ImU32 bgColor = 0xff3c3c3c;
    ImU32 borderColor = 0xffc8c8c8;
    ImU32 fillColor = 0xff64c864;  // the checked box, the progress bar
    ImU32 markColor = 0xffffffff;  // the check mark
    ImU32 textColor = 0xffffffff;
    float borderWidth = 2.0f;
    float rounding = 4.0f;
    float padding = 4.0f;
    float alpha = 1.0f;  // 0 to 1
};

class UIElement : public UIElementStyle {
public:
    std::string id;         // unique; the element's identifier scope and script element id
    ImVec2 position{0, 0};  // unscaled units from the panel's content origin
    ImVec2 size{0, 0};      // unscaled units
    bool safeMode = true;   // passed to the script runner with the element's script
    std::string name;       // display name; what FindElementByName compares
    bool selected = false;  // the canvas's selection; draws the gold outline in edit mode

    UIElement() = default;

    // Draws the element at position * scale + origin; onScript as ElementCallback says.
    // Throws std::runtime_error when a registered variable it reads is missing.
    virtual void Draw(const ImVec2& scale, const ImVec2& origin, ElementCallback onScript) = 0;
    // Per-frame update before drawing; nothing unless the class has one.
    virtual void Refresh() {}
    // A new element of the same class (what each class copies is its own).
    virtual std::unique_ptr<UIElement> Clone() const = 0;
    // The id, or the fixed type name of classes that have one.
    virtual const std::string& GetName() const { return id; }
    virtual ~UIElement() = default;
    // The element's settings rows for the UI Editor window.
    virtual void DrawSettings(IUIContext& ui) = 0;
    // The element's own style block, or null when it has none.
    virtual void* GetStyle() { return nullptr; }
    // Brings every value Dear ImGui draws within what it draws safely (finite, in range;
    // a value that is not a number takes the field's default), reporting each field changed.
    virtual void ClampValues(const ValueReport& report);

    // The shared "General Properties" rows: position, size, colours, alpha, rounding, padding.
    void DrawGeneralProperties(IUIContext& ui);

protected:
    // Copies id, geometry, safeMode, the style block, name and selected.
    UIElement(const UIElement&) = default;
    UIElement& operator=(const UIElement&) = default;

    // Run first in Draw; leaves the cursor at screenPos. In edit mode a hit area over the element's rectangle
    // takes the mouse, so the element's own item neither hovers nor activates; a left or right press selects
    // (onScript), a left drag moves and a right drag resizes (never below 20) by the pointer's movement since
    // the press. True in edit mode. Throws when "ui_editor_mode" is missing.
    bool EditModeInteraction(const ImVec2& scale, const ImVec2& screenPos, const ImVec2& screenSize,
                             const ElementCallback& onScript);
    // Run last in Draw: the gold outline when selected in edit mode.
    void DrawSelectionOutline(const ImVec2& screenPos, const ImVec2& screenSize) const;
};

// The element's rectangle on screen: top-left position * scale + origin, size * scale.
struct ScreenRect {
    ImVec2 pos;
    ImVec2 size;
};
ScreenRect ScreenRectOf(const UIElement& element, const ImVec2& scale, const ImVec2& origin);

// Packed colour to four floats (each byte / 255) and back (* 255 + 0.5, truncated).
ImVec4 ColorToFloat4(ImU32 color);
ImU32 Float4ToColor(const ImVec4& color);
// A four-float colour editor on a packed colour, written back only on a change; true then.
bool EditColor(IUIContext& ui, const char* label, ImU32& color);

// The script reference the content browser copied last ("" for none); "Paste" reads it.
extern std::string g_CopiedScriptReference;
// A combo of every ".lua" file name under "../scripts" (scanned once per process, in byte
// order of paths, duplicates kept) and a "Paste" button; true when script changed.
bool ScriptPicker(IUIContext& ui, const char* label, std::string& script);
// The names the script picker lists (scanning on first use).
const std::vector<std::string>& ListedScripts();
