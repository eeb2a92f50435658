// The panel file writer: the canvas as Lua source in the file's fixed layout (four spaces
// a level, keys in a fixed order), every text a Lua string literal, and the UI texture
// list the button styles name. Both files are written whole or not at all.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string_view>

#include "orvCore/file_io.h"
#include "orvCore/number_text.h"
#include "orvCore/virtual_file_system.h"
#include "orvEditor/canvas_ui.h"
#include "orvEditor/lua_text.h"
#include "orvEditor/panel_file.h"
#include "orvEditor/scene_objects_element.h"
#include "orvEditor/ui_button.h"
#include "orvEditor/ui_image.h"
#include "orvEditor/value_elements.h"
#include "orvLua/state.h"
#include "orvLua/table.h"

namespace {

// Indents of the panel body, the panel style, the element body and element styles.
constexpr int kPanel = 8;
// The braces around each element in the list also sit at 12 spaces; Panel writes them as literal
// text.
constexpr int kPanelStyle = 12;
constexpr int kElement = 16;
constexpr int kStyle = 20;

// The archive key of the texture list whose disk copy is kUITextureListPath.
constexpr const char* kTextureListKey = "configs/ui_textures.lua";

// Six significant digits; a value that is not finite is written as 0, so "nan" and "inf"
// never reach a file (they would read back as undefined globals). Negative zero is written
// as 0: Lua reads "-0" as the integer 0, so the next save would differ.
std::string Number(float value) {
    // The comparison with 0.0f also catches negative zero, since -0.0f == 0.0f in floating point;
    // both signs fall through to the plain "0".
    return std::isfinite(value) && value != 0.0f ? orv::FormatGeneral(value) : "0";
}

std::string Bool(bool value) {
    return value ? "true" : "false";
}

std::string Vector(const ImVec2& v) {
    return "{ " + Number(v.x) + ", " + Number(v.y) + " }";
}

// Always four entries, in the order in which the reader's Vec4 and Color take them. An alpha of 0
// must be written out, because a missing fourth number would be read as 1.
std::string Floats(const ImVec4& c) {
    return "{ " + Number(c.x) + ", " + Number(c.y) + ", " + Number(c.z) + ", " + Number(c.w) + " }";
}

std::string Color(ImU32 color) {
    return Floats(ColorToFloat4(color));
}

// The two overloads let SliderBody write int and float sliders with the same lines: 0.5f becomes
// "0.5" and the int 10 becomes "10", quotes included. The reader takes both forms back through
// GetNumeric.
std::string QuotedNumber(float value) {
    return '"' + Number(value) + '"';
}

// Stays in integers, as Number would cut a large value to six significant digits: 1234567 would
// come back as 1234570.
std::string QuotedNumber(int value) {
    return '"' + std::to_string(value) + '"';
}

// A long bracket reads back as exactly text unless text holds "]]", ends in ']' (which
// would join the closing bracket), holds a carriage return (line ends are normalised) or
// starts with a line end (Lua skips it).
bool LongBracketReadsBack(std::string_view text) {
    // For example, a[1] in long brackets would be [[a[1]]], which Lua closes at the first "]]": it
    // reads a[1 and then meets a stray bracket, a syntax error that fails the whole file.
    return text.find("]]") == std::string_view::npos && !text.ends_with(']') &&
           text.find('\r') == std::string_view::npos && !text.starts_with('\n');
}

// The text area's text: the long bracket form for a text with a quote or a backslash when
// that form reads back exactly, else a quoted literal.
std::string TextAreaLiteral(const std::string& text) {
    // A text with neither character is quoted, even when it has several lines. So say "hi" becomes
    // [[say "hi"]], while the same text with a ] at its end falls back to LuaQuote.
    const bool special = text.find_first_of("\"\\") != std::string::npos;
    if (special && LongBracketReadsBack(text)) return "[[" + text + "]]";
    return LuaQuote(text);
}

// Builds the source by appending only, so the order of the calls is the layout of the file. Panel
// calls Element for each element, and Element writes the common keys before handing over to the
// method of the concrete class. Every value passed to Key must already be Lua source: strings go
// through LuaQuote or TextAreaLiteral first, because nothing is escaped later.
class Writer {
public:
    // Public because PanelFileText adds the outer table and the braces of each panel itself, then
    // moves the result out.
    std::string text;

