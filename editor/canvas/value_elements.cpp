// Drawing, value commits, settings editors and clones of the value and text elements.
#include "orvEditor/value_elements.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "canvas_support.h"
#include "orvEditor/canvas_limits.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/ui_state_keys.h"
#include "ui_scopes.h"

using canvas::IdScope;
using canvas::StyleScope;
using canvas::Translated;

namespace {

// Size of the stack buffer a text area is edited in, terminator included, so 4095 bytes of text
// fit.
constexpr std::size_t kTextAreaBuffer = 4096;

// The commit of a changed value: setter, script, then the state key (null for none).
template <class Setter, class V>
void Commit(const UIElement& element, const Setter& setter, const V& value, const std::string& script,
            const std::string* stateKey) {
    // The setter may be an empty std::function, which would throw if called. It runs before the
    // script, so a script that reads the bound state back meets the new value.
    if (setter) setter(value);
    canvas::RunElementScript(script, element.id, element.safeMode);
    // Flush writes an entry only for keys found in this set, so the key passed here has to equal
    // the one ForEachStateElement works out for the same element.
    if (stateKey) g_changedStateKeys.insert(*stateKey);
}

// Wrapped text in a child region over the rectangle; in edit mode the child lets the mouse
// through to the element's hit area below it.
void TextBox(IUIContext& ui, const std::string& childId, const ScreenRect& rect, const std::string& text,
             bool editing) {
    // NoBackground leaves the fill to the caller. NoInputs is added while editing, since a child
    // window otherwise claims the mouse over its whole rectangle and clicks would not reach the
    // element.
    const int flags = ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                      ImGuiWindowFlags_NoBackground | (editing ? ImGuiWindowFlags_NoInputs : 0);
    // The child stays open until the function returns, so the wrap position is pushed and popped
    // inside the same window, as Dear ImGui requires.
    canvas::ChildScope child(ui, childId.c_str(), rect.size, false, flags);
    // Zero wraps at the right edge of the child's content region; a negative value would turn
    // wrapping off.
    ui.PushTextWrapPos(0.0f);
    // The text goes through "%s" because it is user data: a label such as "50% done" would
    // otherwise be read as a format string.
    ui.TextWrapped("%s", text.c_str());
    ui.PopTextWrapPos();
}

// Pushes onto the caller's scope, so the style stays active after the return until the caller's
// Pop or scope end. The Var overload has to match the variable's type: Dear ImGui asserts when a
// float is pushed for FramePadding, which is an ImVec2.
void PushFrameStyle(StyleScope& styles, const UIFrameStyle& style) {
    styles.Var(ImGuiStyleVar_FrameRounding, style.cornerRounding);
    styles.Var(ImGuiStyleVar_Alpha, style.alpha);
    styles.Var(ImGuiStyleVar_FramePadding, style.padding);
    styles.Color(ImGuiCol_FrameBg, style.bgColor);
    styles.Color(ImGuiCol_Text, style.textColor);
}

// Rows shared by the slider and the 3-float drag. The padding row hands over the address of x and
// writes two floats, which relies on y following x directly in ImVec2.
void EditFrameStyleRows(IUIContext& ui, UIFrameStyle& style) {
    ui.DragFloat("Alpha", &style.alpha, 0.01f, 0.0f, 1.0f);
    ui.DragFloat("Corner Rounding", &style.cornerRounding, 0.1f, 0.0f, 32.0f);
    ui.DragFloat2("Padding", &style.padding.x, 0.1f, 0.0f, 64.0f, "%.3f");
}

// "Label" (128 bytes): sets the class's label and the element's name.
void LabelRow(IUIContext& ui, UIElement& element, std::string& label) {
    // The name follows the label only when EditText reports a change, so a name set elsewhere
    // survives as long as the label is not edited.
    if (canvas::EditText(ui, "Label", label, 128)) element.name = label;
}

// Allocates a new cell holding the same value. The source cell is dereferenced without a test, so
// it must not be null.
template <class T>
std::shared_ptr<T> CopyCell(const std::shared_ptr<T>& cell) {
    return std::make_shared<T>(*cell);
}

// A copy whose value cell is its own, so editing the copy leaves the source alone.
template <class E>
std::unique_ptr<UIElement> CloneWithOwnValue(const E& element) {
    // Copying the element copies the shared pointer, not the value behind it, so for a moment both
    // point to one cell. The next line gives the copy its own.
    auto copy = std::make_unique<E>(element);
    copy->value = CopyCell(element.value);
    return copy;
}

}  // namespace

