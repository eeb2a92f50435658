// The renderer's UI context over Dear ImGui 1.86: windowed (GLFW and OpenGL 3 back ends)
// or headless (no window, no GL; input scripted frame by frame).
#pragma once

#include <cfloat>
#include <functional>
#include <string>
#include <vector>

#include "orvRender/ui_context.h"

struct GLFWwindow;

namespace orvrender {

// The input of one headless frame; key and button states hold until the next change.
struct HeadlessInput {
    float deltaTime = 1.0f / 60.0f;  // seconds; values <= 0 count as 1/60
    ImVec2 mousePos{-FLT_MAX, -FLT_MAX};
    bool mouseDown[5] = {};     // 0 left, 1 right, 2 middle
    float wheel = 0.0f;         // vertical wheel steps, this frame only
    std::vector<int> keysDown;  // 1.89 key codes held
    std::string typed;          // UTF-8 text typed this frame only
};

// Runs one frame: BeginFrame, draw, EndFrame, DrawUI. An exception escaping draw is
// logged and the frame is recovered and still rendered; false when that happened.
bool RunUIFrame(IUIContext& context, const std::function<void()>& draw);

}  // namespace orvrender

class DefaultUIContext final : public IUIContext {
public:
    ~DefaultUIContext() override;

    // Before Create: draw into this window (GLFW, OpenGL 3.3 core) with ImGui's default
    // ini file in the working folder. Without a window Create makes a headless context
    // with no ini file, a built font atlas, GLFW's key map and vertex offsets enabled.
    void UseWindow(GLFWwindow* window);
    // Headless display size in pixels (1280 x 720 unless set).
    void SetDisplaySize(const ImVec2& size);
    // Headless: the input that the next BeginFrame applies.
    void SetFrameInput(const orvrender::HeadlessInput& input);
    // True between BeginFrame and EndFrame.
    bool InFrame() const;

    void Create() override;
    void Destroy() override;
    void BeginFrame() override;
    void EndFrame() override;
    void DrawUI() override;

    bool Begin(const char* name, bool* open, int flags) override;
    void End() override;
    bool BeginChild(const char* id, const ImVec2& size, bool border, int flags) override;
    void EndChild() override;
    void SetNextWindowPos(const ImVec2& pos, int cond, const ImVec2& pivot) override;
    void SetNextWindowSize(const ImVec2& size, int cond) override;
    void SetNextWindowSizeConstraints(const ImVec2& minSize, const ImVec2& maxSize) override;
    void SetNextWindowBgAlpha(float alpha) override;
    ImVec2 GetWindowPos() override;
    ImVec2 GetWindowSize() override;
    bool IsWindowHovered(int flags) override;
    bool IsWindowFocused(int flags) override;
    ImDrawList* GetWindowDrawList() override;
    ImDrawList* GetBackgroundDrawList() override;
    ImDrawList* GetForegroundDrawList() override;

    void OpenPopup(const char* id, int flags) override;
    bool BeginPopup(const char* id, int flags) override;
    bool BeginPopupModal(const char* name, int flags) override;
    void EndPopup() override;
    void CloseCurrentPopup() override;

    void Text(const char* fmt, ...) override;
    void TextUnformatted(const char* text, const char* textEnd) override;
    void TextWrapped(const char* fmt, ...) override;
    void SetTooltip(const char* fmt, ...) override;
    bool Button(const char* label, const ImVec2& size) override;
    bool InvisibleButton(const char* id, const ImVec2& size, int flags) override;
    void Image(ImTextureID texture, const ImVec2& size, const ImVec2& uv0, const ImVec2& uv1,
               const ImVec4& tint, const ImVec4& border) override;
    bool ImageButton(const char* id, ImTextureID texture, const ImVec2& size, const ImVec2& uv0,
                     const ImVec2& uv1, const ImVec4& background, const ImVec4& tint) override;
    bool Checkbox(const char* label, bool* value) override;
    bool Selectable(const char* label, bool selected, int flags, const ImVec2& size) override;
    bool MenuItem(const char* label, const char* shortcut, bool selected, bool enabled) override;
    bool Combo(const char* label, int* current, const char* const items[], int count,
               int popupMaxHeight) override;
    bool ListBox(const char* label, int* current, const char* const items[], int count,
                 int heightInItems) override;
    bool BeginCombo(const char* label, const char* preview, int flags) override;
    void EndCombo() override;
    bool SliderFloat(const char* label, float* value, float minValue, float maxValue, const char* format,
                     int flags) override;
    bool SliderInt(const char* label, int* value, int minValue, int maxValue, const char* format,
                   int flags) override;
    bool DragFloat(const char* label, float* value, float speed, float minValue, float maxValue,
                   const char* format, int flags) override;
    bool DragFloat2(const char* label, float value[2], float speed, float minValue, float maxValue,
                    const char* format, int flags) override;
    bool DragFloat3(const char* label, float value[3], float speed, float minValue, float maxValue,
                    const char* format, int flags) override;
    bool InputText(const char* label, char* buffer, size_t bufferSize, int flags,
                   ImGuiInputTextCallback callback, void* userData) override;
    bool InputTextMultiline(const char* label, char* buffer, size_t bufferSize, const ImVec2& size, int flags,
                            ImGuiInputTextCallback callback, void* userData) override;
    bool InputTextWithHint(const char* label, const char* hint, char* buffer, size_t bufferSize, int flags,
                           ImGuiInputTextCallback callback, void* userData) override;
    bool InputFloat(const char* label, float* value, float step, float stepFast, const char* format,
                    int flags) override;
    bool InputFloat2(const char* label, float value[2], const char* format, int flags) override;
    bool InputFloat3(const char* label, float value[3], const char* format, int flags) override;
    bool InputInt(const char* label, int* value, int step, int stepFast, int flags) override;
    bool ColorEdit4(const char* label, float color[4], int flags) override;
    void ProgressBar(float fraction, const ImVec2& size, const char* overlay) override;
    bool CollapsingHeader(const char* label, int flags) override;
    bool TreeNode(const char* label) override;
    void TreePop() override;
    void Separator() override;
    void SeparatorText(const char* label) override;
    void Spacing() override;
    void SameLine(float offsetFromStartX, float spacing) override;
    void NewLine() override;
    void Dummy(const ImVec2& size) override;
    void BeginGroup() override;
    void EndGroup() override;
    void Columns(int count, const char* id, bool border) override;
    void NextColumn() override;
    void SetColumnWidth(int index, float width) override;
    float GetColumnWidth(int index) override;
    void SetItemDefaultFocus() override;
    void SetKeyboardFocusHere(int offset) override;
    void SetScrollHereY(float ratio) override;
    float GetScrollY() override;
    float GetScrollMaxY() override;

