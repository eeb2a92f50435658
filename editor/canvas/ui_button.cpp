// Styled buttons and the canvas button element.
#include "orvEditor/ui_button.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "canvas_support.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/label_localization.h"
#include "orvResources/resources_globals.h"
#include "ui_scopes.h"

namespace {

// Label text -> current hover scale; never pruned, so a label keeps its value for the session.
std::unordered_map<std::string, float>& Scales() {
    static std::unordered_map<std::string, float> scales;
    return scales;
}

constexpr int kResizeNWSE = 6;  // ImGuiMouseCursor_ResizeNWSE

}  // namespace

UIButtonStyle ButtonStyleOf(const UIElementStyle& element) {
    UIButtonStyle style;
    style.alpha = element.alpha;
    style.bgColor = element.bgColor;
    style.cornerRounding = element.rounding;
    style.padding = ImVec2(element.padding, element.padding);
    style.borderThickness = element.borderWidth;
    style.borderColor = ColorToFloat4(element.borderColor);
    style.textColor = element.textColor;
    style.activeColor = element.fillColor;
    return style;
}

namespace StyledButton {

float AnimationScale(const std::string& label) {
    const auto it = Scales().find(label);
    return it == Scales().end() || it->second == 0.0f ? 1.0f : it->second;
}

void DrawStyledButton(IUIContext& context, const std::string& label, const ImVec2& size,
                      const std::function<void()>& onClick, bool* latch, bool outline,
                      const UIButtonStyle& style, const std::function<std::string()>& tooltip,
                      std::function<std::string()> tooltip2) {
    if (style.font) context.PushFont(style.font);
    float& scale = Scales()[label];
    if (scale == 0.0f) scale = 1.0f;
    const ImVec2 drawSize(size.x * scale, size.y * scale);
    const ImVec2 corner = context.GetCursorScreenPos();

    bool pressed = false;
    {
        canvas::StyleScope styles(context);
        if (style.useTexture && style.textureHandle) {
            styles.Var(ImGuiStyleVar_FramePadding, ImVec2(0, 0));
            pressed = context.ImageButtonAlpha(style.textureHandle, drawSize, ImVec2(0, 0), ImVec2(1, 1), 0,
                                               ImVec4(0, 0, 0, 0), ImVec4(1, 1, 1, 1));
        } else {
            styles.Var(ImGuiStyleVar_Alpha, style.alpha);
            styles.Var(ImGuiStyleVar_FrameRounding, style.cornerRounding);
            styles.Var(ImGuiStyleVar_FramePadding, style.padding);
            styles.Color(ImGuiCol_Button, style.bgColor);
            styles.Color(ImGuiCol_ButtonHovered, style.hoverColor);
            styles.Color(ImGuiCol_ButtonActive, style.activeColor);
            styles.Color(ImGuiCol_Text, style.textColor);
            pressed = context.Button(label.c_str(), drawSize);
        }
    }
    const bool hovered = context.IsItemHovered(0);
    if (hovered && tooltip) context.SetTooltip("%s", tooltip().c_str());

    if (pressed && (!latch || !*latch)) {
        if (onClick) onClick();
        if (latch) *latch = true;
    }
    if (latch && (pressed || *latch) && !context.IsItemActive()) *latch = false;

    const float target = hovered ? 1.0f + style.hoverScale : 1.0f;
    // At most the whole way in one frame: a long frame or a fast speed must not overshoot.
    scale += std::min(context.GetIO()->DeltaTime * style.animSpeed, 1.0f) * (target - scale);

    if (outline && scale > 1.01f && style.borderEnabled) {
        ImVec4 color = style.borderColor;
        color.w = std::clamp((scale - 1.0f) * 5.0f, 0.0f, 1.0f);
        const ImU32 packed = context.ColorConvertFloat4ToU32(color);
        if (packed >> 24)
            context.GetWindowDrawList()->AddRect(
                ImVec2(corner.x - 2.0f, corner.y - 1.0f),
                ImVec2(corner.x + drawSize.x + 2.0f, corner.y + drawSize.y + 1.0f), packed,
                style.cornerRounding, style.borderFlags, style.borderThickness);
    }
    if (style.font) context.PopFont();
    // Evaluated only while hovered: the text is needed then, and an idle frame builds none.
    if (tooltip2 && hovered) {
        const std::string text = tooltip2();
        if (!text.empty()) context.SetTooltip("%s", text.c_str());
    }
}

bool DrawEditableStyledButton(IUIContext& context, const std::string& label, ImVec2& position, ImVec2& size,
                              const UIButtonStyle& style, const std::function<void()>& onClick,
                              bool editable) {
    context.SetCursorScreenPos(position);
    DrawStyledButton(context, label, size, onClick, nullptr, true, style, {}, {});
    if (!editable) return false;
    if (context.IsItemActive() && context.IsMouseDragging(0)) {
        const ImVec2 delta = context.GetMouseDragDelta(0);
        position = ImVec2(position.x + delta.x, position.y + delta.y);
        context.ResetMouseDragDelta(0);
    }
    if (context.IsItemHovered(0)) {
        context.SetMouseCursor(kResizeNWSE);
        if (context.IsMouseDragging(1)) {
            const ImVec2 delta = context.GetMouseDragDelta(1);
            size = ImVec2(std::max(30.0f, size.x + delta.x), std::max(15.0f, size.y + delta.y));
            context.ResetMouseDragDelta(1);
        }
    }
    return true;
}

}  // namespace StyledButton