// ---- UILabel ----

void UILabel::Draw(const ImVec2& scale, const ImVec2& origin, ElementCallback onScript) {
    // Draws inside the window that is current in g_UIContext, which must be set before any element
    // is drawn. The edit interaction comes first, because its result decides whether the text
    // child takes the mouse.
    IUIContext& ui = *g_UIContext;
    const ScreenRect rect = ScreenRectOf(*this, scale, origin);
    // Declared before the style scope, so if a later step throws, the styles are popped first and
    // the identifier last, the reverse of the order they were pushed in.
    IdScope ids(ui, id);
    const bool editing = EditModeInteraction(scale, rect.pos, rect.size, onScript);
    StyleScope styles(ui);
    styles.Var(ImGuiStyleVar_Alpha, alpha);
    styles.Var(ImGuiStyleVar_FrameRounding, cornerRounding);
    styles.Var(ImGuiStyleVar_FramePadding, padding);
    styles.Color(ImGuiCol_ChildBg, bgColor);
    styles.Color(ImGuiCol_Text, textColor);
    // Built in a member so that its storage can be reused from frame to frame. For the id "title"
    // the child is named "##label_title".
    childId.assign("##label_").append(id);
    TextBox(ui, childId, rect, Translated(text), editing);
    // Ends the label's style early, so the selection outline is drawn under the style that was
    // active before this element.
    styles.Pop();
    DrawSelectionOutline(rect.pos, rect.size);
}

std::unique_ptr<UIElement> UILabel::Clone() const {
    // A plain copy is enough: the text is held directly in the label, not in a shared cell.
    return std::make_unique<UILabel>(*this);
}

void UILabel::DrawSettings(IUIContext& ui) {
    ui.Text("Label Settings");
    // Changing the text here runs the label's script at once; Draw itself only hands onScript to
    // the edit interaction.
    if (canvas::EditText(ui, "Text", text, 256, true)) canvas::RunElementScript(script, id, safeMode);
    canvas::EditPositionSize(ui, *this);
    EditColor(ui, "Background Color", bgColor);
    EditColor(ui, "Text Color", textColor);
    EditColor(ui, "Border Color", borderColor);
    ui.DragFloat("Alpha", &alpha, 0.01f, 0.0f, 1.0f);
    ui.DragFloat("Corner Rounding", &cornerRounding, 0.1f, 0.0f, 32.0f);
    ui.DragFloat2("Padding", &padding.x, 0.1f, 0.0f, 64.0f, "%.3f");
    LabelRow(ui, *this, label);
    ScriptPicker(ui, "Script", script);
}

// ---- UICheckbox ----

ScreenRect CheckboxBox(const ScreenRect& rect, const ImVec2& scale) {
    // The box is a square of 80% of the height, limited to the width, 4 scaled units from the left
    // and centred vertically. At scale 1 a rectangle at (10, 20) sized 200 by 30 gives side 24,
    // placed at (14, 23), since (30 - 24) / 2 = 3.
    const float side = std::min(0.8f * rect.size.y, rect.size.x);
    return {ImVec2(rect.pos.x + 4.0f * scale.x, rect.pos.y + (rect.size.y - side) / 2.0f),
            ImVec2(side, side)};
}

