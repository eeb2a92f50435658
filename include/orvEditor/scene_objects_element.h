// The scene-object list element (a row per scene object: visibility, a bar with the
// object's name and fraction, click to select, drag to change the fraction) and the
// cross-section element, which draws the model tool's 2D section.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "orvEditor/ui_element.h"

class SceneObjectsElement : public UIElement {
public:
    UIElementStyle ownStyle;  // laid out like the base block; what GetStyle returns

    // Rows from the window's cursor; sets "block_mouse_scroll" and "block_mouse_rotation" to
    // whether the window is hovered. No identifier scope, no edit-mode interaction.
    void Draw(const ImVec2& scale, const ImVec2& origin, ElementCallback onScript) override;
    std::unique_ptr<UIElement> Clone() const override;
    // "SceneObjectsElement".
    const std::string& GetName() const override;
    void DrawSettings(IUIContext&) override {}
    void* GetStyle() override { return &ownStyle; }
};

// A new scene-object list with the base defaults.
std::unique_ptr<UIElement> CreateSceneObjectsElement();

// The horizontal text offset row k's name has now (0 before any draw).
float SceneRowScrollOffset(int row);
// The name strip's offset after one frame: 0 when the name fits, else it grows by speed *
// deltaTime while hovered up to the overflow (text width - bar width + 16) and shrinks to 0 after.
float NextNameOffset(float offset, float textWidth, float barWidth, bool hovered, float speed,
                     float deltaTime);

class Cross2DWindow : public UIElement {
public:
    // The section points of g_Cross as a polyline scaled by "g_Cross_scale_2D", centred in
    // the element's rectangle, then the edit-mode interaction.
    void Draw(const ImVec2& scale, const ImVec2& origin, ElementCallback onScript) override;
    // The base fields only.
    std::unique_ptr<UIElement> Clone() const override;
    void DrawSettings(IUIContext&) override {}
    void* GetStyle() override { return static_cast<UIElementStyle*>(this); }

private:
    std::vector<ImVec2> screenPoints;  // kept between frames so drawing allocates nothing
};

// A new cross-section element with the base defaults.
std::unique_ptr<UIElement> CreateCross2DWindow();