void UIButton::Draw(const ImVec2& scale, const ImVec2& origin, ElementCallback onScript) {
    IUIContext& ui = *g_UIContext;
    const ScreenRect rect = ScreenRectOf(*this, scale, origin);
    canvas::IdScope ids(ui, id);
    // In edit mode the hit area takes every press, so the click below never runs there.
    EditModeInteraction(scale, rect.pos, rect.size, onScript);
    const auto click = [this, &onScript] {
        if (onClick) onClick();
        if (onScript) onScript(id);
        if (script.empty() || id.empty() || *canvas::kEditorMode) return;
        canvas::RunElementScript(script, id, safeMode);
    };
    StyledButton::DrawStyledButton(ui, canvas::Translated(label), rect.size, click, nullptr, true, style, {},
                                   [this] { return tr_label(tooltip); });
    if (ui.IsItemHovered(0) && ui.IsMouseReleased(2)) *canvas::kEditorMode = false;
    DrawSelectionOutline(rect.pos, rect.size);
}

std::unique_ptr<UIElement> UIButton::Clone() const {
    auto copy = std::make_unique<UIButton>();
    copy->id = id;
    copy->position = position;
    copy->size = size;
    copy->label = label;
    copy->onClick = onClick;
    copy->style = style;
    copy->script = script;
    copy->tooltip = tooltip;
    return copy;
}

void UIButton::DrawSettings(IUIContext& ui) {
    canvas::EditText(ui, "Label", label, 128);
    ScriptPicker(ui, "Script", script);
    ui.Separator();
    ui.Text("Button Style");
    canvas::EditPositionSize(ui, *this);
    ui.Checkbox("Safe Mode (requires loaded model)", &safeMode);
    EditColor(ui, "Background Color", style.bgColor);
    EditColor(ui, "Hover Color", style.hoverColor);
    EditColor(ui, "Active Color", style.activeColor);
    EditColor(ui, "Text Color", style.textColor);
    ui.ColorEdit4("Border Color", &style.borderColor.x, 0);
    ui.DragFloat("Alpha", &style.alpha, 0.01f, 0.0f, 1.0f);
    ui.DragFloat("Corner Rounding", &style.cornerRounding, 0.1f, 0.0f, 32.0f);
    ui.DragFloat2("Padding", &style.padding.x, 0.1f, 0.0f, 64.0f, "%.3f");
    ui.Checkbox("Border Enabled", &style.borderEnabled);
    ui.DragFloat("Border Thickness", &style.borderThickness, 0.1f, 0.0f, 10.0f);
    ui.InputInt("Border Flags (ImDrawFlags)", &style.borderFlags, 1, 100);
    ui.Separator();
    ui.Text("Animation");
    ui.DragFloat("Hover Scale", &style.hoverScale, 0.01f, 0.0f, 1.0f);
    ui.DragFloat("Animation Speed", &style.animSpeed, 0.1f, 0.0f, 20.0f);
    ui.Separator();
    ui.Text("Texture");
    ui.Checkbox("Use Texture", &style.useTexture);
    canvas::EditText(ui, "Tooltip", tooltip, 256);
    if (ui.BeginCombo("Texture", style.texture.c_str(), 0)) {
        for (const auto& [textureName, handle] : SRV_TEXTURE::loadedTextures) {
            if (ui.Selectable(textureName.c_str(), textureName == style.texture)) {
                style.texture = textureName;
                style.textureHandle = handle;
            }
        }
        ui.EndCombo();
    }
    if (style.textureHandle) ui.Image(style.textureHandle, ImVec2(64, 64));
}