void UICheckbox::Draw(const ImVec2& scale, const ImVec2& origin, ElementCallback onScript) {
    IUIContext& ui = *g_UIContext;
    const ScreenRect rect = ScreenRectOf(*this, scale, origin);
    IdScope ids(ui, id);
    const bool editing = EditModeInteraction(scale, rect.pos, rect.size, onScript);
    // The hit box covers the whole rectangle, so a click on the label inside it toggles too. It
    // stays the last item until the hover test below, because draw list calls submit no items; an
    // item added in between would take its place.
    ui.InvisibleButton("##CheckboxHitbox", canvas::HitSize(rect.size));

    const ScreenRect box = CheckboxBox(rect, scale);
    const float x = box.pos.x, y = box.pos.y, s = box.size.x;
    const ImVec2 boxMax(x + s, y + s);
    ImDrawList* draw = ui.GetWindowDrawList();
    draw->AddRectFilled(box.pos, boxMax, *checked ? fillColor : bgColor, rounding);
    draw->AddRect(box.pos, boxMax, borderColor, rounding, 0, borderWidth);
    if (*checked) {
        // The tick is two strokes that meet at this corner. For a box of side 24 at (14, 23) and
        // scale 1 they run from (18, 35) to (23.6, 43) and on to (34, 27).
        const ImVec2 corner(x + 0.4f * s, y + s - 4.0f * scale.y);
        draw->AddLine(ImVec2(x + 4.0f * scale.x, y + s / 2.0f), corner, markColor, 2.0f * scale.y);
        draw->AddLine(corner, ImVec2(x + s - 4.0f * scale.x, y + 4.0f * scale.y), markColor, 2.0f * scale.y);
    }
    const std::string& shown = Translated(label);
    const ImVec2 textSize = ui.CalcTextSize(shown.c_str());
    // The caption starts 8 scaled units right of the box, centred on the box's height. With text
    // 14 high and a box of side 24 at y 23 it starts at y 28.
    draw->AddText(ImVec2(x + s + 8.0f * scale.x, y + (s - textSize.y) / 2.0f), textColor, shown.c_str());

    // Reacts to the press, not the release, and never in edit mode. The value flips before the
    // callback and the script, so both meet the new state; the box above was already drawn, so the
    // change shows on the next frame.
    if (!editing && ui.IsItemHovered(0) && ui.IsMouseClicked(0)) {
        *checked = !*checked;
        if (onScript) onScript(id);
        canvas::RunElementScript(script, id, safeMode);
    }
    DrawSelectionOutline(rect.pos, rect.size);
}

std::unique_ptr<UIElement> UICheckbox::Clone() const {
    auto copy = std::make_unique<UICheckbox>();
    copy->id = id;
    copy->position = position;
    copy->size = size;
    // Assigns just the UIElementStyle part of the object, which copies all its style fields in one
    // step.
    static_cast<UIElementStyle&>(*copy) = *this;
    copy->label = label;
    copy->script = script;
    copy->checked = checked;
    return copy;
}

void UICheckbox::DrawSettings(IUIContext& ui) {
    ui.Text("Checkbox Settings");
    DrawGeneralProperties(ui);
    canvas::EditText(ui, "Label", label, 128, true);
    ScriptPicker(ui, "Script", script);
}

// ---- UIComboBox ----

void UIComboBox::Draw(const ImVec2& scale, const ImVec2& origin, ElementCallback onScript) {
    // Returns before anything is pushed, and also before the edit interaction, so a disabled combo
    // box takes no mouse input in edit mode either.
    if (!enabled) return;
    IUIContext& ui = *g_UIContext;
    const ScreenRect rect = ScreenRectOf(*this, scale, origin);
    IdScope ids(ui, id);
    EditModeInteraction(scale, rect.pos, rect.size, onScript);
    ui.SetNextItemWidth(rect.size.x);
    StyleScope styles(ui);
    styles.Var(ImGuiStyleVar_Alpha, alpha);
    styles.Var(ImGuiStyleVar_FrameRounding, cornerRounding);
    styles.Var(ImGuiStyleVar_FramePadding, padding);
    styles.Color(ImGuiCol_FrameBg, frameColor);
    styles.Color(ImGuiCol_Text, textColor);

    const int current = *selectedIndex;
    // The index can point past the rows, for instance when SetOptionsCount has cut the list below
    // the selected one. The preview is then empty instead of reading outside the vector.
    const bool valid = current >= 0 && current < static_cast<int>(options.size());
    const char* preview = valid ? Translated(options[current].first).c_str() : "";
    // Dear ImGui shows the part before "##" and hashes the whole string, so the name stays usable
    // when the label is empty.
    comboLabel.assign(Translated(label)).append("##").append(id);
    // BeginCombo returns true only while the list is open, and EndCombo may be called only in that
    // case.
    if (ui.BeginCombo(comboLabel.c_str(), preview, 0)) {
        // A script may change the options: walk by index and copy what a run needs.
        for (std::size_t k = 0; k < options.size(); ++k) {
            // Read before the click is handled, so on the frame of a click the default focus below
            // still goes to the row that was selected until then.
            const bool isSelected = static_cast<int>(k) == *selectedIndex;
            if (ui.Selectable(Translated(options[k].first).c_str(), isSelected)) {
                *selectedIndex = static_cast<int>(k);
                // The label itself is the key, as in ForEachStateElement, so renaming the label
                // also changes the entry under which the row is saved and loaded.
                g_changedStateKeys.insert(label);
                const auto [optionLabel, optionScript] = options[k];
                // Option scripts do not run in editor mode. The option's label, not the element's
                // id, is passed as the name of the run, so a row with an empty label runs nothing.
                if (!optionScript.empty() && !*canvas::kEditorMode && !optionLabel.empty())
                    canvas::RunElementScript(optionScript, optionLabel, safeMode);
            }
            if (isSelected) ui.SetItemDefaultFocus();
        }
        ui.EndCombo();
    }
    if (!tooltip.empty() && ui.IsItemHovered(0)) ui.SetTooltip("%s", tooltip.c_str());
    styles.Pop();
    DrawSelectionOutline(rect.pos, rect.size);
}

