// The one immediate-mode UI interface the editor draws through. Callers pass Dear ImGui
// 1.89 values (flags, style and colour indices, ImGuiKey codes 512 and up, mouse buttons
// 0 left, 1 right, 2 middle); the implementation translates what its ImGui numbers
// differently. Draw lists are Dear ImGui draw lists.
#pragma once

#include <imgui.h>

class IUIContext {
public:
    virtual ~IUIContext() = default;

    // Lifetime and frame.
    // Makes the ImGui context and its back ends; once, before anything is drawn.
    virtual void Create() = 0;
    // Releases the context and its back ends; safe without Create and when repeated.
    virtual void Destroy() = 0;
    // Starts the UI frame and opens the root window, which the frame's last End closes.
    virtual void BeginFrame() = 0;
    // Ends the UI frame, first closing whatever the frame left open (logged).
    virtual void EndFrame() = 0;
    // Renders the ended frame's draw lists (nothing without a window).
    virtual void DrawUI() = 0;

    // Operations named after Dear ImGui functions: that function's arguments, result
    // and effect. Text given as a format is a format: user text goes through
    // TextUnformatted or "%s".
    virtual bool Begin(const char* name, bool* open = nullptr, int flags = 0) = 0;
    virtual void End() = 0;
    virtual bool BeginChild(const char* id, const ImVec2& size = ImVec2(0, 0), bool border = false,
                            int flags = 0) = 0;
    virtual void EndChild() = 0;
    virtual void SetNextWindowPos(const ImVec2& pos, int cond = 0, const ImVec2& pivot = ImVec2(0, 0)) = 0;
    virtual void SetNextWindowSize(const ImVec2& size, int cond = 0) = 0;
    virtual void SetNextWindowSizeConstraints(const ImVec2& minSize, const ImVec2& maxSize) = 0;
    virtual void SetNextWindowBgAlpha(float alpha) = 0;
    virtual ImVec2 GetWindowPos() = 0;
    virtual ImVec2 GetWindowSize() = 0;
    virtual bool IsWindowHovered(int flags = 0) = 0;
    virtual bool IsWindowFocused(int flags = 0) = 0;
    virtual ImDrawList* GetWindowDrawList() = 0;
    virtual ImDrawList* GetBackgroundDrawList() = 0;
    virtual ImDrawList* GetForegroundDrawList() = 0;

    virtual void OpenPopup(const char* id, int flags = 0) = 0;
    virtual bool BeginPopup(const char* id, int flags = 0) = 0;
    // A modal popup without a close box (blocks the other windows while open); EndPopup follows only a true result.
    virtual bool BeginPopupModal(const char* name, int flags = 0) = 0;
    virtual void EndPopup() = 0;
    virtual void CloseCurrentPopup() = 0;

