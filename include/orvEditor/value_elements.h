// The canvas elements that show or edit one value or one text: label, check box, combo
// box, sliders, drags, text area, progress bar and separator. Values live in shared cells
// so that clones and script bindings can see one value.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvEditor/ui_element.h"

// Frame look of the 3-float drag, and the base of the sliders' style.
struct UIFrameStyle {
    ImU32 bgColor = 0xff3c3c3c;  // frame background
    ImU32 textColor = 0xffffffff;
    ImU32 borderColor = 0xff646464;  // edited and saved, not drawn
    ImVec2 padding{4.0f, 4.0f};
    float spare[2] = {4.0f, 4.0f};  // saved with the style, not drawn
    float cornerRounding = 4.0f;
    float alpha = 1.0f;
    bool borderEnabled = true;     // edited and saved, not drawn
    float borderThickness = 1.0f;  // edited and saved, not drawn
    int borderFlags = 240;         // edited and saved, not drawn
};

struct UISliderStyle : UIFrameStyle {
    UISliderStyle() {
        bgColor = 0xff464646;
        borderColor = 0xff787878;
    }
    ImU32 grabColor = 0xffb4b4b4;
    ImU32 grabActiveColor = 0xffdcdcdc;
    ImU32 frameHoveredColor = 0xff646464;
    ImU32 frameActiveColor = 0xff787878;
    float grabRounding = 2.0f;
    float grabMinSize = 8.0f;
};

// Wrapped text in a child region; its script runs when its text is committed in the settings.
class UILabel : public UIElement {
public:
    std::string text;
    std::string script;
    ImU32 textColor = 0xffffffff;
    ImU32 bgColor = 0x00000000;
    ImU32 borderColor = 0xffc8c8c8;
    float alpha = 1.0f;
    float cornerRounding = 4.0f;
    ImVec2 padding{4.0f, 4.0f};
    std::string label = "Label";

    void Draw(const ImVec2& scale, const ImVec2& origin, ElementCallback onScript) override;
    std::unique_ptr<UIElement> Clone() const override;
    void DrawSettings(IUIContext& ui) override;
    void ClampValues(const ValueReport& report) override;

private:
    std::string childId;  // kept between frames so drawing builds no string
};

// A drawn check box whose whole rectangle toggles it; toggling runs its script, edit mode too.
class UICheckbox : public UIElement {
public:
    std::string label;
    std::shared_ptr<bool> checked = std::make_shared<bool>(false);
    std::string script;

    void Draw(const ImVec2& scale, const ImVec2& origin, ElementCallback onScript) override;
    // Shares the value cell; safeMode and name keep their defaults.
    std::unique_ptr<UIElement> Clone() const override;
    void DrawSettings(IUIContext& ui) override;
};

class UIComboBox : public UIElement {
public:
    std::vector<std::pair<std::string, std::string>> options{
        {"Option 1", ""}, {"Option 2", ""}, {"Option 3", ""}};  // label, script
    std::shared_ptr<int> selectedIndex = std::make_shared<int>(0);
    std::string label = "Combo Box";
    bool enabled = true;  // a disabled combo box draws nothing
    ImU32 frameColor = 0xff3c3c3c;
    ImU32 textColor = 0xffffffff;
    float cornerRounding = 4.0f;
    ImVec2 padding{4.0f, 4.0f};
    float alpha = 1.0f;
    std::string tooltip;

    void Draw(const ImVec2& scale, const ImVec2& origin, ElementCallback onScript) override;
    // The selection is independent of the source's.
    std::unique_ptr<UIElement> Clone() const override;
    void DrawSettings(IUIContext& ui) override;
    void ClampValues(const ValueReport& report) override;
    // The count raised to 1 and capped by MaxElementItems, options appended ("New Option") or cut to it.
    void SetOptionsCount(int count);

private:
    std::string comboLabel;  // kept between frames so drawing builds no string
};

