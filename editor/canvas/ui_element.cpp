// The element base: edit-mode interaction, the shared settings rows, colour conversion,
// the script picker, and the helpers every canvas source shares.
#include "orvEditor/ui_element.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <vector>

#include "canvas_support.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/label_localization.h"
#include "orvEditor/ui_state_keys.h"
#include "orvRender/cursor_controller.h"

// Gives canvas elements their shared behaviour: the way from panel units to screen pixels,
// dragging and resizing in edit mode, the selection outline, common settings rows and a script
// list read from disk once. An element takes its rectangle from ScreenRectOf and hands it to
// EditModeInteraction before it submits its own item; DrawSelectionOutline comes last. Drags are
// converted back through the scale and written to position and size. Between frames editPress
// remembers the pressed element and cursorHiddenByDrag a cursor hidden for a drag.
std::unordered_set<std::string> g_changedStateKeys;

namespace {

// In the element's own units, before scaling, and applied to each axis.
constexpr float kMinResize = 20.0f;
constexpr ImU32 kSelectionOutline = 0xff00d7ff;

// Every ".lua" file name under "../scripts", in byte order of their paths. An unreadable
// folder gives what could be listed and one message.
std::vector<std::string> ScanScripts() {
    namespace fs = std::filesystem;
    std::vector<fs::path> paths;
    std::error_code error;
    // The path is relative to the working directory. With an error_code the iterator reports a
    // missing folder instead of throwing.
    fs::recursive_directory_iterator it("../scripts", fs::directory_options::skip_permission_denied, error);
    for (const fs::recursive_directory_iterator end; !error && it != end; it.increment(error)) {
        // Kept apart from error, so a file whose status cannot be read is passed over without
        // ending the walk.
        std::error_code typeError;
        // The comparison is case-sensitive: "menu.LUA" is not listed.
        if (it->is_regular_file(typeError) && it->path().extension() == ".lua") paths.push_back(it->path());
    }
    if (error) std::cerr << "[ScriptPicker] Cannot list ../scripts: " << error.message() << "\n";
    // The file system gives no fixed order, so sorting keeps the list the same between runs.
    // Folders count: "a/z.lua" comes before "b/a.lua", although the list shows only "z.lua" and
    // "a.lua".
    std::sort(paths.begin(), paths.end(),
              [](const fs::path& a, const fs::path& b) { return a.generic_string() < b.generic_string(); });
    std::vector<std::string> names;
    for (const fs::path& path : paths) names.push_back(path.filename().string());
    return names;
}

// items points into the strings of names, so names must not change once items is filled, and a
// copied list would still point into the original.
struct ScriptList {
    std::vector<std::string> names;
    std::vector<const char*> items;  // the names as the combo takes them
};

const ScriptList& Scripts() {
    // The scan runs on the first call only; a script added to the folder later is not listed until
    // the program restarts.
    static const ScriptList list = [] {
        ScriptList made{ScanScripts(), {}};
        for (const std::string& name : made.names) made.items.push_back(name.c_str());
        // Even if this moves rather than builds in place, the vector hands over its buffer: the
        // strings stay where they are and the pointers in items hold.
        return made;
    }();
    return list;
}

// What follows the last slash or backslash.
std::string FileNamePart(const std::string& reference) {
    // "ui/menu\open.lua" gives "open.lua", a name without a slash comes back whole, and "ui/"
    // gives an empty string.
    const std::size_t slash = reference.find_last_of("/\\");
    return slash == std::string::npos ? reference : reference.substr(slash + 1);
}

}  // namespace

ScreenRect ScreenRectOf(const UIElement& element, const ImVec2& scale, const ImVec2& origin) {
    // Position 10, 20 at scale 2 with origin 100, 50 lands at 120, 90. The size is scaled but not
    // shifted.
    return {ImVec2(element.position.x * scale.x + origin.x, element.position.y * scale.y + origin.y),
            ImVec2(element.size.x * scale.x, element.size.y * scale.y)};
}