    virtual void Text(const char* fmt, ...) IM_FMTARGS(2) = 0;
    virtual void TextUnformatted(const char* text, const char* textEnd = nullptr) = 0;
    virtual void TextWrapped(const char* fmt, ...) IM_FMTARGS(2) = 0;
    virtual void SetTooltip(const char* fmt, ...) IM_FMTARGS(2) = 0;
    virtual bool Button(const char* label, const ImVec2& size = ImVec2(0, 0)) = 0;
    virtual bool InvisibleButton(const char* id, const ImVec2& size, int flags = 0) = 0;
    virtual void Image(ImTextureID texture, const ImVec2& size, const ImVec2& uv0 = ImVec2(0, 0),
                       const ImVec2& uv1 = ImVec2(1, 1), const ImVec4& tint = ImVec4(1, 1, 1, 1),
                       const ImVec4& border = ImVec4(0, 0, 0, 0)) = 0;
    // 1.89's form: the id names the button, the frame padding is the style's.
    virtual bool ImageButton(const char* id, ImTextureID texture, const ImVec2& size,
                             const ImVec2& uv0 = ImVec2(0, 0), const ImVec2& uv1 = ImVec2(1, 1),
                             const ImVec4& background = ImVec4(0, 0, 0, 0),
                             const ImVec4& tint = ImVec4(1, 1, 1, 1)) = 0;
    virtual bool Checkbox(const char* label, bool* value) = 0;
    virtual bool Selectable(const char* label, bool selected = false, int flags = 0,
                            const ImVec2& size = ImVec2(0, 0)) = 0;
    virtual bool MenuItem(const char* label, const char* shortcut = nullptr, bool selected = false,
                          bool enabled = true) = 0;
    virtual bool Combo(const char* label, int* current, const char* const items[], int count,
                       int popupMaxHeight = -1) = 0;
    virtual bool ListBox(const char* label, int* current, const char* const items[], int count,
                         int heightInItems = -1) = 0;
    virtual bool BeginCombo(const char* label, const char* preview, int flags = 0) = 0;
    virtual void EndCombo() = 0;
    virtual bool SliderFloat(const char* label, float* value, float minValue, float maxValue,
                             const char* format = "%.3f", int flags = 0) = 0;
    virtual bool SliderInt(const char* label, int* value, int minValue, int maxValue,
                           const char* format = "%d", int flags = 0) = 0;
    virtual bool DragFloat(const char* label, float* value, float speed = 1.0f, float minValue = 0.0f,
                           float maxValue = 0.0f, const char* format = "%.3f", int flags = 0) = 0;
    virtual bool DragFloat2(const char* label, float value[2], float speed = 1.0f, float minValue = 0.0f,
                            float maxValue = 0.0f, const char* format = "%.3f", int flags = 0) = 0;
    virtual bool DragFloat3(const char* label, float value[3], float speed = 1.0f, float minValue = 0.0f,
                            float maxValue = 0.0f, const char* format = "%.3f", int flags = 0) = 0;
    virtual bool InputText(const char* label, char* buffer, size_t bufferSize, int flags = 0,
                           ImGuiInputTextCallback callback = nullptr, void* userData = nullptr) = 0;
    virtual bool InputTextMultiline(const char* label, char* buffer, size_t bufferSize,
                                    const ImVec2& size = ImVec2(0, 0), int flags = 0,
                                    ImGuiInputTextCallback callback = nullptr, void* userData = nullptr) = 0;
    virtual bool InputTextWithHint(const char* label, const char* hint, char* buffer, size_t bufferSize,
                                   int flags = 0, ImGuiInputTextCallback callback = nullptr,
                                   void* userData = nullptr) = 0;
    virtual bool InputFloat(const char* label, float* value, float step = 0.0f, float stepFast = 0.0f,
                            const char* format = "%.3f", int flags = 0) = 0;
    virtual bool InputFloat2(const char* label, float value[2], const char* format = "%.3f",
                             int flags = 0) = 0;
    virtual bool InputFloat3(const char* label, float value[3], const char* format = "%.3f",
                             int flags = 0) = 0;
    virtual bool InputInt(const char* label, int* value, int step = 1, int stepFast = 100, int flags = 0) = 0;
    virtual bool ColorEdit4(const char* label, float color[4], int flags = 0) = 0;
    virtual void ProgressBar(float fraction, const ImVec2& size = ImVec2(-FLT_MIN, 0),
                             const char* overlay = nullptr) = 0;
    virtual bool CollapsingHeader(const char* label, int flags = 0) = 0;
    virtual bool TreeNode(const char* label) = 0;
    virtual void TreePop() = 0;
    virtual void Separator() = 0;
    // 1.89's labelled separator, drawn as a separator with the label in it.
    virtual void SeparatorText(const char* label) = 0;
    virtual void Spacing() = 0;
    virtual void SameLine(float offsetFromStartX = 0.0f, float spacing = -1.0f) = 0;
    virtual void NewLine() = 0;
    virtual void Dummy(const ImVec2& size) = 0;
    virtual void BeginGroup() = 0;
    virtual void EndGroup() = 0;
    virtual void Columns(int count = 1, const char* id = nullptr, bool border = true) = 0;
    virtual void NextColumn() = 0;
    virtual void SetColumnWidth(int index, float width) = 0;
    virtual float GetColumnWidth(int index = -1) = 0;
    virtual void SetItemDefaultFocus() = 0;
    virtual void SetKeyboardFocusHere(int offset = 0) = 0;
    virtual void SetScrollHereY(float ratio = 0.5f) = 0;
    virtual float GetScrollY() = 0;
    virtual float GetScrollMaxY() = 0;

    virtual ImVec2 GetCursorScreenPos() = 0;
    virtual void SetCursorScreenPos(const ImVec2& pos) = 0;
    virtual ImVec2 GetCursorPos() = 0;
    virtual void SetCursorPos(const ImVec2& pos) = 0;
    virtual void SetCursorPosX(float x) = 0;
    virtual ImVec2 GetContentRegionAvail() = 0;
    virtual void SetNextItemWidth(float width) = 0;
    virtual void PushTextWrapPos(float wrapLocalPosX = 0.0f) = 0;
    virtual void PopTextWrapPos() = 0;
    virtual ImVec2 GetItemRectMin() = 0;
    virtual ImVec2 GetItemRectMax() = 0;
    virtual ImVec2 GetItemRectSize() = 0;
    virtual ImVec2 CalcTextSize(const char* text, const char* textEnd = nullptr, bool hideAfterHashes = false,
                                float wrapWidth = -1.0f) = 0;
    virtual float GetTextLineHeight() = 0;
    virtual float GetTextLineHeightWithSpacing() = 0;