std::unique_ptr<UIElement> UIComboBox::Clone() const {
    auto copy = std::make_unique<UIComboBox>(*this);
    // The options were copied by value with the element; only the selected row sits behind a
    // pointer and needs its own cell.
    copy->selectedIndex = CopyCell(selectedIndex);
    return copy;
}

void UIComboBox::SetOptionsCount(int count) {
    // The lower bound is applied before the cast, because a negative int would turn into a huge
    // size_t. A count of -3 gives 1 row; a count above MaxElementItems is cut to that limit.
    const std::size_t wanted = std::min(static_cast<std::size_t>(std::max(count, 1)), MaxElementItems());
    // Shrinking drops rows from the end and keeps the first ones with their scripts. Growing
    // appends instead of resizing, so new rows get a visible label: from 3 rows to 5, two "New
    // Option" rows are added.
    if (wanted < options.size()) options.resize(wanted);
    while (options.size() < wanted) options.emplace_back("New Option", "");
}

void UIComboBox::DrawSettings(IUIContext& ui) {
    ui.Text("Combo Box");
    canvas::EditText(ui, "Label", label, 128);
    ui.Checkbox("Enabled", &enabled);
    int count = static_cast<int>(options.size());
    // The count is applied only when the field reports an edit, and the list is resized here,
    // before the loop below walks it.
    if (ui.InputInt("Options Count", &count, 1, 100)) SetOptionsCount(count);
    canvas::EditPositionSize(ui, *this);
    ui.Separator();
    ui.Text("Tooltip");
    canvas::EditText(ui, "Tooltip", tooltip, 256);
    ui.Separator();
    ui.Text("Style");
    EditColor(ui, "Background Color", frameColor);
    EditColor(ui, "Text Color", textColor);
    ui.DragFloat("Alpha", &alpha, 0.01f, 0.0f, 1.0f);
    ui.DragFloat("Corner Rounding", &cornerRounding, 0.1f, 0.0f, 32.0f);
    ui.DragFloat("Padding X", &padding.x, 0.1f, 0.0f, 32.0f);
    ui.DragFloat("Padding Y", &padding.y, 0.1f, 0.0f, 32.0f);
    ui.Separator();
    ui.Text("Options");
    // Runs on each draw of these settings, not just after an edit, so the element's name matches
    // the label as soon as the panel is shown.
    name = label;
    for (std::size_t i = 0; i < options.size(); ++i) {
        const std::string index = std::to_string(i);
        ui.Text("Option %s", index.c_str());
        // The index after "##" is hidden but gives each row its own identifier, as in "Label##2".
        // Without it all the label fields would share one identifier and clash.
        canvas::EditText(ui, ("Label##" + index).c_str(), options[i].first, 128);
        ScriptPicker(ui, ("Script##" + index).c_str(), options[i].second);
        ui.Separator();
    }
}

// ---- UISliderInt, UISliderFloat ----