    ImVec2 GetCursorScreenPos() override;
    void SetCursorScreenPos(const ImVec2& pos) override;
    ImVec2 GetCursorPos() override;
    void SetCursorPos(const ImVec2& pos) override;
    void SetCursorPosX(float x) override;
    ImVec2 GetContentRegionAvail() override;
    void SetNextItemWidth(float width) override;
    void PushTextWrapPos(float wrapLocalPosX) override;
    void PopTextWrapPos() override;
    ImVec2 GetItemRectMin() override;
    ImVec2 GetItemRectMax() override;
    ImVec2 GetItemRectSize() override;
    ImVec2 CalcTextSize(const char* text, const char* textEnd, bool hideAfterHashes,
                        float wrapWidth) override;
    float GetTextLineHeight() override;
    float GetTextLineHeightWithSpacing() override;

    void PushID(const char* id) override;
    void PushID(int id) override;
    void PopID() override;
    void PushStyleVar(int index, float value) override;
    void PushStyleVar(int index, const ImVec2& value) override;
    void PopStyleVar(int count) override;
    void PushStyleColor(int index, ImU32 color) override;
    void PushStyleColor(int index, const ImVec4& color) override;
    void PopStyleColor(int count) override;
    void PushFont(ImFont* font) override;
    void PopFont() override;
    ImGuiStyle& GetStyle() override;
    ImU32 GetColorU32(int index, float alphaMul) override;
    ImU32 GetColorU32(const ImVec4& color) override;
    ImVec4 ColorConvertU32ToFloat4(ImU32 color) override;
    ImU32 ColorConvertFloat4ToU32(const ImVec4& color) override;

    ImGuiIO* GetIO() override;
    double GetTime() override;
    bool IsKeyDown(int key) override;
    bool IsKeyPressed(int key, bool repeat) override;
    bool IsKeyReleased(int key) override;
    bool IsMouseDown(int button) override;
    bool IsMouseClicked(int button, bool repeat) override;
    bool IsMouseReleased(int button) override;
    bool IsMouseDoubleClicked(int button) override;
    bool IsMouseDragging(int button, float threshold) override;
    bool IsMouseHoveringRect(const ImVec2& min, const ImVec2& max, bool clip) override;
    ImVec2 GetMousePos() override;
    ImVec2 GetMouseDragDelta(int button, float threshold) override;
    void ResetMouseDragDelta(int button) override;
    void SetMouseCursor(int cursor) override;
    bool IsItemHovered(int flags) override;
    bool IsItemClicked(int button) override;
    bool IsItemActive() override;
    bool IsItemDeactivated() override;
    bool IsAnyItemActive() override;

    bool IsWindowHoveredSimple() override;
    bool IsItemHoveredSimple() override;
    bool BeginWindow(const char* name, int flags) override;
    void EndWindow() override;
    ImVec2 GetCurrentWindowSize() override;
    ImVec2 GetCurrentWindowPos() override;
    bool GetWindowScreenRect(const char* name, ImVec2& min, ImVec2& max) override;
    void PushAlpha(float alpha) override;
    void PopAlpha() override;
    float& GetFontGlobalScale() override;
    ImVec2 GetScreenSize() override;
    void DrawRect(const ImVec2& min, const ImVec2& max, ImU32 color, float rounding,
                  float thickness) override;
    void ReloadFontWithScale(float scale) override;
    void gl_GetWindowScale(float& x, float& y) override;
    void gl_GetWindowSize(int& width, int& height) override;
    bool ImageButtonAlpha(ImTextureID texture, const ImVec2& size, const ImVec2& uv0, const ImVec2& uv1,
                          int frameBorder, const ImVec4& background, const ImVec4& tint) override;
    ImFont* GetFont(int index) override;

private:
    void LoadFont(float scale);
    void ApplyPendingFontScale();
    void ApplyHeadlessInput();
    bool CanPop(int have, int base, const char* what);

    GLFWwindow* window = nullptr;
    bool created = false;
    ImVec2 displaySize{1280.0f, 720.0f};
    orvrender::HeadlessInput input;
    float pendingFontScale = 0.0f;  // > 0: a font reload waiting for the frame to end
    float fontScaleWithoutContext = 1.0f;
};