    // indent, key, " = ", value, then ",\n" or, for the last key of a table, "\n".
    void Key(int indent, std::string_view key, std::string_view value, bool comma = true) {
        // The key is written bare, so it must be a valid Lua name. Lua allows a comma after the
        // last key of a table, but a missing one between two keys is a syntax error that stops the
        // whole file from loading.
        text.append(indent, ' ');
        text += key;
        text += " = ";
        text += value;
        text += comma ? ",\n" : "\n";
    }
    // Needs a Close with the same indent once the keys of the table are written; nothing here
    // tracks the nesting.
    void Open(int indent, std::string_view key) {
        text.append(indent, ' ');
        text += key;
        text += " = {\n";
    }
    // Pass true for comma when another key or entry follows in the enclosing table.
    void Close(int indent, bool comma) {
        text.append(indent, ' ');
        text += comma ? "},\n" : "}\n";
    }

    void Panel(const UIPanel& panel);
    // Writes the keys only; the caller puts the braces around them.
    void Element(const UIElement& element);

private:
    void ButtonStyle(const UIButtonStyle& style);
    void Button(const UIButton& button);
    void Checkbox(const UICheckbox& box);
    void Label(const UILabel& label);
    void DragFloat3(const UIDragFloat3& drag);
    void Separator(const UISeparator& separator);
    template <class Slider>
    void SliderBody(const Slider& slider, const char* type);
    void DragFloat(const UIDragFloat& drag);
    void ComboBox(const UIComboBox& combo);
    void Image(const UIImage& image);
    void TextArea(const UIInputTextArea& area);
    void ProgressBar(const UIProgressBar& bar);
    // For the elements that the reader makes through a factory function, which takes nothing from
    // the file.
    void SafeModeOnly(const UIElement& element, const char* type);
    void ElementStyle(const UIElementStyle& style);
    template <class E>
    void TextStyle(const E& element, const ImU32 E::*background);
};

// The keys must match those in CanvasReader::Panel. A key renamed on one side alone raises no
// error: the reader keeps the default for a key it does not find, so the setting is silently lost.
void Writer::Panel(const UIPanel& panel) {
    Key(kPanel, "id", LuaQuote(panel.id));
    Key(kPanel, "name", LuaQuote(panel.name));
    Key(kPanel, "position", Vector(panel.position));
    Key(kPanel, "size", Vector(panel.size));
    Key(kPanel, "minSize", Vector(panel.minSize));
    Key(kPanel, "maxSize", Vector(panel.maxSize));
    Key(kPanel, "isStatic", Bool(panel.isStatic));
    Key(kPanel, "hasInitialPosition", Bool(panel.hasInitialPosition));
    Key(kPanel, "gridScale", Number(panel.gridScale));
    // Saves designVisible, not visible. The reader sets both from this key, so a panel whose
    // visible differs at the moment of saving still loads in its designed state, and the
    // difference does not count as an unsaved change.
    Key(kPanel, "visible", Bool(panel.designVisible));
    Open(kPanel, "style");
    Key(kPanelStyle, "bgColor", Color(panel.bgColor));
    Key(kPanelStyle, "alpha", Number(panel.alpha));
    Key(kPanelStyle, "rounding", Number(panel.rounding));
    Key(kPanelStyle, "padding", Number(panel.padding), false);
    Close(kPanel, true);
    Key(kPanel, "borderless", Bool(panel.borderless));
    Key(kPanel, "noTitleBar", Bool(panel.noTitleBar));
    Key(kPanel, "noResize", Bool(panel.noResize));
    Key(kPanel, "noMove", Bool(panel.noMove));
    Key(kPanel, "noScrollbar", Bool(panel.noScrollbar));
    Key(kPanel, "noCollapse", Bool(panel.noCollapse));
    Key(kPanel, "noBackground", Bool(panel.noBackground));
    // The reader looks for exactly this spelling, so both sides have to change together, and files
    // already saved would then lose the flag.
    Key(kPanel, "HorisontalScrollbar", Bool(panel.HorisontalScrollbar));
    Open(kPanel, "elements");
    // Each pointer is dereferenced, so the list must hold no null; the reader keeps to this by
    // dropping entries of unknown type. List order is kept in the file and so on the next load.
    for (std::size_t i = 0; i < panel.elements.size(); ++i) {
        text += "            {\n";
        Element(*panel.elements[i]);
        // Only the last entry goes without a comma: of three elements, 0 and 1 end in "},", and 2
        // ends in "}".
        text += i + 1 < panel.elements.size() ? "            },\n" : "            }\n";
    }
    Close(kPanel, false);
}

// The classes are tested in a fixed order, the first match wins; any other class keeps
// only its id and geometry (and is dropped on reading).
void Writer::Element(const UIElement& element) {
    Key(kElement, "id", LuaQuote(element.id));
    Key(kElement, "position", Vector(element.position));
    Key(kElement, "size", Vector(element.size));
    // The element is passed as its own UIElementStyle base. This block has the key "elementStyle",
    // apart from the "style" table that many types add below, so the two never overwrite each
    // other.
    ElementStyle(element);
    // Each branch ends the function, so one element gets one type body. The type word written
    // there must equal an entry of kElementReaders, case included, or the element is dropped on
    // loading. A new element class needs a branch here and a reader there.
    if (const auto* e = dynamic_cast<const UIButton*>(&element)) return Button(*e);
    if (const auto* e = dynamic_cast<const UICheckbox*>(&element)) return Checkbox(*e);
    if (const auto* e = dynamic_cast<const UILabel*>(&element)) return Label(*e);
    if (const auto* e = dynamic_cast<const UIDragFloat3*>(&element)) return DragFloat3(*e);
    if (const auto* e = dynamic_cast<const UISeparator*>(&element)) return Separator(*e);
    // Both slider classes share one body, so the type word has to come from here.
    if (const auto* e = dynamic_cast<const UISliderInt*>(&element)) return SliderBody(*e, "SliderInt");
    if (const auto* e = dynamic_cast<const UISliderFloat*>(&element)) return SliderBody(*e, "SliderFloat");
    if (const auto* e = dynamic_cast<const UIDragFloat*>(&element)) return DragFloat(*e);
    if (const auto* e = dynamic_cast<const UIComboBox*>(&element)) return ComboBox(*e);
    if (const auto* e = dynamic_cast<const UIImage*>(&element)) return Image(*e);
    if (const auto* e = dynamic_cast<const UIInputTextArea*>(&element)) return TextArea(*e);
    if (const auto* e = dynamic_cast<const UIProgressBar*>(&element)) return ProgressBar(*e);
    if (dynamic_cast<const Cross2DWindow*>(&element)) return SafeModeOnly(element, "cross_section");
    if (dynamic_cast<const SceneObjectsElement*>(&element)) return SafeModeOnly(element, "scene_objects");
}

void Writer::ElementStyle(const UIElementStyle& style) {
    Open(kElement, "elementStyle");
    Key(kStyle, "bgColor", Color(style.bgColor));
    Key(kStyle, "borderColor", Color(style.borderColor));
    Key(kStyle, "fillColor", Color(style.fillColor));
    Key(kStyle, "markColor", Color(style.markColor));
    Key(kStyle, "textColor", Color(style.textColor));
    Key(kStyle, "borderWidth", Number(style.borderWidth));
    Key(kStyle, "rounding", Number(style.rounding));
    Key(kStyle, "padding", Number(style.padding));
    Key(kStyle, "alpha", Number(style.alpha), false);
    // The comma is needed because the type's own keys follow. For a class without a branch in
    // Element, this is the end of the entry, and Lua accepts the trailing comma.
    Close(kElement, true);
}

// The style table the label and the text area share.
template <class E>
void Writer::TextStyle(const E& element, const ImU32 E::*background) {
    // The background is passed as a pointer to member because the two classes keep it in different
    // fields: bgColor for the label, frameColor for the text area. Both are saved as "bgColor",
    // and ReadTextStyle uses the same pair of members.
    Open(kElement, "style");
    Key(kStyle, "bgColor", Color(element.*background));
    Key(kStyle, "textColor", Color(element.textColor));
    Key(kStyle, "borderColor", Color(element.borderColor));
    Key(kStyle, "alpha", Number(element.alpha));
    Key(kStyle, "cornerRounding", Number(element.cornerRounding));
    Key(kStyle, "padding", Vector(element.padding), false);
    // No comma, so a caller has to write this table as the last key of its element.
    Close(kElement, false);
}

// The texture is written as the name held, so it finds the same texture when read.
void Writer::ButtonStyle(const UIButtonStyle& style) {
    Open(kElement, "style");
    Key(kStyle, "bgColor", Color(style.bgColor));
    Key(kStyle, "hoverColor", Color(style.hoverColor));
    Key(kStyle, "activeColor", Color(style.activeColor));
    Key(kStyle, "textColor", Color(style.textColor));
    // This colour is held as four floats, not packed like the ones above, so it goes through
    // Floats and comes back through Vec4.
    Key(kStyle, "borderColor", Floats(style.borderColor));
    Key(kStyle, "cornerRounding", Number(style.cornerRounding));
    Key(kStyle, "hoverScale", Number(style.hoverScale));
    Key(kStyle, "animSpeed", Number(style.animSpeed));
    Key(kStyle, "borderThickness", Number(style.borderThickness));
    Key(kStyle, "borderFlags", std::to_string(style.borderFlags));
    Key(kStyle, "padding", Vector(style.padding));
    Key(kStyle, "useTexture", Bool(style.useTexture));
    Key(kStyle, "alpha", Number(style.alpha));
    Key(kStyle, "borderEnabled", Bool(style.borderEnabled));
    // The texture handle is not saved; ResolveTexture looks it up again by this name. When an
    // older file held only a stem that matched, the reader has already replaced it with the full
    // name, so the next save writes the full one.
    Key(kStyle, "texture", LuaQuote(style.texture), false);
    Close(kElement, false);
}

void Writer::Button(const UIButton& button) {
    Key(kElement, "type", "\"button\"");
    Key(kElement, "label", LuaQuote(button.label));
    // The click handler itself is not saved: ReadButton builds a new one that calls the global
    // function named by this text.
    Key(kElement, "script", LuaQuote(button.script));
    Key(kElement, "tooltip", LuaQuote(button.tooltip));
    Key(kElement, "safeMode", Bool(button.safeMode));
    Key(kElement, "name", LuaQuote(button.name));
    ButtonStyle(button.style);
}

void Writer::Checkbox(const UICheckbox& box) {
    Key(kElement, "type", "\"checkbox\"");
    Key(kElement, "label", LuaQuote(box.label));
    Key(kElement, "script", LuaQuote(box.script));
    Key(kElement, "safeMode", Bool(box.safeMode));
    Key(kElement, "name", LuaQuote(box.name));
    // The state lives behind a pointer, which must be set, as with the values of the sliders and
    // drags below. Ticking the box therefore changes the saved text.
    Key(kElement, "value", Bool(*box.checked));
    // The look is converted to a temporary button style, so the file also gets button keys the
    // check box has no use for. The reader copies back only the background, text, border and
    // active colours, the rounding, the border thickness and the horizontal padding.
    ButtonStyle(ButtonStyleOf(box));
}

void Writer::Label(const UILabel& label) {
    Key(kElement, "type", "\"label\"");
    Key(kElement, "text", LuaQuote(label.text));
    Key(kElement, "script", LuaQuote(label.script));
    Key(kElement, "name", LuaQuote(label.name));
    Key(kElement, "label", LuaQuote(label.label));
    Key(kElement, "safeMode", Bool(label.safeMode));
    TextStyle(label, &UILabel::bgColor);
}

void Writer::DragFloat3(const UIDragFloat3& drag) {
    const auto& v = *drag.value;
    Key(kElement, "type", "\"DragFloat3\"");
    Key(kElement, "label", LuaQuote(drag.label));
    Key(kElement, "script", LuaQuote(drag.script));
    Key(kElement, "name", LuaQuote(drag.name));
    Key(kElement, "stateKey", LuaQuote(drag.stateKey));
    Key(kElement, "safeMode", Bool(drag.safeMode));
    // All three numbers share one string: 1, 2.5 and 0 give "1, 2.5, 0". ParseVec3Text needs
    // exactly two commas and a number in each part, and throws otherwise, which fails the whole
    // file. Number helps here by turning a value that is not finite into 0.
    Key(kElement, "value", '"' + Number(v[0]) + ", " + Number(v[1]) + ", " + Number(v[2]) + '"');
    Open(kElement, "style");
    Key(kStyle, "bgColor", Color(drag.style.bgColor));
    Key(kStyle, "textColor", Color(drag.style.textColor));
    Key(kStyle, "borderColor", Color(drag.style.borderColor));
    Key(kStyle, "alpha", Number(drag.style.alpha));
    // To Lua the extra space is only indentation, so the key is still cornerRounding and the
    // reader finds it.
    Key(kStyle, " cornerRounding", Number(drag.style.cornerRounding));  // the file's leading space
    Key(kStyle, "padding", Vector(drag.style.padding), false);
    Close(kElement, false);
}

void Writer::Separator(const UISeparator& separator) {
    Key(kElement, "type", "\"Separator\"");
    Key(kElement, "name", LuaQuote(separator.name));
    Open(kElement, "style");
    Key(kStyle, "color", Color(separator.color));
    Key(kStyle, "alpha", Number(separator.alpha));
    Key(kStyle, "thickness", Number(separator.thickness));
    // One number here, read with Float, whereas the padding of most other styles is a pair.
    Key(kStyle, "padding", Number(separator.padding));
    Key(kStyle, "vertical", Bool(separator.vertical), false);
    Close(kElement, false);
}

template <class Slider>
void Writer::SliderBody(const Slider& slider, const char* type) {
    const UISliderStyle& style = slider.style;
    Key(kElement, "type", '"' + std::string(type) + '"');
    Key(kElement, "label", LuaQuote(slider.label));
    Key(kElement, "script", LuaQuote(slider.script));
    // The type of the member picks the QuotedNumber overload, so the int slider keeps whole
    // numbers and the float slider gets six digits.
    Key(kElement, "max", QuotedNumber(slider.max));
    Key(kElement, "min", QuotedNumber(slider.min));
    Key(kElement, "value", QuotedNumber(*slider.value));
    Key(kElement, "name", LuaQuote(slider.name));
    Key(kElement, "stateKey", LuaQuote(slider.stateKey));
    Key(kElement, "safeMode", Bool(slider.safeMode));
    Open(kElement, "style");
    Key(kStyle, "bgColor", Color(style.bgColor));
    Key(kStyle, "textColor", Color(style.textColor));
    Key(kStyle, "borderColor", Color(style.borderColor));
    Key(kStyle, "grabColor", Color(style.grabColor));
    Key(kStyle, "grabActiveColor", Color(style.grabActiveColor));
    Key(kStyle, "frameHoveredColor", Color(style.frameHoveredColor));
    Key(kStyle, "frameActiveColor", Color(style.frameActiveColor));
    Key(kStyle, "cornerRounding", Number(style.cornerRounding));
    Key(kStyle, "grabRounding", Number(style.grabRounding));
    Key(kStyle, "grabMinSize", Number(style.grabMinSize));
    Key(kStyle, "padding", Vector(style.padding));
    Key(kStyle, "alpha", Number(style.alpha));
    Key(kStyle, "borderEnabled", Bool(style.borderEnabled));
    Key(kStyle, "borderThickness", Number(style.borderThickness));
    Key(kStyle, "borderFlags", std::to_string(style.borderFlags), false);
    Close(kElement, false);
}

void Writer::DragFloat(const UIDragFloat& drag) {
    Key(kElement, "type", "\"DragFloat\"");
    Key(kElement, "label", LuaQuote(drag.label));
    Key(kElement, "script", LuaQuote(drag.script));
    Key(kElement, "max", QuotedNumber(drag.max));
    Key(kElement, "min", QuotedNumber(drag.min));
    // Unlike the limits and the value, the speed has no quotes: ReadDragFloat fetches it with
    // Float, which ignores a string and would leave the default.
    Key(kElement, "speed", Number(drag.speed));
    Key(kElement, "name", LuaQuote(drag.name));
    Key(kElement, "value", QuotedNumber(*drag.value));
    Key(kElement, "safeMode", Bool(drag.safeMode));
}

void Writer::ComboBox(const UIComboBox& combo) {
    Key(kElement, "type", "\"ComboBox\"");
    Key(kElement, "label", LuaQuote(combo.label));
    Key(kElement, "name", LuaQuote(combo.name));
    Key(kElement, "enabled", Bool(combo.enabled));
    Key(kElement, "tooltip", LuaQuote(combo.tooltip));
    Key(kElement, "selectedIndex", std::to_string(*combo.selectedIndex));
    // Information for whoever opens the file; ReadComboBox does not use it and goes by the entries
    // of items.
    Key(kElement, "optionsCount", std::to_string(combo.options.size()));
    Key(kElement, "safeMode", Bool(combo.safeMode));
    Open(kElement, "style");
    // ReadComboBox reads these with PlainColor, which ignores a table, so Color would not work
    // here. Opaque white, for instance, is written as 4294967295.
    Key(kStyle, "bgColor", std::to_string(combo.frameColor));  // colours as plain numbers here
    Key(kStyle, "textColor", std::to_string(combo.textColor));
    Key(kStyle, "cornerRounding", Number(combo.cornerRounding));
    Key(kStyle, "paddingX", Number(combo.padding.x));
    Key(kStyle, "paddingY", Number(combo.padding.y));
    Key(kStyle, "alpha", Number(combo.alpha), false);
    Close(kElement, true);
    Open(kElement, "items");
    // Every entry ends in a comma, which Lua allows after the last one, so no test for the last
    // item is needed. The order is kept, as selectedIndex refers to a position in this list.
    for (const auto& [label, script] : combo.options) {
        text.append(kStyle, ' ');
        text += "{ label = " + LuaQuote(label) + ", script = " + LuaQuote(script) + " },\n";
    }
    Close(kElement, true);
}

void Writer::Image(const UIImage& image) {
    Key(kElement, "type", "\"Image\"");
    Key(kElement, "label", LuaQuote(image.label));
    Key(kElement, "name", LuaQuote(image.name));
    Key(kElement, "useAlpha", Bool(image.useAlpha));
    Key(kElement, "alpha", Number(image.alpha));
    Key(kElement, "autoplay", Bool(image.autoplay));
    Key(kElement, "loop", Bool(image.loop));
    Key(kElement, "crossFade", Bool(image.crossFade));
    Key(kElement, "switchInterval", Number(image.switchInterval));
    Key(kElement, "fadeDuration", Number(image.fadeDuration));
    Key(kElement, "currentIndex", std::to_string(image.currentIndex));
    Key(kElement, "safeMode", Bool(image.safeMode));
    Open(kElement, "imagePaths");
    // The paths are plain array entries without keys, which EachText reads from 1 upwards. An
    // empty list gives an empty table.
    for (const std::string& path : image.imagePaths) {
        text.append(kStyle, ' ');
        text += LuaQuote(path) + ",\n";
    }
    Close(kElement, false);
}

void Writer::TextArea(const UIInputTextArea& area) {
    Key(kElement, "type", "\"TextArea\"");
    Key(kElement, "label", LuaQuote(area.label));
    Key(kElement, "text", TextAreaLiteral(*area.text));
    Key(kElement, "script", LuaQuote(area.script));
    Key(kElement, "name", LuaQuote(area.name));
    Key(kElement, "safeMode", Bool(area.safeMode));
    Key(kElement, "stateKey", LuaQuote(area.stateKey));
    TextStyle(area, &UIInputTextArea::frameColor);
}

void Writer::ProgressBar(const UIProgressBar& bar) {
    Key(kElement, "type", "\"ProgressBar\"");
    Key(kElement, "value", Number(*bar.value));
    Key(kElement, "safeMode", Bool(bar.safeMode));
    // The last key of the element, hence no comma.
    Key(kElement, "updateScript", LuaQuote(bar.updateScript), false);
}

// Nothing but safeMode is kept besides the common keys. On loading, the type word selects the
// factory that builds the element afresh.
void Writer::SafeModeOnly(const UIElement& element, const char* type) {
    Key(kElement, "type", '"' + std::string(type) + '"');
    Key(kElement, "safeMode", Bool(element.safeMode), false);
}

// The strings of the list the texture service loads, as its disk copy holds them (else the
// archives' copy; none when neither exists). False (reported) when the list cannot be read.
bool ReadTextureList(std::vector<std::string>& names) {
    std::string bytes;
    // A leading "@" marks a chunk name as a file name in Lua, so messages show the path without
    // it.
    std::string chunkName = std::string("@") + kUITextureListPath;
    if (!orv::ReadRegularFile(kUITextureListPath, bytes)) {
        std::vector<std::uint8_t> archived;
        // Having no list at all is not an error: names stays empty, and the caller can then create
        // the list on disk.
        if (!g_VFS.ReadFile(kTextureListKey, archived)) return true;
        bytes.assign(archived.begin(), archived.end());
        chunkName = kTextureListKey;
    }
    // The list is itself Lua source that returns a table, so it runs in a state of its own with
    // the base library alone, apart from the editor's state.
    orvlua::State state(orvlua::Libs::Base, chunkName);
    const orvlua::RunResult run = orvlua::RunChunk(state, bytes, chunkName);
    // The order of the tests matters: front() may only be called once the run has succeeded and
    // returned something.
    const bool table =
        run.Ok() && !run.results.empty() && run.results.front().GetType() == orvlua::Type::Table;
    if (!table) {
        std::cerr << "[Lua] Cannot read the UI texture list " << chunkName << ": "
                  << (run.Ok() ? "it returns no table" : run.ErrorText()) << "\n";
        return false;
    }
    try {
        // Entries that are not strings are skipped, and duplicates are kept as they are.
        orvlua::Table(run.results.front()).ForEachIndex([&](lua_Integer, const orvlua::Slot& value) {
            if (std::optional<std::string> name = value.Get<std::string>()) names.push_back(std::move(*name));
        });
    } catch (const std::exception& e) {  // past the list's limits
        std::cerr << "[Lua] Cannot read the UI texture list " << chunkName << ": " << e.what() << "\n";
        // Names read before the failure are still in the vector, so a caller must not use it after
        // false.
        return false;
    }
    return true;
}

// The UI texture list text: "return {", one quoted name a line, "}".
std::string TextureListText(const std::vector<std::string>& names) {
    // One name, a.png, gives "return {", then an indented "a.png" with a comma, then "}".
    // ReadTextureList can read this back.
    std::string text = "return {\n";
    for (const std::string& name : names) text += "    " + LuaQuote(name) + ",\n";
    return text + "}\n";
}

// Adds the textures the button styles name to the UI texture list, once per save; the
// list is rewritten only when it gains a name.
void UpdateTextureList() {
    std::vector<std::string> names;
    // Stopping here leaves the existing list untouched. Going on with a partial or empty vector
    // would overwrite it and lose the names that could not be read.
    if (!ReadTextureList(names)) return;
    const std::size_t listed = names.size();
    for (const UIPanel& panel : panels) {
        for (const auto& element : panel.elements) {
            const auto* button = dynamic_cast<const UIButton*>(element.get());
            // Only buttons count; the paths of image elements are not added to the list.
            if (!button || button->style.texture.empty()) continue;
            // The search covers names added earlier in this loop too, so two buttons with the same
            // new texture add it once.
            if (std::find(names.begin(), names.end(), button->style.texture) == names.end())
                names.push_back(button->style.texture);
        }
    }
    // Names are only ever appended, so an equal size means nothing is new.
    if (names.size() == listed) return;
    if (!orv::WriteFileAtomically(kUITextureListPath, TextureListText(names)))
        std::cerr << "Cannot open file for writing: " << kUITextureListPath << "\n";
}

}  // namespace