    virtual void PushID(const char* id) = 0;
    virtual void PushID(int id) = 0;
    virtual void PopID() = 0;
    virtual void PushStyleVar(int index, float value) = 0;
    virtual void PushStyleVar(int index, const ImVec2& value) = 0;
    virtual void PopStyleVar(int count = 1) = 0;
    virtual void PushStyleColor(int index, ImU32 color) = 0;
    virtual void PushStyleColor(int index, const ImVec4& color) = 0;
    virtual void PopStyleColor(int count = 1) = 0;
    virtual void PushFont(ImFont* font) = 0;
    virtual void PopFont() = 0;
    virtual ImGuiStyle& GetStyle() = 0;
    virtual ImU32 GetColorU32(int index, float alphaMul = 1.0f) = 0;
    virtual ImU32 GetColorU32(const ImVec4& color) = 0;
    virtual ImVec4 ColorConvertU32ToFloat4(ImU32 color) = 0;
    virtual ImU32 ColorConvertFloat4ToU32(const ImVec4& color) = 0;

    // The IO record, or null when no ImGui context exists.
    virtual ImGuiIO* GetIO() = 0;
    virtual double GetTime() = 0;
    // Keys by 1.89 code; codes this ImGui cannot read report false.
    virtual bool IsKeyDown(int key) = 0;
    virtual bool IsKeyPressed(int key, bool repeat = true) = 0;
    virtual bool IsKeyReleased(int key) = 0;
    virtual bool IsMouseDown(int button) = 0;
    virtual bool IsMouseClicked(int button, bool repeat = false) = 0;
    virtual bool IsMouseReleased(int button) = 0;
    virtual bool IsMouseDoubleClicked(int button) = 0;
    virtual bool IsMouseDragging(int button, float threshold = -1.0f) = 0;
    virtual bool IsMouseHoveringRect(const ImVec2& min, const ImVec2& max, bool clip = true) = 0;
    virtual ImVec2 GetMousePos() = 0;
    virtual ImVec2 GetMouseDragDelta(int button = 0, float threshold = -1.0f) = 0;
    virtual void ResetMouseDragDelta(int button = 0) = 0;
    virtual void SetMouseCursor(int cursor) = 0;
    virtual bool IsItemHovered(int flags = 0) = 0;
    virtual bool IsItemClicked(int button = 0) = 0;
    virtual bool IsItemActive() = 0;
    virtual bool IsItemDeactivated() = 0;
    virtual bool IsAnyItemActive() = 0;

    // Operations of the interface's own.
    // Hover tests without flags.
    virtual bool IsWindowHoveredSimple() = 0;
    virtual bool IsItemHoveredSimple() = 0;
    // A window without a close box; when it gives false the window is already closed,
    // so EndWindow follows only a true result.
    virtual bool BeginWindow(const char* name, int flags = 0) = 0;
    virtual void EndWindow() = 0;
    // Size and position of the window being built.
    virtual ImVec2 GetCurrentWindowSize() = 0;
    virtual ImVec2 GetCurrentWindowPos() = 0;
    // True, with the named window's screen rectangle, when that window exists.
    virtual bool GetWindowScreenRect(const char* name, ImVec2& min, ImVec2& max) = 0;
    // A global alpha for what is drawn until the matching PopAlpha.
    virtual void PushAlpha(float alpha) = 0;
    virtual void PopAlpha() = 0;
    // The global font scale, writable (a dummy when no context exists).
    virtual float& GetFontGlobalScale() = 0;
    // The display size in pixels.
    virtual ImVec2 GetScreenSize() = 0;
    // A rectangle outline on the current window's draw list.
    virtual void DrawRect(const ImVec2& min, const ImVec2& max, ImU32 color, float rounding = 0.0f,
                          float thickness = 1.0f) = 0;
    // Rebuilds the UI font at the scale; ui_Font then names the new font.
    virtual void ReloadFontWithScale(float scale) = 0;
    // Content scale and pixel size of the host window (1, 1 and the display size without one).
    virtual void gl_GetWindowScale(float& x, float& y) = 0;
    virtual void gl_GetWindowSize(int& width, int& height) = 0;
    // An image button with the given frame border in pixels.
    virtual bool ImageButtonAlpha(ImTextureID texture, const ImVec2& size, const ImVec2& uv0,
                                  const ImVec2& uv1, int frameBorder, const ImVec4& background,
                                  const ImVec4& tint) = 0;
    // A font of the UI, or null when there is none at that index.
    virtual ImFont* GetFont(int index) = 0;
};
