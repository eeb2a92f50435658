// A UI context for tests: forwards every call to a headless DefaultUIContext and records
// the screen rectangle of each labelled widget (and each unformatted text) drawn in the
// current frame, with a combo's preview and a text field's text, so a test can find a widget by its label and
// click it.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "orvRender/default_ui_context.h"

namespace orv::test {

// One drawn widget as plain copies of its data, so an entry stays readable after the label's own
// buffer has gone or changed. Record fills the fields by position in the order label, value, min,
// max; swapping the two strings or the two corners would still compile and quietly mix them up.
struct RecordedItem {
    std::string label;
    // Stays empty for widgets recorded with a label alone, so an empty value does not show that a
    // widget has no content.
    std::string value;  // a combo's preview, a text field's text, a list box's row
    // Opposite corners in the coordinates ImGui reports for an item's rectangle, which are screen
    // coordinates like the mouse position.
    ImVec2 min, max;
    // The point a test moves the mouse to. With min (10, 20) and max (110, 40) it gives (60, 30).
    ImVec2 Centre() const { return ImVec2(0.5f * (min.x + max.x), 0.5f * (min.y + max.y)); }
};

// Each widget override that records calls inner first and Record straight after, because Record
// reads the rectangle of ImGui's last item; another item drawn in between would give the entry the
// wrong rectangle. Return values go back unchanged, so the UI code under test behaves as it would
// with inner alone. Keep that order when adding an override.
class RecordingUIContext final : public IUIContext {
public:
    // Held as a member rather than a base class, so calls that inner makes on itself do not come
    // back through these overrides. A widget that draws others inside inner therefore adds one
    // entry here, not one for each part.
    DefaultUIContext inner;

    // The items of the last frame begun, in drawing order.
    const std::vector<RecordedItem>& Items() const { return items; }
    // The nth item with exactly this label, or null.
    const RecordedItem* Find(const std::string& label, int nth = 0) const {
        // The label test comes first, so nth counts down on matching items and not on others. With
        // labels A, B, A and nth 1, the first A lowers nth to 0, B leaves it alone and the second
        // A is returned. The pointer refers into items: a later Record may move the storage and
        // BeginFrame clears it, so take what is needed from it before drawing again.
        for (const RecordedItem& item : items)
            if (item.label == label && nth-- == 0) return &item;
        // Reached when there are fewer than nth + 1 matches, and also for a negative nth, which
        // counts down away from zero.
        return nullptr;
    }
    // The first item with this label after the first one labelled after, or null.
    const RecordedItem* FindAfter(const std::string& after, const std::string& label) const {
        // Turns true once the anchor has been passed and stays true for the rest of the list.
        bool seen = false;
        for (const RecordedItem& item : items) {
            // Tested before seen is updated, so the anchor cannot match itself: with after and
            // label both "X", the second "X" is returned. For the items Position, X, Rotation, X,
            // looking for "X" after "Rotation" skips the first X and returns the last one.
            if (seen && item.label == label) return &item;
            seen = seen || item.label == after;
        }
        // Covers both a missing anchor and an anchor with no such label behind it; the caller
        // cannot tell the two apart.
        return nullptr;
    }

