// The one place that decides what a canvas value may be: every float Dear ImGui draws is
// finite and within bounds it draws safely, slider bounds lie within its half ranges with
// min <= max, corner flags are ones it accepts, and list counts are capped by settings.
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>

#include "orvCore/settings_values.h"
#include "orvEditor/canvas_limits.h"
#include "orvEditor/canvas_ui.h"
#include "orvEditor/ui_button.h"
#include "orvEditor/ui_image.h"
#include "orvEditor/value_elements.h"

namespace {

struct Range {
    float min;
    float max;
};

constexpr Range kCoordinate{-1e5f, 1e5f};
constexpr Range kExtent{0.0f, 1e5f};
constexpr Range kStyleLength{0.0f, 256.0f};  // rounding, padding, border widths, grab sizes
constexpr Range kAlpha{0.0f, 1.0f};
constexpr Range kSpeed{0.0f, 1e6f};
constexpr Range kSeconds{0.0f, 1e6f};
constexpr Range kHoverScale{0.0f, 4.0f};
constexpr Range kAnimSpeed{0.0f, 100.0f};
constexpr Range kGridScale{0.2f, 5.0f};
// Dear ImGui asserts on slider bounds outside half its float and int ranges.
constexpr Range kValue{-FLT_MAX / 2.0f, FLT_MAX / 2.0f};
constexpr int kIntMin = INT_MIN / 2;
constexpr int kIntMax = INT_MAX / 2;
// The corner bits of ImDrawFlags; the low bits make Dear ImGui's AddRect assert.
constexpr int kCornerFlags = ImDrawFlags_RoundCornersMask_;

template <class E>
const E& Defaults() {
    static const E defaults;
    return defaults;
}

// Clamps one field at a time and reports each field it changed.
class Limiter {
public:
    explicit Limiter(const ValueReport& onChange) : report(onChange) {}

    // A part that is not a number takes the fallback, the field's default.
    void Float(const char* field, float& value, float fallback, Range range) {
        Floats(field, &value, &fallback, 1, range);
    }
    void Vec2(const char* field, ImVec2& value, const ImVec2& fallback, Range range) {
        Floats(field, &value.x, &fallback.x, 2, range);
    }
    void Color(const char* field, ImVec4& value, const ImVec4& fallback) {
        Floats(field, &value.x, &fallback.x, 4, kAlpha);
    }
    void Int(const char* field, int& value, int low, int high) {
        Set(field, value, std::clamp(value, low, high));
    }
    void CornerFlags(const char* field, int& flags) { Set(field, flags, flags & kCornerFlags); }
    // Slider bounds and value within the half ranges, then max raised to min.
    void Bounds(int& min, int& max, int& value) {
        Int("min", min, kIntMin, kIntMax);
        Int("max", max, kIntMin, kIntMax);
        Int("value", value, kIntMin, kIntMax);
        Set("max", max, std::max(min, max));
    }
    void Bounds(float& min, float& max, float& value) {
        Float("min", min, 0.0f, kValue);
        Float("max", max, 0.0f, kValue);
        Float("value", value, 0.0f, kValue);
        Set("max", max, std::max(min, max));
    }

private:
    void Floats(const char* field, float* parts, const float* fallbacks, int count, Range range) {
        bool changed = false;
        for (int i = 0; i < count; ++i) {
            const float sane =
                std::isfinite(parts[i]) ? std::clamp(parts[i], range.min, range.max) : fallbacks[i];
            changed |= !(parts[i] == sane);  // a NaN is never equal
            parts[i] = sane;
        }
        if (changed && report) report(field);
    }
    template <class T>
    void Set(const char* field, T& value, T sane) {
        if (value == sane) return;
        value = sane;
        if (report) report(field);
    }

    const ValueReport& report;
};

void ClampFrameStyle(Limiter& limit, UIFrameStyle& style, const UIFrameStyle& defaults) {
    limit.Vec2("style.padding", style.padding, defaults.padding, kStyleLength);
    limit.Float("style.cornerRounding", style.cornerRounding, defaults.cornerRounding, kStyleLength);
    limit.Float("style.alpha", style.alpha, defaults.alpha, kAlpha);
    limit.Float("style.borderThickness", style.borderThickness, defaults.borderThickness, kStyleLength);
    limit.CornerFlags("style.borderFlags", style.borderFlags);
}

// The alpha, rounding and padding that the label, the combo box and the text area hold
// beside the base style block.
template <class E>
void ClampOwnLook(const ValueReport& report, E& element) {
    Limiter limit(report);
    const E& d = Defaults<E>();
    limit.Float("style.alpha", element.alpha, d.alpha, kAlpha);
    limit.Float("style.cornerRounding", element.cornerRounding, d.cornerRounding, kStyleLength);
    limit.Vec2("style.padding", element.padding, d.padding, kStyleLength);
}

std::size_t CountSetting(const char* key, std::size_t fallback) {
    const std::optional<std::uint64_t> value =
        orv::PositiveSetting(key, std::numeric_limits<std::uint32_t>::max());
    return value ? static_cast<std::size_t>(*value) : fallback;
}

}  // namespace

void UIElement::ClampValues(const ValueReport& report) {
    Limiter limit(report);
    const UIElementStyle& style = Defaults<UIElementStyle>();
    limit.Vec2("position", position, ImVec2(0, 0), kCoordinate);
    limit.Vec2("size", size, ImVec2(0, 0), kExtent);
    limit.Float("elementStyle.borderWidth", borderWidth, style.borderWidth, kStyleLength);
    limit.Float("elementStyle.rounding", rounding, style.rounding, kStyleLength);
    limit.Float("elementStyle.padding", padding, style.padding, kStyleLength);
    limit.Float("elementStyle.alpha", alpha, style.alpha, kAlpha);
}