namespace {

// The element pressed in edit mode and its geometry at the press; one at a time.
struct EditPress {
    // Used for comparison only and not dereferenced, so it may outlast the element.
    const UIElement* element = nullptr;
    ImVec2 position;
    ImVec2 size;
};
EditPress editPress;

// The inverse of the scaling in ScreenRectOf: a drag of 30 pixels at scale 2 moves 15 units.
// Neither scale may be zero.
ImVec2 Moved(const ImVec2& from, const ImVec2& delta, const ImVec2& scale) {
    return ImVec2(from.x + delta.x / scale.x, from.y + delta.y / scale.y);
}

}  // namespace

// Returns whether edit mode is on. Either way the cursor is left at screenPos, so the caller can
// submit its own item next.
bool UIElement::EditModeInteraction(const ImVec2& scale, const ImVec2& screenPos, const ImVec2& screenSize,
                                    const ElementCallback& onScript) {
    IUIContext& ui = *g_UIContext;
    ui.SetCursorScreenPos(screenPos);
    if (!*canvas::kEditorMode) return false;
    // Submitted before the element's own item, so that item never hovers nor activates and
    // the active hit area keeps the panel window from moving.
    ui.InvisibleButton("##EditHitArea", canvas::HitSize(screenSize),
                       ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight);
    // Refers to the item submitted last, so it is read before anything else is submitted.
    const bool active = ui.IsItemActive();
    // Fires once, at the press of either button, rather than throughout a drag.
    if (ui.IsItemHovered(0) && (ui.IsMouseClicked(0) || ui.IsMouseClicked(1)) && onScript) onScript(id);
    ui.SetCursorScreenPos(screenPos);
    if (!active) {
        // Elements that are not pressed come through here every frame too; without the comparison
        // they would wipe the press of the one being dragged.
        if (editPress.element == this) editPress.element = nullptr;
        return true;
    }
    // Taken in the first active frame only. The drag delta counts from the press, so it is added
    // to this snapshot; added to the current position it would pile up frame after frame.
    if (editPress.element != this) editPress = {this, position, size};
    // From the press, so what moved before the drag threshold is not lost.
    if (ui.IsMouseDragging(0)) position = Moved(editPress.position, ui.GetMouseDragDelta(0, 0.0f), scale);
    if (ui.IsMouseDragging(1)) {
        const ImVec2 resized = Moved(editPress.size, ui.GetMouseDragDelta(1, 0.0f), scale);
        // A width of 50 dragged 80 pixels left at scale 2 comes to 10 and is held at 20.
        size = ImVec2(std::max(resized.x, kMinResize), std::max(resized.y, kMinResize));
    }
    return true;
}

void UIElement::DrawSelectionOutline(const ImVec2& screenPos, const ImVec2& screenSize) const {
    if (!selected) return;
    // Added to the draw list after the element's own drawing, so it lies on top.
    g_UIContext->GetWindowDrawList()->AddRect(screenPos,
                                              ImVec2(screenPos.x + screenSize.x, screenPos.y + screenSize.y),
                                              kSelectionOutline, 2.0f, 0, 2.0f);
}

void UIElement::DrawGeneralProperties(IUIContext& ui) {
    ui.Separator();
    ui.Text("General Properties");
    canvas::EditPositionSize(ui, *this);
    EditColor(ui, "Background Color", bgColor);
    EditColor(ui, "Border Color", borderColor);
    EditColor(ui, "Text Color", textColor);
    ui.DragFloat("Alpha", &alpha, 0.01f, 0.0f, 1.0f);
    ui.DragFloat("Rounding", &rounding, 0.1f, 0.0f, 32.0f);
    ui.DragFloat("Padding", &padding, 0.1f, 0.0f, 64.0f);
}

ImVec4 ColorToFloat4(ImU32 color) {
    // Red sits in the lowest byte and alpha in the highest: 0xff0000ff becomes 1, 0, 0, 1.
    const auto byte = [color](int shift) { return static_cast<float>((color >> shift) & 0xff) / 255.0f; };
    return ImVec4(byte(0), byte(8), byte(16), byte(24));
}

