// Styled buttons (hover-grow animation, texture face, hover outline, tooltips) and the
// canvas button element, which runs its graph script when clicked.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "orvEditor/ui_element.h"

struct UIButtonStyle {
    std::string texture;            // UI texture name shown instead of the text face
    void* textureHandle = nullptr;  // its handle in the loaded UI textures
    bool useTexture = false;        // draw the texture face when a handle is set
    ImU32 bgColor = 0xff807a7a;
    ImU32 hoverColor = 0xff807a7a;
    ImU32 activeColor = 0xff807a7a;
    ImU32 textColor = 0xffffffff;
    ImVec4 borderColor{1, 1, 1, 1};  // its alpha is replaced by the animated alpha
    float alpha = 1.0f;
    float cornerRounding = 6.0f;
    ImVec2 padding{8.0f, 6.0f};
    float animSpeed = 6.0f;
    float hoverScale = 0.1f;  // target scale while hovered: 1 + hoverScale
    bool borderEnabled = true;
    float borderThickness = 1.8f;
    int borderFlags = 240;   // outline corner flags (all corners rounded)
    ImFont* font = nullptr;  // pushed while the button draws, when set
};

// An element's look as a button style (how a check box's look is stored as one).
UIButtonStyle ButtonStyleOf(const UIElementStyle& element);

namespace StyledButton {

// A button at the cursor, size * its animated scale (shared by every button of that label).
// With a latch, one press-and-hold fires onClick once. Tooltips show while hovered.
void DrawStyledButton(IUIContext& context, const std::string& label, const ImVec2& size,
                      const std::function<void()>& onClick, bool* latch, bool outline,
                      const UIButtonStyle& style, const std::function<std::string()>& tooltip,
                      std::function<std::string()> tooltip2);
// A styled button at position that, when editable, the left drag moves and the right drag
// resizes (never below 30 by 15); true when editable.
bool DrawEditableStyledButton(IUIContext& context, const std::string& label, ImVec2& position, ImVec2& size,
                              const UIButtonStyle& style, const std::function<void()>& onClick,
                              bool editable);

// The animation scale the label's buttons have now (1 before the first draw).
float AnimationScale(const std::string& label);

}  // namespace StyledButton

class UIButton : public UIElement {
public:
    std::string label;
    std::function<void()> onClick;  // the button's own action, run first on a click
    std::string script;
    UIButtonStyle style;
    std::string tooltip;

    // A click selects the button (onScript) and, outside edit mode, runs its script; a
    // middle release over it leaves edit mode.
    void Draw(const ImVec2& scale, const ImVec2& origin, ElementCallback onScript) override;
    // Copies id, geometry, label, onClick, style, script and tooltip; safeMode and name
    // keep their defaults.
    std::unique_ptr<UIElement> Clone() const override;
    void DrawSettings(IUIContext& ui) override;
    void ClampValues(const ValueReport& report) override;
};