void UILabel::ClampValues(const ValueReport& report) {
    UIElement::ClampValues(report);
    ClampOwnLook(report, *this);
}

void UIComboBox::ClampValues(const ValueReport& report) {
    UIElement::ClampValues(report);
    ClampOwnLook(report, *this);
}

template <class T, class Self>
void UISlider<T, Self>::ClampValues(const ValueReport& report) {
    UIElement::ClampValues(report);
    Limiter limit(report);
    const UISliderStyle& d = Defaults<Self>().style;
    limit.Bounds(min, max, *value);
    ClampFrameStyle(limit, style, d);
    limit.Float("style.grabRounding", style.grabRounding, d.grabRounding, kStyleLength);
    limit.Float("style.grabMinSize", style.grabMinSize, d.grabMinSize, kStyleLength);
}

template void UISlider<int, UISliderInt>::ClampValues(const ValueReport&);
template void UISlider<float, UISliderFloat>::ClampValues(const ValueReport&);

void UIDragFloat::ClampValues(const ValueReport& report) {
    UIElement::ClampValues(report);
    Limiter limit(report);
    limit.Float("min", min, 0.0f, kValue);
    limit.Float("max", max, 0.0f, kValue);
    limit.Float("value", *value, 0.0f, kValue);
    limit.Float("speed", speed, Defaults<UIDragFloat>().speed, kSpeed);
}

void UIDragFloat3::ClampValues(const ValueReport& report) {
    UIElement::ClampValues(report);
    Limiter limit(report);
    for (float& part : *value) limit.Float("value", part, 0.0f, kValue);
    ClampFrameStyle(limit, style, Defaults<UIDragFloat3>().style);
}

void UIInputTextArea::ClampValues(const ValueReport& report) {
    UIElement::ClampValues(report);
    ClampOwnLook(report, *this);
}

void UIProgressBar::ClampValues(const ValueReport& report) {
    UIElement::ClampValues(report);
    Limiter(report).Float("value", *value, 0.0f, kAlpha);
}

void UISeparator::ClampValues(const ValueReport& report) {
    UIElement::ClampValues(report);
    Limiter limit(report);
    const UISeparator& d = Defaults<UISeparator>();
    limit.Float("style.thickness", thickness, d.thickness, kStyleLength);
    limit.Float("style.padding", padding, d.padding, kStyleLength);
    limit.Float("style.alpha", alpha, d.alpha, kAlpha);
}

void UIImage::ClampValues(const ValueReport& report) {
    UIElement::ClampValues(report);
    Limiter limit(report);
    const UIImage& d = Defaults<UIImage>();
    const int last = static_cast<int>(std::min<std::size_t>(imagePaths.size(), INT_MAX)) - 1;
    limit.Float("alpha", alpha, d.alpha, kAlpha);
    limit.Float("switchInterval", switchInterval, d.switchInterval, kSeconds);
    limit.Float("fadeDuration", fadeDuration, d.fadeDuration, kSeconds);
    if (currentIndex < -1 || currentIndex > last) limit.Int("currentIndex", currentIndex, 0, 0);
    if (previousIndex < -1 || previousIndex > last) previousIndex = -1;
}

void UIButton::ClampValues(const ValueReport& report) {
    UIElement::ClampValues(report);
    Limiter limit(report);
    const UIButtonStyle& d = Defaults<UIButton>().style;
    limit.Color("style.borderColor", style.borderColor, d.borderColor);
    limit.Float("style.alpha", style.alpha, d.alpha, kAlpha);
    limit.Float("style.cornerRounding", style.cornerRounding, d.cornerRounding, kStyleLength);
    limit.Vec2("style.padding", style.padding, d.padding, kStyleLength);
    limit.Float("style.animSpeed", style.animSpeed, d.animSpeed, kAnimSpeed);
    limit.Float("style.hoverScale", style.hoverScale, d.hoverScale, kHoverScale);
    limit.Float("style.borderThickness", style.borderThickness, d.borderThickness, kStyleLength);
    limit.CornerFlags("style.borderFlags", style.borderFlags);
}

void ClampPanelValues(UIPanel& panel, const ValueReport& report) {
    Limiter limit(report);
    const UIPanel& d = Defaults<UIPanel>();
    limit.Vec2("position", panel.position, d.position, kCoordinate);
    limit.Vec2("size", panel.size, d.size, kExtent);
    limit.Vec2("minSize", panel.minSize, d.minSize, kExtent);
    limit.Vec2("maxSize", panel.maxSize, d.maxSize, kExtent);
    limit.Float("style.rounding", panel.rounding, d.rounding, kStyleLength);
    limit.Float("style.padding", panel.padding, d.padding, kStyleLength);
    limit.Float("style.alpha", panel.alpha, d.alpha, kAlpha);
    limit.Float("gridScale", panel.gridScale, d.gridScale, kGridScale);
}

std::size_t MaxPanelsPerFile() {
    return CountSetting("canvas_max_panels", 256);
}

std::size_t MaxElementsPerFile() {
    return CountSetting("canvas_max_elements", 4096);
}

std::size_t MaxElementItems() {
    return CountSetting("element_max_items", 1000);
}