namespace {

// This pair of overloads lets the slider template pick the widget and number format from the type
// of its value.
bool SliderItem(IUIContext& ui, const char* label, int* value, int min, int max) {
    return ui.SliderInt(label, value, min, max, "%d", 0);
}
bool SliderItem(IUIContext& ui, const char* label, float* value, float min, float max) {
    return ui.SliderFloat(label, value, min, max, "%.3f", 0);
}
bool BoundRow(IUIContext& ui, const char* label, int* value) {
    return ui.InputInt(label, value, 1, 100);
}
// A step of zero hides the plus and minus buttons, which the int overload shows with steps of 1
// and 100.
bool BoundRow(IUIContext& ui, const char* label, float* value) {
    return ui.InputFloat(label, value, 0.0f, 0.0f, "%.3f");
}

}  // namespace

template <class T, class Self>
void UISlider<T, Self>::Draw(const ImVec2& scale, const ImVec2& origin, ElementCallback onScript) {
    IUIContext& ui = *g_UIContext;
    const ScreenRect rect = ScreenRectOf(*this, scale, origin);
    IdScope ids(ui, id);
    EditModeInteraction(scale, rect.pos, rect.size, onScript);
    // With a getter, the cell is refreshed on each draw, so a value moved by the user lasts only
    // if the setter passes it on to where the getter reads. The getter may return something
    // outside the bounds, hence the ClampValues call before the widget uses it.
    if (getter) {
        *value = getter();
        ClampValues({});
    }
    StyleScope styles(ui);
    styles.Var(ImGuiStyleVar_Alpha, style.alpha);
    styles.Var(ImGuiStyleVar_FramePadding, style.padding);
    styles.Var(ImGuiStyleVar_FrameRounding, style.cornerRounding);
    styles.Var(ImGuiStyleVar_GrabRounding, style.grabRounding);
    styles.Var(ImGuiStyleVar_GrabMinSize, style.grabMinSize);
    styles.Color(ImGuiCol_FrameBg, style.bgColor);
    styles.Color(ImGuiCol_Text, style.textColor);
    styles.Color(ImGuiCol_FrameBgHovered, style.frameHoveredColor);
    styles.Color(ImGuiCol_FrameBgActive, style.frameActiveColor);
    styles.Color(ImGuiCol_SliderGrab, style.grabColor);
    styles.Color(ImGuiCol_SliderGrabActive, style.grabActiveColor);
    ui.SetNextItemWidth(rect.size.x);
    // The result is kept so that the styles can be popped before the commit; the setter and the
    // script then run without this slider's style on the stack.
    const bool changed = SliderItem(ui, Translated(label).c_str(), value.get(), min, max);
    styles.Pop();
    // EffectiveStateKey returns a reference, so its address can be passed. Flush and LoadUIState
    // find a float slider's key with the same call, which keeps the names equal.
    if (changed) Commit(*this, setter, *value, script, &canvas::EffectiveStateKey(stateKey, label));
    DrawSelectionOutline(rect.pos, rect.size);
}

template <class T, class Self>
std::unique_ptr<UIElement> UISlider<T, Self>::Clone() const {
    // The cast to Self makes the helper build the complete derived slider; with the base type the
    // copy would lose its concrete class.
    return CloneWithOwnValue(static_cast<const Self&>(*this));
}

template <class T, class Self>
void UISlider<T, Self>::DrawSettings(IUIContext& ui) {
    ui.Text(std::is_same_v<T, int> ? "Slider Int Settings" : "Slider Float Settings");
    canvas::EditPositionSize(ui, *this);
    EditColor(ui, "Background Color", style.bgColor);
    EditColor(ui, "Text Color", style.textColor);
    EditColor(ui, "Border Color", style.borderColor);
    EditColor(ui, "Grab Color", style.grabColor);
    EditColor(ui, "Grab Active Color", style.grabActiveColor);
    EditColor(ui, "Frame Hovered Color", style.frameHoveredColor);
    EditColor(ui, "Frame Active Color", style.frameActiveColor);
    EditFrameStyleRows(ui, style);
    ui.Checkbox("Border Enabled", &style.borderEnabled);
    ui.DragFloat("Border Thickness", &style.borderThickness, 0.1f, 0.0f, 10.0f);
    ui.InputInt("Border Flags", &style.borderFlags, 1, 100);
    ui.DragFloat("Grab Rounding", &style.grabRounding, 0.1f, 0.0f, 32.0f);
    ui.DragFloat("Grab Min Size", &style.grabMinSize, 0.1f, 1.0f, 32.0f);
    BoundRow(ui, "Min", &min);
    BoundRow(ui, "Max", &max);
    ClampValues({});  // the row below asserts on bounds out of Dear ImGui's range
    // Writes straight to the cell: no setter, script or changed key follows. On a slider with a
    // getter the next Draw replaces the value.
    SliderItem(ui, "Value", value.get(), min, max);
    canvas::EditText(ui, "State Key", stateKey, 128);
    LabelRow(ui, *this, label);
    ScriptPicker(ui, "Script", script);
}