ImU32 Float4ToColor(const ImVec4& color) {
    const auto byte = [](float value, int shift) {
        // Adding 0.5 rounds to the nearest step, so 0.5 becomes 128 and a byte survives the trip
        // to float and back. Unclamped, a value above 1 would spill into the next channel.
        return static_cast<ImU32>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f) << shift;
    };
    return byte(color.x, 0) | byte(color.y, 8) | byte(color.z, 16) | byte(color.w, 24);
}

bool EditColor(IUIContext& ui, const char* label, ImU32& color) {
    ImVec4 value = ColorToFloat4(color);
    // The four floats of ImVec4 are handed over as an array. The colour is written back only on a
    // change.
    if (!ui.ColorEdit4(label, &value.x, 0)) return false;
    color = Float4ToColor(value);
    return true;
}

const std::vector<std::string>& ListedScripts() {
    return Scripts().names;
}

bool ScriptPicker(IUIContext& ui, const char* label, std::string& script) {
    const ScriptList& list = Scripts();
    const auto found = std::find(list.names.begin(), list.names.end(), script);
    // A script that is not listed shows as no choice, and the stored name stays until another is
    // picked.
    int current = found == list.names.end() ? -1 : static_cast<int>(found - list.names.begin());
    bool changed = false;
    // Keeps the "Paste" buttons of several pickers in one window from sharing an id.
    ui.PushID(label);
    if (ui.Combo(label, &current, list.items.data(), static_cast<int>(list.items.size())) && current >= 0) {
        script = list.names[current];
        changed = true;
    }
    ui.SameLine();
    if (ui.Button("Paste") && !g_CopiedScriptReference.empty()) {
        const std::string pasted = FileNamePart(g_CopiedScriptReference);
        // Only a listed name is taken. Otherwise the script stays as it was and the result is
        // false.
        if (std::find(list.names.begin(), list.names.end(), pasted) != list.names.end()) {
            script = pasted;
            changed = true;
        }
    }
    ui.PopID();
    return changed;
}

namespace canvas {

// Dear ImGui asserts on an invisible button of zero width or height, so each side is at least 1.
ImVec2 HitSize(const ImVec2& size) {
    return ImVec2(std::max(size.x, 1.0f), std::max(size.y, 1.0f));
}

void EditPositionSize(IUIContext& ui, UIElement& element) {
    ui.DragFloat2("Position", &element.position.x, 1.0f, 0.0f, 0.0f, "%.3f");
    ui.DragFloat2("Size", &element.size.x, 1.0f, 0.0f, 0.0f, "%.3f");
}

// Returns a reference to the translation or to key itself, so the result of a call with a
// temporary key must not be kept beyond that statement.
const std::string& Translated(const std::string& key) {
    const auto it = g_labelTranslations.find(key);
    return it == g_labelTranslations.end() ? key : it->second;
}

namespace {
// Set only by HideCursorForDrag, so ShowCursorAfterDrag leaves alone a cursor hidden for another
// reason.
bool cursorHiddenByDrag = false;
}

void HideCursorForDrag() {
    g_CursorController->Hide();
    cursorHiddenByDrag = true;
}

void EndCursorDrag() {
    g_CursorController->Show();
    cursorHiddenByDrag = false;
}

// Ends a drag whose own EndCursorDrag did not run, once the left button is up.
void ShowCursorAfterDrag() {
    if (cursorHiddenByDrag && !g_UIContext->IsMouseDown(0)) EndCursorDrag();
}

bool EditText(IUIContext& ui, const char* label, std::string& text, std::size_t bufferSize, bool enterOnly) {
    // bufferSize must be at least 1. One byte is held back for the terminating zero: 128 leaves
    // room for 127.
    std::string buffer = text.substr(0, bufferSize - 1);
    buffer.resize(bufferSize, '\0');
    const int flags = enterOnly ? ImGuiInputTextFlags_EnterReturnsTrue : 0;
    if (!ui.InputText(label, buffer.data(), bufferSize, flags)) return false;
    // Reads up to the first zero. Assigning the buffer itself would carry its padding along and
    // make "Menu" 128 characters long.
    text = buffer.c_str();
    return true;
}

}  // namespace canvas