    void Create() override { inner.Create(); }
    // Leaves items alone. The entries own their strings and corners, so they can still be read
    // after the inner context is gone.
    void Destroy() override { inner.Destroy(); }
    void BeginFrame() override {
        // Cleared here and not in EndFrame, so a test can look up widgets after the frame has
        // ended and use their positions as input for the next one. Pointers from Find and
        // FindAfter do not survive this line.
        items.clear();
        inner.BeginFrame();
    }
    void EndFrame() override { inner.EndFrame(); }
    void DrawUI() override { inner.DrawUI(); }
    // The result must reach the caller as it is, since UI code uses it to decide whether to draw
    // the window's contents. No window name is stored with the entries, so equal labels in two
    // windows differ by drawing order alone.
    bool Begin(const char* name, bool* open, int flags) override { return inner.Begin(name, open, flags); }
    void End() override { inner.End(); }
    bool BeginChild(const char* id, const ImVec2& size, bool border, int flags) override {
        return inner.BeginChild(id, size, border, flags);
    }
    void EndChild() override { inner.EndChild(); }
    void SetNextWindowPos(const ImVec2& pos, int cond, const ImVec2& pivot) override {
        inner.SetNextWindowPos(pos, cond, pivot);
    }
    void SetNextWindowSize(const ImVec2& size, int cond) override { inner.SetNextWindowSize(size, cond); }
    void SetNextWindowSizeConstraints(const ImVec2& minSize, const ImVec2& maxSize) override {
        inner.SetNextWindowSizeConstraints(minSize, maxSize);
    }
    void SetNextWindowBgAlpha(float alpha) override { inner.SetNextWindowBgAlpha(alpha); }
    ImVec2 GetWindowPos() override { return inner.GetWindowPos(); }
    ImVec2 GetWindowSize() override { return inner.GetWindowSize(); }
    bool IsWindowHovered(int flags) override { return inner.IsWindowHovered(flags); }
    bool IsWindowFocused(int flags) override { return inner.IsWindowFocused(flags); }
    // Shapes put straight on a draw list do not pass through Record and leave no entry.
    ImDrawList* GetWindowDrawList() override { return inner.GetWindowDrawList(); }
    ImDrawList* GetBackgroundDrawList() override { return inner.GetBackgroundDrawList(); }
    ImDrawList* GetForegroundDrawList() override { return inner.GetForegroundDrawList(); }
    void OpenPopup(const char* id, int flags) override { inner.OpenPopup(id, flags); }
    bool BeginPopup(const char* id, int flags) override { return inner.BeginPopup(id, flags); }
    bool BeginPopupModal(const char* name, int flags) override { return inner.BeginPopupModal(name, flags); }
    void EndPopup() override { inner.EndPopup(); }
    void CloseCurrentPopup() override { inner.CloseCurrentPopup(); }
    // A variadic call cannot be passed on as it stands, so the text is formatted here and handed
    // over finished. Text of 1024 characters or more is cut to 1023 plus the terminator. No entry
    // is made; text a test must find has to be drawn with TextUnformatted.
    void Text(const char* fmt, ...) override {
        char text[1024];
        va_list args;
        va_start(args, fmt);
        std::vsnprintf(text, sizeof text, fmt, args);
        va_end(args);
        // Passed as an argument to "%s" and not as the format, since finished text may hold
        // percent signs: "%d%%" with 50 becomes "50%", whose last character would otherwise be
        // read as the start of a conversion.
        inner.Text("%s", text);
    }
    void TextUnformatted(const char* text, const char* textEnd) override {
        inner.TextUnformatted(text, textEnd);
        // Record takes a terminated string, so a text with an explicit end is first copied out:
        // "Speed: 10" with textEnd five characters in is recorded as "Speed". The temporary string
        // lives until the whole statement ends, which is long enough for Record to make its own
        // copy. A null textEnd means the text runs to its terminator.
        Record(textEnd ? std::string(text, textEnd).c_str() : text);
    }
    void TextWrapped(const char* fmt, ...) override {
        char text[1024];
        va_list args;
        va_start(args, fmt);
        std::vsnprintf(text, sizeof text, fmt, args);
        va_end(args);
        inner.TextWrapped("%s", text);
    }
    void SetTooltip(const char* fmt, ...) override {
        char text[1024];
        va_list args;
        va_start(args, fmt);
        std::vsnprintf(text, sizeof text, fmt, args);
        va_end(args);
        inner.SetTooltip("%s", text);
    }
    bool Button(const char* label, const ImVec2& size) override {
        const bool result = inner.Button(label, size);
        Record(label);
        return result;
    }
    // Passed on without an entry, as are Image and ImageButton, so looking up one of these ids
    // finds nothing.
    bool InvisibleButton(const char* id, const ImVec2& size, int flags) override {
        return inner.InvisibleButton(id, size, flags);
    }
    void Image(ImTextureID texture, const ImVec2& size, const ImVec2& uv0, const ImVec2& uv1,
               const ImVec4& tint, const ImVec4& border) override {
        inner.Image(texture, size, uv0, uv1, tint, border);
    }
    bool ImageButton(const char* id, ImTextureID texture, const ImVec2& size, const ImVec2& uv0,
                     const ImVec2& uv1, const ImVec4& background, const ImVec4& tint) override {
        return inner.ImageButton(id, texture, size, uv0, uv1, background, tint);
    }
    // The ticked state is not stored; a test reads it from the bool that the UI code passes in.
    bool Checkbox(const char* label, bool* value) override {
        const bool result = inner.Checkbox(label, value);
        Record(label);
        return result;
    }
    bool Selectable(const char* label, bool selected, int flags, const ImVec2& size) override {
        const bool result = inner.Selectable(label, selected, flags, size);
        Record(label);
        return result;
    }
    // A disabled entry is recorded like an enabled one, so finding it does not show that a click
    // would have an effect.
    bool MenuItem(const char* label, const char* shortcut, bool selected, bool enabled) override {
        const bool result = inner.MenuItem(label, shortcut, selected, enabled);
        Record(label);
        return result;
    }
    // The rows are drawn inside the inner call and not through this object's Selectable, so they
    // get no entries, and the current choice is not stored either. To have rows recorded, UI code
    // must use BeginCombo and draw them itself.
    bool Combo(const char* label, int* current, const char* const items[], int count,
               int popupMaxHeight) override {
        const bool result = inner.Combo(label, current, items, count, popupMaxHeight);
        Record(label);
        return result;
    }
    bool ListBox(const char* label, int* current, const char* const items[], int count,
                 int heightInItems) override {
        const bool result = inner.ListBox(label, current, items, count, heightInItems);
        // Read after the inner call, so a row picked in this frame is already counted. The value
        // is the index as text, not the row's caption: choosing the third row records "2".
        Record(label, std::to_string(*current).c_str());
        return result;
    }
    bool BeginCombo(const char* label, const char* preview, int flags) override {
        const bool result = inner.BeginCombo(label, preview, flags);
        // Holds the preview as the caller passed it, before any row of this frame was handled, so
        // a new choice shows up in a later frame's entry. Rows drawn through Selectable while the
        // combo is open are recorded behind this entry, where FindAfter can reach them by the
        // combo's label.
        Record(label, preview);
        return result;
    }
    void EndCombo() override { inner.EndCombo(); }
    bool SliderFloat(const char* label, float* value, float minValue, float maxValue, const char* format,
                     int flags) override {
        const bool result = inner.SliderFloat(label, value, minValue, maxValue, format, flags);
        Record(label);
        return result;
    }
    bool SliderInt(const char* label, int* value, int minValue, int maxValue, const char* format,
                   int flags) override {
        const bool result = inner.SliderInt(label, value, minValue, maxValue, format, flags);
        Record(label);
        return result;
    }
    bool DragFloat(const char* label, float* value, float speed, float minValue, float maxValue,
                   const char* format, int flags) override {
        const bool result = inner.DragFloat(label, value, speed, minValue, maxValue, format, flags);
        Record(label);
        return result;
    }
    bool DragFloat2(const char* label, float value[2], float speed, float minValue, float maxValue,
                    const char* format, int flags) override {
        const bool result = inner.DragFloat2(label, value, speed, minValue, maxValue, format, flags);
        Record(label);
        return result;
    }
    // All three components share one entry under one label, so a single component cannot be looked
    // up.
    bool DragFloat3(const char* label, float value[3], float speed, float minValue, float maxValue,
                    const char* format, int flags) override {
        const bool result = inner.DragFloat3(label, value, speed, minValue, maxValue, format, flags);
        Record(label);
        return result;
    }
    bool InputText(const char* label, char* buffer, size_t bufferSize, int flags,
                   ImGuiInputTextCallback callback, void* userData) override {
        const bool result = inner.InputText(label, buffer, bufferSize, flags, callback, userData);
        // The buffer is read after the inner call, so the value includes what that call changed in
        // it during this frame.
        Record(label, buffer);
        return result;
    }
    bool InputTextMultiline(const char* label, char* buffer, size_t bufferSize, const ImVec2& size, int flags,
                            ImGuiInputTextCallback callback, void* userData) override {
        const bool result =
            inner.InputTextMultiline(label, buffer, bufferSize, size, flags, callback, userData);
        // Recorded without its text, as is the field with a hint; a test checks the caller's
        // buffer instead.
        Record(label);
        return result;
    }
    bool InputTextWithHint(const char* label, const char* hint, char* buffer, size_t bufferSize, int flags,
                           ImGuiInputTextCallback callback, void* userData) override {
        const bool result =
            inner.InputTextWithHint(label, hint, buffer, bufferSize, flags, callback, userData);
        Record(label);
        return result;
    }
    bool InputFloat(const char* label, float* value, float step, float stepFast, const char* format,
                    int flags) override {
        const bool result = inner.InputFloat(label, value, step, stepFast, format, flags);
        Record(label);
        return result;
    }
    bool InputFloat2(const char* label, float value[2], const char* format, int flags) override {
        const bool result = inner.InputFloat2(label, value, format, flags);
        Record(label);
        return result;
    }
    bool InputFloat3(const char* label, float value[3], const char* format, int flags) override {
        const bool result = inner.InputFloat3(label, value, format, flags);
        Record(label);
        return result;
    }
    bool InputInt(const char* label, int* value, int step, int stepFast, int flags) override {
        const bool result = inner.InputInt(label, value, step, stepFast, flags);
        Record(label);
        return result;
    }
    bool ColorEdit4(const char* label, float color[4], int flags) override {
        const bool result = inner.ColorEdit4(label, color, flags);
        Record(label);
        return result;
    }
    void ProgressBar(float fraction, const ImVec2& size, const char* overlay) override {
        inner.ProgressBar(fraction, size, overlay);
    }
    // When UI code skips the section on a false result, the widgets inside are never called and
    // have no entries. A test then has to click the header and run further frames before it looks
    // for them.
    bool CollapsingHeader(const char* label, int flags) override {
        const bool result = inner.CollapsingHeader(label, flags);
        Record(label);
        return result;
    }
    bool TreeNode(const char* label) override {
        const bool result = inner.TreeNode(label);
        Record(label);
        return result;
    }
    void TreePop() override { inner.TreePop(); }
    void Separator() override { inner.Separator(); }
    // Makes no entry, so a heading drawn this way cannot serve as the anchor for FindAfter; a
    // CollapsingHeader or TreeNode label can.
    void SeparatorText(const char* label) override { inner.SeparatorText(label); }
    void Spacing() override { inner.Spacing(); }
    void SameLine(float offsetFromStartX, float spacing) override {
        inner.SameLine(offsetFromStartX, spacing);
    }
    void NewLine() override { inner.NewLine(); }
    void Dummy(const ImVec2& size) override { inner.Dummy(size); }
    void BeginGroup() override { inner.BeginGroup(); }
    void EndGroup() override { inner.EndGroup(); }
    void Columns(int count, const char* id, bool border) override { inner.Columns(count, id, border); }
    void NextColumn() override { inner.NextColumn(); }
    void SetColumnWidth(int index, float width) override { inner.SetColumnWidth(index, width); }
    float GetColumnWidth(int index) override { return inner.GetColumnWidth(index); }
    void SetItemDefaultFocus() override { inner.SetItemDefaultFocus(); }
    void SetKeyboardFocusHere(int offset) override { inner.SetKeyboardFocusHere(offset); }
    // Scrolling does not move rectangles already recorded. Draw again and look the widget up anew
    // before clicking it.
    void SetScrollHereY(float ratio) override { inner.SetScrollHereY(ratio); }
    float GetScrollY() override { return inner.GetScrollY(); }
    float GetScrollMaxY() override { return inner.GetScrollMaxY(); }
    ImVec2 GetCursorScreenPos() override { return inner.GetCursorScreenPos(); }
    void SetCursorScreenPos(const ImVec2& pos) override { inner.SetCursorScreenPos(pos); }
    ImVec2 GetCursorPos() override { return inner.GetCursorPos(); }
    void SetCursorPos(const ImVec2& pos) override { inner.SetCursorPos(pos); }
    void SetCursorPosX(float x) override { inner.SetCursorPosX(x); }
    ImVec2 GetContentRegionAvail() override { return inner.GetContentRegionAvail(); }
    void SetNextItemWidth(float width) override { inner.SetNextItemWidth(width); }
    void PushTextWrapPos(float wrapLocalPosX) override { inner.PushTextWrapPos(wrapLocalPosX); }
    void PopTextWrapPos() override { inner.PopTextWrapPos(); }
    // Record adds no ImGui item of its own, so UI code that asks about the last item after a
    // widget call gets the same answer as without recording.
    ImVec2 GetItemRectMin() override { return inner.GetItemRectMin(); }
    ImVec2 GetItemRectMax() override { return inner.GetItemRectMax(); }
    ImVec2 GetItemRectSize() override { return inner.GetItemRectSize(); }
    ImVec2 CalcTextSize(const char* text, const char* textEnd, bool hideAfterHashes,
                        float wrapWidth) override {
        return inner.CalcTextSize(text, textEnd, hideAfterHashes, wrapWidth);
    }
    float GetTextLineHeight() override { return inner.GetTextLineHeight(); }
    float GetTextLineHeightWithSpacing() override { return inner.GetTextLineHeightWithSpacing(); }
    // The ID stack is not part of an entry. Widgets that repeat a label under different IDs, such
    // as the rows of a list, are told apart by nth or by an anchor label.
    void PushID(const char* id) override { inner.PushID(id); }
    void PushID(int id) override { inner.PushID(id); }
    void PopID() override { inner.PopID(); }
    void PushStyleVar(int index, float value) override { inner.PushStyleVar(index, value); }
    void PushStyleVar(int index, const ImVec2& value) override { inner.PushStyleVar(index, value); }
    void PopStyleVar(int count) override { inner.PopStyleVar(count); }
    void PushStyleColor(int index, ImU32 color) override { inner.PushStyleColor(index, color); }
    void PushStyleColor(int index, const ImVec4& color) override { inner.PushStyleColor(index, color); }
    void PopStyleColor(int count) override { inner.PopStyleColor(count); }
    void PushFont(ImFont* font) override { inner.PushFont(font); }
    void PopFont() override { inner.PopFont(); }
    // Returned by reference, so what the caller writes goes to the style object inner handed out
    // and not to a copy. The font scale below works the same way.
    ImGuiStyle& GetStyle() override { return inner.GetStyle(); }
    ImU32 GetColorU32(int index, float alphaMul) override { return inner.GetColorU32(index, alphaMul); }
    ImU32 GetColorU32(const ImVec4& color) override { return inner.GetColorU32(color); }
    ImVec4 ColorConvertU32ToFloat4(ImU32 color) override { return inner.ColorConvertU32ToFloat4(color); }
    ImU32 ColorConvertFloat4ToU32(const ImVec4& color) override {
        return inner.ColorConvertFloat4ToU32(color);
    }
    ImGuiIO* GetIO() override { return inner.GetIO(); }
    double GetTime() override { return inner.GetTime(); }
    bool IsKeyDown(int key) override { return inner.IsKeyDown(key); }
    bool IsKeyPressed(int key, bool repeat) override { return inner.IsKeyPressed(key, repeat); }
    bool IsKeyReleased(int key) override { return inner.IsKeyReleased(key); }
    bool IsMouseDown(int button) override { return inner.IsMouseDown(button); }
    bool IsMouseClicked(int button, bool repeat) override { return inner.IsMouseClicked(button, repeat); }
    bool IsMouseReleased(int button) override { return inner.IsMouseReleased(button); }
    bool IsMouseDoubleClicked(int button) override { return inner.IsMouseDoubleClicked(button); }
    bool IsMouseDragging(int button, float threshold) override {
        return inner.IsMouseDragging(button, threshold);
    }
    bool IsMouseHoveringRect(const ImVec2& min, const ImVec2& max, bool clip) override {
        return inner.IsMouseHoveringRect(min, max, clip);
    }
    ImVec2 GetMousePos() override { return inner.GetMousePos(); }
    ImVec2 GetMouseDragDelta(int button, float threshold) override {
        return inner.GetMouseDragDelta(button, threshold);
    }
    void ResetMouseDragDelta(int button) override { inner.ResetMouseDragDelta(button); }
    void SetMouseCursor(int cursor) override { inner.SetMouseCursor(cursor); }
    bool IsItemHovered(int flags) override { return inner.IsItemHovered(flags); }
    bool IsItemClicked(int button) override { return inner.IsItemClicked(button); }
    bool IsItemActive() override { return inner.IsItemActive(); }
    bool IsItemDeactivated() override { return inner.IsItemDeactivated(); }
    bool IsAnyItemActive() override { return inner.IsAnyItemActive(); }
    bool IsWindowHoveredSimple() override { return inner.IsWindowHoveredSimple(); }
    bool IsItemHoveredSimple() override { return inner.IsItemHoveredSimple(); }
    bool BeginWindow(const char* name, int flags) override { return inner.BeginWindow(name, flags); }
    void EndWindow() override { inner.EndWindow(); }
    ImVec2 GetCurrentWindowSize() override { return inner.GetCurrentWindowSize(); }
    ImVec2 GetCurrentWindowPos() override { return inner.GetCurrentWindowPos(); }
    bool GetWindowScreenRect(const char* name, ImVec2& min, ImVec2& max) override {
        return inner.GetWindowScreenRect(name, min, max);
    }
    void PushAlpha(float alpha) override { inner.PushAlpha(alpha); }
    void PopAlpha() override { inner.PopAlpha(); }
    float& GetFontGlobalScale() override { return inner.GetFontGlobalScale(); }
    ImVec2 GetScreenSize() override { return inner.GetScreenSize(); }
    void DrawRect(const ImVec2& min, const ImVec2& max, ImU32 color, float rounding,
                  float thickness) override {
        inner.DrawRect(min, max, color, rounding, thickness);
    }
    void ReloadFontWithScale(float scale) override { inner.ReloadFontWithScale(scale); }
    void gl_GetWindowScale(float& x, float& y) override { inner.gl_GetWindowScale(x, y); }
    void gl_GetWindowSize(int& width, int& height) override { inner.gl_GetWindowSize(width, height); }
    // The signature has neither label nor id, so there is nothing to record the button under.
    bool ImageButtonAlpha(ImTextureID texture, const ImVec2& size, const ImVec2& uv0, const ImVec2& uv1,
                          int frameBorder, const ImVec4& background, const ImVec4& tint) override {
        return inner.ImageButtonAlpha(texture, size, uv0, uv1, frameBorder, background, tint);
    }
    ImFont* GetFont(int index) override { return inner.GetFont(index); }

private:
    // Runs whether or not the widget is visible or was clicked, so an entry shows that the call
    // was made, not that the widget can be reached with the mouse. A null label becomes an empty
    // string; value has no such fallback and must point to a string.
    void Record(const char* label, const char* value = "") {
        items.push_back({label ? label : "", value, inner.GetItemRectMin(), inner.GetItemRectMax()});
    }

    // Grows in call order, which both lookups rely on: nth counts along it and FindAfter takes a
    // later position to mean drawn later.
    std::vector<RecordedItem> items;
};

}  // namespace orv::test