// The member templates are defined only in this source file, so these instantiations are what
// other sources link against. A further value type needs its own line here, plus SliderItem and
// BoundRow overloads.
template class UISlider<int, UISliderInt>;
template class UISlider<float, UISliderFloat>;

// ---- UIDragFloat ----

void UIDragFloat::Draw(const ImVec2& scale, const ImVec2& origin, ElementCallback onScript) {
    IUIContext& ui = *g_UIContext;
    const ScreenRect rect = ScreenRectOf(*this, scale, origin);
    IdScope ids(ui, id);
    EditModeInteraction(scale, rect.pos, rect.size, onScript);
    if (getter) *value = getter();
    ui.SetNextItemWidth(rect.size.x);
    // A null key means the change is not recorded for the state file; ForEachStateElement does not
    // visit this element type either.
    if (ui.DragFloat(label.c_str(), value.get(), speed, min, max, "%.3f", 0))
        Commit(*this, setter, *value, script, nullptr);
    DrawSelectionOutline(rect.pos, rect.size);
}

std::unique_ptr<UIElement> UIDragFloat::Clone() const {
    return CloneWithOwnValue(*this);
}

void UIDragFloat::DrawSettings(IUIContext& ui) {
    ui.Text("DragFloat Settings");
    DrawGeneralProperties(ui);
    ui.DragFloat("Min", &min, 0.1f, -100.0f, 100.0f);
    ui.DragFloat("Max", &max, 0.1f, -100.0f, 100.0f);
    ui.DragFloat("Speed", &speed, 0.01f, 0.001f, 10.0f);
    ui.DragFloat("Value", value.get(), 0.1f, -100.0f, 100.0f);
    LabelRow(ui, *this, label);
    ScriptPicker(ui, "Script", script);
}

// ---- UIDragFloat3 ----

void UIDragFloat3::Draw(const ImVec2& scale, const ImVec2& origin, ElementCallback onScript) {
    IUIContext& ui = *g_UIContext;
    const ScreenRect rect = ScreenRectOf(*this, scale, origin);
    // Read on each draw, so a new speed takes effect on the next frame.
    const float speed = *canvas::kDragFloatSpeed;
    IdScope ids(ui, id);
    EditModeInteraction(scale, rect.pos, rect.size, onScript);
    if (getter) *value = getter();
    StyleScope styles(ui);
    PushFrameStyle(styles, style);
    ui.SetNextItemWidth(rect.size.x);
    const bool changed =
        ui.DragFloat3(Translated(label).c_str(), value->data(), speed, -1000.0f, 1000.0f, "%.3f", 0);
    // The cursor is hidden only once the mouse has really moved; -1 selects Dear ImGui's default
    // drag threshold, so a plain click leaves it visible. This test and the next ask about the
    // last item, so they must directly follow the drag widget.
    if (ui.IsItemActive() && ui.IsMouseDragging(0, -1.0f)) canvas::HideCursorForDrag();
    // True on the frame the widget is released, whether or not the value changed. EndCursorDrag
    // therefore also runs after a click that never hid the cursor.
    if (ui.IsItemDeactivated()) canvas::EndCursorDrag();
    styles.Pop();
    if (changed) Commit(*this, setter, *value, script, &canvas::EffectiveStateKey(stateKey, label));
    DrawSelectionOutline(rect.pos, rect.size);
}

std::unique_ptr<UIElement> UIDragFloat3::Clone() const {
    return CloneWithOwnValue(*this);
}

