// What the canvas sources share: the registered variables they read (names kept as
// strings once, so a frame builds none), label translation by reference, text rows for
// the settings editors and the one way elements start their scripts.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "orvEditor/editor_variables.h"
#include "orvEditor/ui_element.h"

class IUIContext;
class UIElement;

namespace canvas {

// A registered variable by a name given once; throws as GetRegisteredVar does.
template <class T>
class NamedVar {
public:
    explicit NamedVar(const char* varName) : name(varName) {}
    T& operator*() const { return GetRegisteredVar<T>(name); }

private:
    std::string name;
};

inline const NamedVar<bool> kEditorMode{"ui_editor_mode"};
inline const NamedVar<bool> kDarkStyle{"DarkStyle"};
inline const NamedVar<bool> kShowCanvasGrid{"ui_show_greed_canvas"};
inline const NamedVar<float> kDragFloatSpeed{"drag_float_speed"};
inline const NamedVar<bool> kBlockMouseScroll{"block_mouse_scroll"};
inline const NamedVar<bool> kBlockMouseRotation{"block_mouse_rotation"};
inline const NamedVar<float> kCrossScale2D{"g_Cross_scale_2D"};

// The translation of key, or key itself; valid until the translations change.
const std::string& Translated(const std::string& key);

// An InputText row on a copy of text cut to bufferSize - 1 bytes; with enterOnly the text is
// committed only when Enter is pressed. True when text changed.
bool EditText(IUIContext& ui, const char* label, std::string& text, std::size_t bufferSize,
              bool enterOnly = false);

// Calls the global Lua function of that name without arguments and reads its result as a
// number; none (and "[Lua] Script error: ..." on standard error) when that fails.
std::optional<float> CallProgressFunction(const std::string& functionName);

// Calls the global Lua function of that name in g_LuaState without arguments, protected;
// nothing when there is none, "[Lua] Script error: ..." on standard error when it fails.
void CallGlobalFunction(const std::string& functionName);

// A size Dear ImGui takes for an invisible button: at least 1 by 1.
ImVec2 HitSize(const ImVec2& size);

// The "Position" and "Size" rows (speed 1, no bounds, "%.3f").
void EditPositionSize(IUIContext& ui, UIElement& element);

// Starts an element's graph script when both names are set.
void RunElementScript(const std::string& script, const std::string& elementId, bool safeMode);

// Shows the cursor a 3-float drag hid once the left button is up, even when that element
// is no longer drawn; run once per frame after the elements.
void ShowCursorAfterDrag();
// Hides the cursor for a 3-float drag until the drag ends or ShowCursorAfterDrag sees it end.
void HideCursorForDrag();
void EndCursorDrag();

// The state key a value element records: stateKey, else its label.
inline const std::string& EffectiveStateKey(const std::string& stateKey, const std::string& label) {
    return stateKey.empty() ? label : stateKey;
}

}  // namespace canvas
