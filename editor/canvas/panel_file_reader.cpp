// The panel file reader: the file runs as data (text only, a fresh state with the base
// library alone, under the Lua layer's instruction budget and memory cap), its panels are
// built in a list of their own and swapped in only once the whole file has been read.
#include <climits>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <unordered_set>

#include "canvas_support.h"
#include "orvCore/file_io.h"
#include "orvCore/logger.h"
#include "orvCore/virtual_file_system.h"
#include "orvEditor/canvas_limits.h"
#include "orvEditor/canvas_ui.h"
#include "orvEditor/lua_text.h"
#include "orvEditor/panel_file.h"
#include "orvEditor/scene_objects_element.h"
#include "orvEditor/ui_button.h"
#include "orvEditor/ui_image.h"
#include "orvEditor/value_elements.h"
#include "orvLua/orvlua.h"
#include "orvResources/resources_globals.h"

namespace {

// Far more than any canvas holds, little enough that a file whose metatables hand out
// entries or one long text again and again cannot exhaust memory before its budget runs out.
constexpr std::size_t kMaxEntries = 100'000;  // panels, elements, combo items and image names
constexpr std::size_t kMaxTextBytes = std::size_t(64) << 20;

// What one file has made so far, against the limits above.
class ReadBudget {
public:
    void Entry() {
        if (++entries > kMaxEntries)
            throw std::length_error("more than " + std::to_string(kMaxEntries) + " list entries");
    }
    void Text(std::size_t size) {
        textBytes += size;
        if (textBytes > kMaxTextBytes)
            throw std::length_error("more than " + std::to_string(kMaxTextBytes >> 20) + " MiB of text");
    }

private:
    std::size_t entries = 0;
    std::size_t textBytes = 0;
};

float ToFloat(double value) {
    return static_cast<float>(value);
}

// A number as an int: truncated, nullopt outside the int range (and for NaN).
std::optional<int> WholeInt(double value) {
    const double whole = std::trunc(value);
    if (!(whole >= INT_MIN && whole <= INT_MAX)) return std::nullopt;
    return static_cast<int>(whole);
}

// Reads of one table with the get-or-default rule: a key that is missing or holds another
// Lua type leaves the value as it was. A raising metamethod throws orvlua::Error.
class Fields {
public:
    Fields(orvlua::Table table, ReadBudget& budget) : t(std::move(table)), budget(&budget) {}