void UIDragFloat3::DrawSettings(IUIContext& ui) {
    ui.Text("DragFloat3 Settings");
    ui.Checkbox("Safe Mode (requires loaded model)", &safeMode);
    ui.DragFloat3("Value", value->data(), 0.1f, -100.0f, 100.0f);
    canvas::EditPositionSize(ui, *this);
    EditColor(ui, "Background Color", style.bgColor);
    EditColor(ui, "Text Color", style.textColor);
    EditColor(ui, "Border Color", style.borderColor);
    EditFrameStyleRows(ui, style);
    canvas::EditText(ui, "State Key", stateKey, 128);
    LabelRow(ui, *this, label);
    ScriptPicker(ui, "Script", script);
}

// ---- UIInputTextArea ----

void UIInputTextArea::Draw(const ImVec2& scale, const ImVec2& origin, ElementCallback onScript) {
    IUIContext& ui = *g_UIContext;
    const ScreenRect rect = ScreenRectOf(*this, scale, origin);
    IdScope ids(ui, id);
    StyleScope styles(ui);
    styles.Var(ImGuiStyleVar_FrameRounding, cornerRounding);
    styles.Var(ImGuiStyleVar_Alpha, alpha);
    styles.Var(ImGuiStyleVar_FramePadding, padding);
    styles.Color(ImGuiCol_FrameBg, frameColor);
    styles.Color(ImGuiCol_Text, textColor);
    if (EditModeInteraction(scale, rect.pos, rect.size, onScript)) {
        // The text field's own child window would take the mouse: edit mode shows its look only.
        ui.GetWindowDrawList()->AddRectFilled(
            rect.pos, ImVec2(rect.pos.x + rect.size.x, rect.pos.y + rect.size.y), frameColor, cornerRounding);
        // The child has no background of its own, so the frame colour has to be filled first for
        // the text to lie on top of it.
        TextBox(ui, "##TextAreaPreview", rect, *text, true);
        styles.Pop();
        DrawSelectionOutline(rect.pos, rect.size);
        return;
    }
    char buffer[kTextAreaBuffer];
    // Leaves one byte for the terminator: a text of 5000 bytes gives 4095, and the zero goes to
    // the last place, buffer[4095].
    const std::size_t kept = std::min(text->size(), kTextAreaBuffer - 1);
    std::memcpy(buffer, text->data(), kept);
    buffer[kept] = '\0';
    ui.SetNextItemWidth(rect.size.x);
    const bool changed =
        ui.InputTextMultiline(label.c_str(), buffer, sizeof buffer, rect.size, 0, nullptr, nullptr);
    styles.Pop();
    if (changed) {
        *text = buffer;
        // This element has no setter. An empty std::function of the right type satisfies Commit's
        // template, where a bare nullptr would not compile as a call.
        Commit(*this, std::function<void(const std::string&)>(), *text, script,
               &canvas::EffectiveStateKey(stateKey, label));
    }
    DrawSelectionOutline(rect.pos, rect.size);
}

std::unique_ptr<UIElement> UIInputTextArea::Clone() const {
    auto copy = std::make_unique<UIInputTextArea>(*this);
    copy->text = CopyCell(text);
    return copy;
}

void UIInputTextArea::DrawSettings(IUIContext& ui) {
    ui.Text("Text Area Settings");
    std::string shared = *text;
    char buffer[512];
    const std::size_t kept = std::min(shared.size(), sizeof buffer - 1);
    std::memcpy(buffer, shared.data(), kept);
    buffer[kept] = '\0';
    if (ui.InputTextMultiline("Text", buffer, sizeof buffer, ImVec2(0, 0), 0, nullptr, nullptr))
        *text = buffer;
    canvas::EditText(ui, "Label", label, 512);
    canvas::EditText(ui, "State Key", stateKey, 128);
    canvas::EditPositionSize(ui, *this);
    EditColor(ui, "Background Color", frameColor);
    EditColor(ui, "Text Color", textColor);
    ui.DragFloat("Alpha", &alpha, 0.01f, 0.0f, 1.0f);
    ui.DragFloat("Corner Rounding", &cornerRounding, 0.1f, 0.0f, 32.0f);
    ui.DragFloat2("Padding", &padding.x, 0.1f, 0.0f, 64.0f, "%.3f");
    ScriptPicker(ui, "Script", script);
}