// A slider over a value cell; a committed change calls the setter, runs the script and
// records the state key. A getter, when set, overwrites the value before each draw.
template <class T, class Self>
class UISlider : public UIElement {
public:
    std::shared_ptr<T> value = std::make_shared<T>(T{});
    T min{};
    T max{};
    std::string label;
    std::function<T()> getter;
    std::function<void(T)> setter;
    std::string script;
    std::string stateKey;
    UISliderStyle style;

    void Draw(const ImVec2& scale, const ImVec2& origin, ElementCallback onScript) override;
    // The value is independent of the source's.
    std::unique_ptr<UIElement> Clone() const override;
    void DrawSettings(IUIContext& ui) override;
    void ClampValues(const ValueReport& report) override;
};

class UISliderInt : public UISlider<int, UISliderInt> {
public:
    UISliderInt() { max = 100; }
};
class UISliderFloat : public UISlider<float, UISliderFloat> {
public:
    UISliderFloat() { max = 1.0f; }
};

// A 1-float drag: no style of its own, no state key.
class UIDragFloat : public UIElement {
public:
    std::shared_ptr<float> value = std::make_shared<float>(0.0f);
    std::string label = "DragFloat";
    std::function<float()> getter;
    std::function<void(float)> setter;
    std::string script;
    float min = 0.0f;
    float max = 0.0f;
    float speed = 1.0f;

    void Draw(const ImVec2& scale, const ImVec2& origin, ElementCallback onScript) override;
    std::unique_ptr<UIElement> Clone() const override;
    void DrawSettings(IUIContext& ui) override;
    void ClampValues(const ValueReport& report) override;
};

// A 3-float drag at "drag_float_speed"; hides the cursor while it is dragged.
class UIDragFloat3 : public UIElement {
public:
    std::shared_ptr<std::array<float, 3>> value = std::make_shared<std::array<float, 3>>();
    std::string label;
    std::function<std::array<float, 3>()> getter;
    std::function<void(const std::array<float, 3>&)> setter;
    std::string script;
    std::string stateKey;
    UIFrameStyle style;

    void Draw(const ImVec2& scale, const ImVec2& origin, ElementCallback onScript) override;
    std::unique_ptr<UIElement> Clone() const override;
    void DrawSettings(IUIContext& ui) override;
    void ClampValues(const ValueReport& report) override;
};

class UIInputTextArea : public UIElement {
public:
    std::shared_ptr<std::string> text = std::make_shared<std::string>();
    std::string label = "Text Area";
    std::string script;
    std::string stateKey;
    ImU32 frameColor = 0xff3c3c3c;
    ImU32 textColor = 0xffffffff;
    float spare = 1.0f;  // saved with the style, not drawn
    float alpha = 1.0f;
    float cornerRounding = 4.0f;
    ImVec2 padding{4.0f, 4.0f};

    void Draw(const ImVec2& scale, const ImVec2& origin, ElementCallback onScript) override;
    std::unique_ptr<UIElement> Clone() const override;
    void DrawSettings(IUIContext& ui) override;
    void ClampValues(const ValueReport& report) override;
};

class UIProgressBar : public UIElement {
public:
    std::shared_ptr<float> value = std::make_shared<float>(0.0f);  // 0 to 1
    std::string updateScript;  // a global Lua function giving the progress ("Run Script")

    void Draw(const ImVec2& scale, const ImVec2& origin, ElementCallback onScript) override;
    std::unique_ptr<UIElement> Clone() const override;
    void DrawSettings(IUIContext& ui) override;
    void ClampValues(const ValueReport& report) override;
};

class UISeparator : public UIElement {
public:
    ImU32 color = 0xffffffff;
    float thickness = 5.0f;  // below 0.1 becomes 1 when drawn
    float padding = 2.0f;
    float alpha = 1.0f;
    bool vertical = false;

    void Draw(const ImVec2& scale, const ImVec2& origin, ElementCallback onScript) override;
    std::unique_ptr<UIElement> Clone() const override;
    void DrawSettings(IUIContext& ui) override;
    void ClampValues(const ValueReport& report) override;
};

// The check box's square for a screen rectangle at a scale: side min(0.8 height, width),
// 4 scaled units from the left, centred vertically.
ScreenRect CheckboxBox(const ScreenRect& rect, const ImVec2& scale);