    void Text(const char* key, std::string& out) const {
        if (std::optional<std::string> v = Text(key)) out = std::move(*v);
    }
    std::optional<std::string> Text(const char* key) const { return Counted(t.Get<std::string>(key)); }
    void Flag(const char* key, bool& out) const {
        if (const std::optional<bool> v = t.Get<bool>(key)) out = *v;
    }
    void Float(const char* key, float& out) const {
        if (const std::optional<double> v = t.Get<double>(key)) out = ToFloat(*v);
    }
    void Int(const char* key, int& out) const {
        if (const std::optional<int> v = t.GetInteger<int>(key, orvlua::Rounding::TowardZero)) out = *v;
    }
    // A colour written as a plain number.
    void PlainColor(const char* key, ImU32& out) const {
        if (const auto v = t.GetInteger<ImU32>(key, orvlua::Rounding::TowardZero)) out = *v;
    }
    // A number the file writes between quotes: a numeric text or a number.
    void QuotedFloat(const char* key, float& out) const {
        if (const std::optional<double> v = t.GetNumeric(key)) out = ToFloat(*v);
    }
    void QuotedInt(const char* key, int& out) const {
        if (const std::optional<double> v = t.GetNumeric(key))
            if (const std::optional<int> whole = WholeInt(*v)) out = *whole;
    }
    // Elements 1 and 2 of a table, each 0 when not a number.
    void Vec2(const char* key, ImVec2& out) const {
        float v[2] = {0.0f, 0.0f};
        if (t.ReadNumbers(key, v, 2)) out = ImVec2(v[0], v[1]);
    }
    // Elements 1 to 4 of a table: red, green, blue 0 and alpha 1 when not numbers.
    void Vec4(const char* key, ImVec4& out) const {
        float v[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        if (t.ReadNumbers(key, v, 4)) out = ImVec4(v[0], v[1], v[2], v[3]);
    }
    // A colour as four floats (see Vec4), packed.
    void Color(const char* key, ImU32& out) const {
        float v[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        if (!t.ReadNumbers(key, v, 4)) return;
        for (float& part : v)
            if (std::isnan(part)) part = 0.0f;  // packing a NaN byte would be undefined
        out = Float4ToColor(ImVec4(v[0], v[1], v[2], v[3]));
    }
    std::optional<Fields> Sub(const char* key) const {
        if (std::optional<orvlua::Table> sub = t.Get<orvlua::Table>(key))
            return Fields(std::move(*sub), *budget);
        return std::nullopt;
    }
    // fn(Fields) for the tables at 1, 2, ... up to the first nil; other values are skipped.
    // A length from __len is not trusted, nor that __index gives the same value twice.
    template <class F>
    void EachTable(F&& fn) const {
        for (lua_Integer i = 1; HasEntry(i); ++i)
            if (std::optional<orvlua::Table> entry = t.Get<orvlua::Table>(i))
                fn(Fields(std::move(*entry), *budget));
    }
    // fn(text) for the strings at 1, 2, ... up to the first nil.
    template <class F>
    void EachText(F&& fn) const {
        for (lua_Integer i = 1; HasEntry(i); ++i)
            if (std::optional<std::string> text = Counted(t.Get<std::string>(i))) fn(std::move(*text));
    }

private:
    bool HasEntry(lua_Integer i) const {
        budget->Entry();
        const orvlua::Type type = t.TypeOf(i);
        return type != orvlua::Type::Nil && type != orvlua::Type::None;
    }
    std::optional<std::string> Counted(std::optional<std::string> text) const {
        if (text) budget->Text(text->size());
        return text;
    }

    orvlua::Table t;
    ReadBudget* budget;
};

// Default names unique within the canvas being read, as the canvas's own naming rule gives
// them (base, then base##1, base##2, ...), without a scan of every name per entry.
class UniqueNames {
public:
    void Take(const std::string& name) { taken.insert(name); }
    std::string Next(const std::string& base) {
        if (taken.insert(base).second) return base;
        // Names are only ever added, so the smallest free number never goes down.
        for (;; ++next) {
            std::string candidate = base + "##" + std::to_string(next);
            if (taken.insert(candidate).second) return candidate;
        }
    }

private:
    std::unordered_set<std::string> taken;
    int next = 1;
};

// The first name of the loaded UI textures whose stem is stem (older files stored stems).
const std::string* LoadedNameWithStem(const std::string& stem) {
    for (const std::string& name : SRV_TEXTURE::availableTextures)
        if (SRV_TEXTURE::loadedTextures.count(name) && std::filesystem::path(name).stem() == stem)
            return &name;
    return nullptr;
}

// The style's texture by its exact name, else by stem; a name not loaded leaves no texture.
void ResolveTexture(UIButtonStyle& style) {
    style.textureHandle = nullptr;
    if (style.texture.empty()) return;
    const auto& loaded = SRV_TEXTURE::loadedTextures;
    if (const auto it = loaded.find(style.texture); it != loaded.end()) {
        style.textureHandle = it->second;
        return;
    }
    if (const std::string* name = LoadedNameWithStem(style.texture)) {
        style.texture = *name;
        style.textureHandle = loaded.at(*name);
        return;
    }
    std::cerr << "Texture not found in loadedTextures: " << style.texture << "\n";
}

void ReadButtonStyle(const Fields& f, UIButtonStyle& style) {
    f.Color("bgColor", style.bgColor);
    f.Color("hoverColor", style.hoverColor);
    f.Color("activeColor", style.activeColor);
    f.Color("textColor", style.textColor);
    f.Vec4("borderColor", style.borderColor);
    f.Float("cornerRounding", style.cornerRounding);
    f.Float("hoverScale", style.hoverScale);
    f.Float("animSpeed", style.animSpeed);
    f.Float("borderThickness", style.borderThickness);
    f.Int("borderFlags", style.borderFlags);
    f.Vec2("padding", style.padding);
    f.Flag("useTexture", style.useTexture);
    f.Float("alpha", style.alpha);
    f.Flag("borderEnabled", style.borderEnabled);
    f.Text("texture", style.texture);
    ResolveTexture(style);
}

std::unique_ptr<UIElement> ReadButton(const Fields& f) {
    auto button = std::make_unique<UIButton>();
    button->label = "Button";
    f.Text("label", button->label);
    f.Text("script", button->script);
    f.Text("tooltip", button->tooltip);
    f.Text("name", button->name);
    if (const std::optional<Fields> style = f.Sub("style")) ReadButtonStyle(*style, button->style);
    button->onClick = [script = button->script] { canvas::CallGlobalFunction(script); };
    return button;
}

// The check box's look travels as a button style.
std::unique_ptr<UIElement> ReadCheckbox(const Fields& f) {
    auto box = std::make_unique<UICheckbox>();
    box->label = "Check";
    f.Text("label", box->label);
    f.Text("script", box->script);
    f.Text("name", box->name);
    f.Flag("value", *box->checked);
    if (const std::optional<Fields> style = f.Sub("style")) {
        UIButtonStyle look = ButtonStyleOf(*box);
        ReadButtonStyle(*style, look);
        box->bgColor = look.bgColor;
        box->rounding = look.cornerRounding;
        box->padding = look.padding.x;
        box->borderWidth = look.borderThickness;
        box->borderColor = Float4ToColor(look.borderColor);
        box->textColor = look.textColor;
        box->fillColor = look.activeColor;
    }
    return box;
}

// The style table the label and the text area share.
template <class E>
void ReadTextStyle(const Fields& f, E& element, ImU32 E::*background) {
    const std::optional<Fields> style = f.Sub("style");
    if (!style) return;
    style->Color("bgColor", element.*background);
    style->Color("textColor", element.textColor);
    style->Color("borderColor", element.borderColor);
    style->Float("alpha", element.alpha);
    style->Float("cornerRounding", element.cornerRounding);
    style->Vec2("padding", element.padding);
}

std::unique_ptr<UIElement> ReadLabel(const Fields& f) {
    auto label = std::make_unique<UILabel>();
    label->text = "Label";
    f.Text("text", label->text);
    f.Text("script", label->script);
    f.Text("name", label->name);
    f.Text("label", label->label);
    ReadTextStyle(f, *label, &UILabel::bgColor);
    return label;
}

std::unique_ptr<UIElement> ReadDragFloat3(const Fields& f) {
    auto drag = std::make_unique<UIDragFloat3>();
    f.Text("label", drag->label);
    f.Text("script", drag->script);
    f.Text("name", drag->name);
    f.Text("stateKey", drag->stateKey);
    std::string value = "0.0, 0.0, 0.0";
    f.Text("value", value);
    *drag->value = ParseVec3Text(value);
    if (const std::optional<Fields> style = f.Sub("style")) {
        style->Color("bgColor", drag->style.bgColor);
        style->Color("textColor", drag->style.textColor);
        style->Color("borderColor", drag->style.borderColor);
        style->Float("alpha", drag->style.alpha);
        style->Float("cornerRounding", drag->style.cornerRounding);
        style->Vec2("padding", drag->style.padding);
    }
    return drag;
}

std::unique_ptr<UIElement> ReadSeparator(const Fields& f) {
    auto separator = std::make_unique<UISeparator>();
    f.Text("name", separator->name);
    if (const std::optional<Fields> style = f.Sub("style")) {
        style->Color("color", separator->color);
        style->Float("alpha", separator->alpha);
        style->Float("thickness", separator->thickness);
        style->Float("padding", separator->padding);
        style->Flag("vertical", separator->vertical);
    }
    return separator;
}

void ReadQuoted(const Fields& f, const char* key, int& out) {
    f.QuotedInt(key, out);
}
void ReadQuoted(const Fields& f, const char* key, float& out) {
    f.QuotedFloat(key, out);
}

template <class Slider>
std::unique_ptr<UIElement> ReadSlider(const Fields& f, const char* defaultLabel) {
    auto slider = std::make_unique<Slider>();
    slider->label = defaultLabel;
    f.Text("label", slider->label);
    f.Text("script", slider->script);
    ReadQuoted(f, "max", slider->max);
    ReadQuoted(f, "min", slider->min);
    ReadQuoted(f, "value", *slider->value);
    f.Text("name", slider->name);
    f.Text("stateKey", slider->stateKey);
    if (const std::optional<Fields> style = f.Sub("style")) {
        UISliderStyle& s = slider->style;
        style->Color("bgColor", s.bgColor);
        style->Color("textColor", s.textColor);
        style->Color("borderColor", s.borderColor);
        style->Color("grabColor", s.grabColor);
        style->Color("grabActiveColor", s.grabActiveColor);
        style->Color("frameHoveredColor", s.frameHoveredColor);
        style->Color("frameActiveColor", s.frameActiveColor);
        style->Float("cornerRounding", s.cornerRounding);
        style->Float("grabRounding", s.grabRounding);
        style->Float("grabMinSize", s.grabMinSize);
        style->Vec2("padding", s.padding);
        style->Float("alpha", s.alpha);
        style->Flag("borderEnabled", s.borderEnabled);
        style->Float("borderThickness", s.borderThickness);
        style->Int("borderFlags", s.borderFlags);
    }
    return slider;
}

std::unique_ptr<UIElement> ReadSliderInt(const Fields& f) {
    return ReadSlider<UISliderInt>(f, "Int");
}
std::unique_ptr<UIElement> ReadSliderFloat(const Fields& f) {
    return ReadSlider<UISliderFloat>(f, "Float");
}

std::unique_ptr<UIElement> ReadDragFloat(const Fields& f) {
    auto drag = std::make_unique<UIDragFloat>();
    f.Text("label", drag->label);
    f.Text("script", drag->script);
    f.QuotedFloat("max", drag->max);
    f.QuotedFloat("min", drag->min);
    f.Float("speed", drag->speed);
    f.Text("name", drag->name);
    f.QuotedFloat("value", *drag->value);
    return drag;
}

std::unique_ptr<UIElement> ReadComboBox(const Fields& f) {
    auto combo = std::make_unique<UIComboBox>();
    combo->label = "ComboBox";
    f.Text("label", combo->label);
    f.Text("name", combo->name);
    f.Flag("enabled", combo->enabled);
    f.Text("tooltip", combo->tooltip);
    f.Int("selectedIndex", *combo->selectedIndex);
    if (const std::optional<Fields> style = f.Sub("style")) {
        style->PlainColor("bgColor", combo->frameColor);
        style->PlainColor("textColor", combo->textColor);
        style->Float("cornerRounding", combo->cornerRounding);
        style->Float("paddingX", combo->padding.x);
        style->Float("paddingY", combo->padding.y);
        style->Float("alpha", combo->alpha);
    }
    if (const std::optional<Fields> items = f.Sub("items")) {
        combo->options.clear();
        items->EachTable([&](const Fields& item) {
            std::pair<std::string, std::string> option{"Item", ""};
            item.Text("label", option.first);
            item.Text("script", option.second);
            combo->options.push_back(std::move(option));
        });
    }
    return combo;
}

std::unique_ptr<UIElement> ReadImage(const Fields& f) {
    auto image = std::make_unique<UIImage>();
    f.Text("label", image->label);
    f.Text("name", image->name);
    f.Flag("useAlpha", image->useAlpha);
    f.Float("alpha", image->alpha);
    f.Flag("autoplay", image->autoplay);
    f.Flag("loop", image->loop);
    f.Flag("crossFade", image->crossFade);
    f.Float("switchInterval", image->switchInterval);
    f.Float("fadeDuration", image->fadeDuration);
    f.Int("currentIndex", image->currentIndex);
    if (const std::optional<Fields> paths = f.Sub("imagePaths"))
        paths->EachText([&](std::string path) { image->imagePaths.push_back(std::move(path)); });
    return image;
}

std::unique_ptr<UIElement> ReadTextArea(const Fields& f) {
    auto area = std::make_unique<UIInputTextArea>();
    f.Text("label", area->label);
    f.Text("text", *area->text);
    f.Text("script", area->script);
    f.Text("name", area->name);
    f.Text("stateKey", area->stateKey);
    ReadTextStyle(f, *area, &UIInputTextArea::frameColor);
    return area;
}

std::unique_ptr<UIElement> ReadProgressBar(const Fields& f) {
    auto bar = std::make_unique<UIProgressBar>();
    f.Float("value", *bar->value);
    f.Text("updateScript", bar->updateScript);
    return bar;
}

template <std::unique_ptr<UIElement> (*Create)()>
std::unique_ptr<UIElement> ReadFactoryMade(const Fields&) {
    return Create();
}

// The base style block every element carries; elements of older files have none.
void ReadElementStyle(const Fields& f, UIElementStyle& style) {
    f.Color("bgColor", style.bgColor);
    f.Color("borderColor", style.borderColor);
    f.Color("fillColor", style.fillColor);
    f.Color("markColor", style.markColor);
    f.Color("textColor", style.textColor);
    f.Float("borderWidth", style.borderWidth);
    f.Float("rounding", style.rounding);
    f.Float("padding", style.padding);
    f.Float("alpha", style.alpha);
}

using ElementReader = std::unique_ptr<UIElement> (*)(const Fields&);

// The saved type words, compared exactly.
const std::pair<std::string_view, ElementReader> kElementReaders[] = {
    {"button", ReadButton},
    {"checkbox", ReadCheckbox},
    {"SliderInt", ReadSliderInt},
    {"SliderFloat", ReadSliderFloat},
    {"DragFloat", ReadDragFloat},
    {"ComboBox", ReadComboBox},
    {"label", ReadLabel},
    {"Separator", ReadSeparator},
    {"DragFloat3", ReadDragFloat3},
    {"scene_objects", ReadFactoryMade<CreateSceneObjectsElement>},
    {"cross_section", ReadFactoryMade<CreateCross2DWindow>},
    {"Image", ReadImage},
    {"TextArea", ReadTextArea},
    {"ProgressBar", ReadProgressBar},
};

ElementReader ReaderOf(const std::string& type) {
    for (const auto& [word, reader] : kElementReaders)
        if (word == type) return reader;
    return nullptr;
}

// Builds the panels of one file; ids missing from it are made unique within it. Values out
// of what the canvas draws safely are clamped, each with a logged line; more panels or
// elements than the settings allow fail the file.
class CanvasReader {
public:
    explicit CanvasReader(std::string fileName) : file(std::move(fileName)) {}

    std::vector<UIPanel> Panels(const orvlua::Table& list) {
        std::vector<UIPanel> out;
        Fields(list, budget).EachTable([&](const Fields& f) {
            if (out.size() == maxPanels) Refuse("panels", maxPanels, "canvas_max_panels");
            out.push_back(Panel(f));
        });
        return out;
    }

private:
    static std::string Id(const Fields& f, UniqueNames& ids, const char* base) {
        std::optional<std::string> id = f.Text("id");
        if (!id) return ids.Next(base);
        ids.Take(*id);
        return std::move(*id);
    }

    [[noreturn]] static void Refuse(const char* what, std::size_t limit, const char* setting) {
        throw std::length_error("more than " + std::to_string(limit) + " " + what + " (setting " + setting +
                                ")");
    }

    ValueReport Reporter(const std::string& what) const {
        return [this, what](const char* field) {
            LOG.Warning("[PanelFile] " + file + ": " + what + ": " + field + " out of range, clamped", 0,
                        __FILE__, __LINE__);
        };
    }

    // Past the items setting, the rest of a list is dropped with a logged line.
    template <class List>
    void CapItems(List& list, const std::string& element, const char* field) const {
        if (list.size() <= maxItems) return;
        list.resize(maxItems);
        LOG.Warning("[PanelFile] " + file + ": element \"" + element + "\": " + field + " cut to " +
                        std::to_string(maxItems) + " (setting element_max_items)",
                    0, __FILE__, __LINE__);
    }

    UIPanel Panel(const Fields& f) {
        UIPanel panel;
        panel.id = Id(f, panelIds, "Panel");
        panel.name = "Unnamed";
        f.Text("name", panel.name);
        f.Vec2("position", panel.position);
        f.Vec2("size", panel.size);
        f.Vec2("minSize", panel.minSize);
        f.Vec2("maxSize", panel.maxSize);
        f.Flag("isStatic", panel.isStatic);
        f.Flag("hasInitialPosition", panel.hasInitialPosition);
        f.Float("gridScale", panel.gridScale);
        f.Flag("visible", panel.designVisible);
        panel.visible = panel.designVisible;
        if (const std::optional<Fields> style = f.Sub("style")) {
            style->Color("bgColor", panel.bgColor);
            style->Float("alpha", panel.alpha);
            style->Float("rounding", panel.rounding);
            style->Float("padding", panel.padding);
        }
        f.Flag("borderless", panel.borderless);
        f.Flag("noTitleBar", panel.noTitleBar);
        f.Flag("noResize", panel.noResize);
        f.Flag("noMove", panel.noMove);
        f.Flag("noScrollbar", panel.noScrollbar);
        f.Flag("noCollapse", panel.noCollapse);
        f.Flag("noBackground", panel.noBackground);
        f.Flag("HorisontalScrollbar", panel.HorisontalScrollbar);
        ClampPanelValues(panel, Reporter("panel \"" + panel.id + "\""));
        if (const std::optional<Fields> elements = f.Sub("elements")) {
            elements->EachTable([&](const Fields& e) {
                if (std::unique_ptr<UIElement> element = Element(e))
                    panel.elements.push_back(std::move(element));
            });
        }
        return panel;
    }

    // The element of a known type, else null.
    std::unique_ptr<UIElement> Element(const Fields& f) {
        const std::optional<std::string> type = f.Text("type");
        const ElementReader reader = type ? ReaderOf(*type) : nullptr;
        if (!reader) return nullptr;
        if (++elements > maxElements) Refuse("elements", maxElements, "canvas_max_elements");
        std::unique_ptr<UIElement> element = reader(f);
        element->id = Id(f, elementIds, "Element");
        f.Vec2("position", element->position);
        f.Vec2("size", element->size);
        f.Flag("safeMode", element->safeMode);
        if (const std::optional<Fields> style = f.Sub("elementStyle")) ReadElementStyle(*style, *element);
        if (auto* combo = dynamic_cast<UIComboBox*>(element.get()))
            CapItems(combo->options, element->id, "items");
        if (auto* image = dynamic_cast<UIImage*>(element.get()))
            CapItems(image->imagePaths, element->id, "imagePaths");
        element->ClampValues(Reporter("element \"" + element->id + "\""));
        return element;
    }

    std::string file;
    const std::size_t maxPanels = MaxPanelsPerFile();
    const std::size_t maxElements = MaxElementsPerFile();
    const std::size_t maxItems = MaxElementItems();
    std::size_t elements = 0;
    ReadBudget budget;
    UniqueNames panelIds;
    UniqueNames elementIds;
};

// Where a panel file lies on disk: a bare "scripts/..." in "../scripts/...".
std::string DiskPath(const std::string& path) {
    return path.starts_with("scripts/") ? "../" + path : path;
}

// Runs text as a panel file and builds its panels into out; false with the diagnostic line
// in error.
bool ReadPanelFile(std::string_view text, const std::string& chunkName, std::vector<UIPanel>& out,
                   std::string& error) {
    constexpr const char* kLoadError = "Lua load error: ";
    const std::string fileName = chunkName.starts_with('@') ? chunkName.substr(1) : chunkName;
    try {
        orvlua::State state(orvlua::Libs::Base, fileName);
        const orvlua::RunResult run = orvlua::RunChunk(state, text, chunkName);
        if (!run.Ok()) {
            error = kLoadError + run.ErrorText();
            return false;
        }
        const std::optional<orvlua::Table> list = orvlua::GetGlobal<orvlua::Table>(state, "panels");
        if (!list) {
            error = "[Lua] 'panels' table not found!";
            return false;
        }
        out = CanvasReader(fileName).Panels(*list);
        return true;
    } catch (const orvlua::Error& e) {  // a metamethod raised, or the budget ran out in one
        error = kLoadError + e.LuaMessage();
    } catch (const std::exception& e) {  // a bad "x, y, z", too many entries, no memory
        error = kLoadError + fileName + ": " + e.what();
    }
    return false;
}

}  // namespace

std::array<float, 3> ParseVec3Text(const std::string& text) {
    std::array<float, 3> out{};
    std::string_view rest(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::size_t comma = rest.find(',');
        const bool last = i + 1 == out.size();
        // Every part but the last ends at a comma, the last at the end of the text.
        const std::optional<double> number = (comma == std::string_view::npos) == last
                                                 ? ParseWholeNumber(rest.substr(0, comma))
                                                 : std::nullopt;
        if (!number) throw std::invalid_argument("not three numbers \"x, y, z\": \"" + text + "\"");
        out[i] = ToFloat(*number);
        if (!last) rest.remove_prefix(comma + 1);
    }
    return out;
}

bool LoadCanvasPanelsFromText(std::string_view text, const std::string& chunkName) {
    std::vector<UIPanel> loaded;
    std::string error;
    if (!ReadPanelFile(text, chunkName, loaded, error)) {
        std::cerr << error << "\n";
        return false;
    }
    panels.swap(loaded);
    g_canvas.selectedPanel = g_canvas.selectedElement = -1;
    MarkCanvasSaved();
    return true;
}

bool LoadCanvasPanels(const std::string& path) {
    try {
        // The disk copy is the one the UI Editor saves, so it wins over the packed one.
        const std::string disk = DiskPath(path);
        std::string text;
        if (orv::ReadRegularFile(disk, text)) return LoadCanvasPanelsFromText(text, "@" + disk);
        std::vector<std::uint8_t> archived;
        if (!g_VFS.ReadFile(path, archived)) {
            std::cerr << "Lua load error: cannot open " << disk << "\n";
            return false;
        }
        return LoadCanvasPanelsFromText(
            std::string_view(reinterpret_cast<const char*>(archived.data()), archived.size()), path);
    } catch (const std::exception& e) {  // no memory for the bytes or the canvas
        std::cerr << "Lua load error: " << e.what() << "\n";
    } catch (...) {
        if (orvlua::IsLuaUnwind()) throw;
        std::cerr << "Lua load error: " << orvlua::kUnknownException << "\n";
    }
    return false;
}