// ---- UIProgressBar ----

void UIProgressBar::Draw(const ImVec2& scale, const ImVec2& origin, ElementCallback onScript) {
    IUIContext& ui = *g_UIContext;
    const ScreenRect rect = ScreenRectOf(*this, scale, origin);
    EditModeInteraction(scale, rect.pos, rect.size, onScript);
    StyleScope styles(ui);
    styles.Color(ImGuiCol_PlotHistogram, fillColor);
    // The value is a fraction from 0 to 1. With a null overlay Dear ImGui writes the percentage
    // itself, so 0.42 shows as 42%.
    ui.ProgressBar(*value, rect.size, nullptr);
    styles.Pop();
    DrawSelectionOutline(rect.pos, rect.size);
}

std::unique_ptr<UIElement> UIProgressBar::Clone() const {
    return CloneWithOwnValue(*this);
}

void UIProgressBar::DrawSettings(IUIContext& ui) {
    ui.Text("Progress Bar Settings");
    DrawGeneralProperties(ui);
    ui.SliderFloat("Progress", value.get(), 0.0f, 1.0f, "%.2f", 0);
    EditColor(ui, "Fill Color", fillColor);
    EditColor(ui, "Background Color", bgColor);
    EditColor(ui, "Border Color", borderColor);
    canvas::EditText(ui, "Update Script", updateScript, 256, true);
    if (ui.Button("Run Script") && !updateScript.empty()) {
        // When the call yields no number, the bar keeps its previous value.
        if (const std::optional<float> progress = canvas::CallProgressFunction(updateScript))
            *value = *progress;
    }
}

// ---- UISeparator ----

void UISeparator::Draw(const ImVec2& scale, const ImVec2& origin, ElementCallback onScript) {
    IUIContext& ui = *g_UIContext;
    const ScreenRect rect = ScreenRectOf(*this, scale, origin);
    IdScope ids(ui, id);
    EditModeInteraction(scale, rect.pos, rect.size, onScript);
    StyleScope styles(ui);
    styles.Var(ImGuiStyleVar_Alpha, alpha);
    // The spacing takes effect when the Dummy below advances the layout, so the style scope has to
    // stay open until after it.
    styles.Var(ImGuiStyleVar_ItemSpacing, ImVec2(0.0f, padding));
    const ImVec2 p = ui.GetCursorScreenPos();
    // Replaces a thickness that would be invisible and stores it in the element, so dragging the
    // setting to 0 turns into 1 on the next draw.
    if (thickness < 0.1f) thickness = 1.0f;
    ImDrawList* draw = ui.GetWindowDrawList();
    if (vertical) {
        // A height below one pixel counts as not set and gives a line of 100; the horizontal case
        // treats the width the same way.
        const float length = rect.size.y < 1.0f ? 100.0f : rect.size.y;
        draw->AddRectFilled(p, ImVec2(p.x + thickness, p.y + length), color, 0.0f);
        // Drawing into the draw list takes up no layout space, so the Dummy reserves it: the line
        // plus padding on both sides. Padding 4 and thickness 2 reserve a width of 10.
        ui.Dummy(ImVec2(2.0f * padding + thickness, length));
    } else {
        const float length = rect.size.x < 1.0f ? 100.0f : rect.size.x;
        draw->AddRectFilled(p, ImVec2(p.x + length, p.y + thickness), color, 0.0f);
        ui.Dummy(ImVec2(length, 2.0f * padding + thickness));
    }
    styles.Pop();
    DrawSelectionOutline(rect.pos, rect.size);
}

std::unique_ptr<UIElement> UISeparator::Clone() const {
    return std::make_unique<UISeparator>(*this);
}

void UISeparator::DrawSettings(IUIContext& ui) {
    ui.Text("Separator Settings");
    canvas::EditPositionSize(ui, *this);
    EditColor(ui, "Color", color);
    ui.DragFloat("Thickness", &thickness, 0.1f, 0.0f, 10.0f);
    ui.DragFloat("Padding", &padding, 0.1f, 0.0f, 20.0f);
    ui.DragFloat("Alpha", &alpha, 0.01f, 0.0f, 1.0f);
    ui.Checkbox("Vertical", &vertical);
}