// The reader looks up the global "panels", so the name in the first line is part of the format.
// The same canvas must always give the same text, because CanvasHasUnsavedChanges compares two
// such texts; anything that varies between calls would make a saved canvas look changed.
std::string PanelFileText(const std::vector<UIPanel>& list) {
    Writer writer;
    writer.text = "panels = {\n";
    for (std::size_t i = 0; i < list.size(); ++i) {
        writer.text += "    {\n";
        writer.Panel(list[i]);
        writer.text += i + 1 < list.size() ? "    },\n" : "    }\n";
    }
    writer.text += "}\n";
    // A member of a local object is not moved out automatically on return; without the move the
    // whole text would be copied.
    return std::move(writer.text);
}

namespace {
// Empty until the first save or load, while PanelFileText always returns at least the outer table,
// so until then the canvas counts as changed.
std::string savedDesign;  // the canvas's text at the last save or load
}

bool SaveCanvasPanels(const std::string& path) {
    // Built once, so that the file and savedDesign hold the same text.
    std::string text = PanelFileText(panels);
    if (!orv::WriteFileAtomically(path, text)) {
        std::cerr << "Cannot open file for writing: " << path << "\n";
        return false;
    }
    // Only after the write has succeeded: when it fails, the old text stays and the canvas still
    // counts as unsaved.
    savedDesign = std::move(text);
    // A failure in the texture list is reported there but does not change the result, since the
    // panel file is already on disk.
    UpdateTextureList();
    return true;
}

bool CanvasHasUnsavedChanges() {
    // Rebuilds the whole text on each call, so the cost grows with the canvas. Undoing an edit by
    // hand makes the canvas unchanged again, while live values such as a slider's position or a
    // progress bar's value count as changes.
    return PanelFileText(panels) != savedDesign;
}

// Reads the global panels, so a load has to swap the new ones in first, as
// LoadCanvasPanelsFromText does. Ids made up and values clamped while reading are then part of the
// saved state and do not show as unsaved changes.
void MarkCanvasSaved() {
    savedDesign = PanelFileText(panels);
}
