// Writing and reading the UI state file (see ui_state_file.h). The file is read as data:
// text only, in a fresh state with the base library alone, under the data limits.
#include "orvEditor/ui_state_file.h"

#include <array>
#include <cmath>
#include <iostream>
#include <optional>
#include <unordered_map>
#include <variant>

#include "canvas_support.h"
#include "orvCore/file_io.h"
#include "orvCore/number_text.h"
#include "orvEditor/canvas_ui.h"
#include "orvEditor/label_localization.h"
#include "orvEditor/lua_text.h"
#include "orvEditor/ui_state_keys.h"
#include "orvEditor/value_elements.h"
#include "orvLua/orvlua.h"

namespace {

// One entry: a 3-float drag's value, a number, or a combo box's row.
using StateValue = std::variant<std::array<float, 3>, float, int>;
using StateEntries = std::unordered_map<std::string, StateValue>;

enum class ReadOutcome { Ok, LoadError, NoTable };

// The entry of one table value: three numbers or a number; none for any other shape.
std::optional<StateValue> EntryValue(const orvlua::Slot& value) {
    if (const std::optional<double> number = value.Get<double>()) return static_cast<float>(*number);
    const std::optional<orvlua::Table> table = value.Get<orvlua::Table>();
    if (!table || table->Length() != 3) return std::nullopt;
    std::array<float, 3> parts{};
    for (int i = 0; i < 3; ++i) {
        const std::optional<double> part = table->Get<double>(i + 1);
        if (!part) return std::nullopt;
        parts[i] = static_cast<float>(*part);
    }
    return parts;
}

// The string-keyed entries of the file's table ui_state; error holds the text of a file
// that cannot be read or run.
ReadOutcome ReadStateFile(const std::string& path, StateEntries& entries, std::string& error) {
    try {
        std::string text;
        if (!orv::ReadRegularFile(path, text)) {
            error = "cannot open " + path;
            return ReadOutcome::LoadError;
        }
        orvlua::State state(orvlua::Libs::Base, path);
        const orvlua::RunResult run = orvlua::RunChunk(state, text, "@" + path);
        if (!run.Ok()) {
            error = run.ErrorText();
            return ReadOutcome::LoadError;
        }
        const std::optional<orvlua::Table> table =
            orvlua::Table::Globals(state.Raw()).Get<orvlua::Table>("ui_state");
        if (!table) return ReadOutcome::NoTable;
        table->ForEachPair([&](const orvlua::Slot& key, const orvlua::Slot& value) {
            const std::optional<std::string> name = key.Get<std::string>();
            if (!name) return;
            if (std::optional<StateValue> entry = EntryValue(value)) entries[*name] = *entry;
        });
    } catch (const std::exception& e) {  // over a limit of the file, or no memory
        entries.clear();
        error = *e.what() ? e.what() : "Unknown exception";
        return ReadOutcome::LoadError;
    }
    return ReadOutcome::Ok;
}

// Calls visit(element, key) for each drag, float slider and combo box of every panel, with
// the key the element records when it changes.
template <class Visit>
void ForEachStateElement(Visit&& visit) {
    for (UIPanel& panel : panels)
        for (const std::unique_ptr<UIElement>& element : panel.elements) {
            if (auto* drag = dynamic_cast<UIDragFloat3*>(element.get()))
                visit(*drag, canvas::EffectiveStateKey(drag->stateKey, drag->label));
            else if (auto* slider = dynamic_cast<UISliderFloat*>(element.get()))
                visit(*slider, canvas::EffectiveStateKey(slider->stateKey, slider->label));
            else if (auto* combo = dynamic_cast<UIComboBox*>(element.get()))
                visit(*combo, combo->label);
        }
}

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;  // clang before 17 deduces no aggregate

// Nine significant digits read back as the same float; a "-nan" or "inf" would not read
// back and would lose the whole file.
std::string NumberText(float value) {
    return std::isfinite(value) ? orv::FormatGeneral(value, 9) : "0";
}

std::string ValueText(const StateValue& value) {
    return std::visit(
        Overloaded{[](const std::array<float, 3>& v) {
                       return "{ " + NumberText(v[0]) + ", " + NumberText(v[1]) + ", " + NumberText(v[2]) +
                              " }";
                   },
                   [](float v) { return NumberText(v); }, [](int v) { return std::to_string(v); }},
        value);
}

// The whole file: 3-float entries, then numbers, then rows, each group in the map's order.
std::string FormatStateFile(const StateEntries& entries) {
    std::string text = "ui_state = {\n";
    for (std::size_t group = 0; group < std::variant_size_v<StateValue>; ++group)
        for (const auto& [key, value] : entries)
            if (value.index() == group) text += "    [" + LuaQuote(key) + "] = " + ValueText(value) + ",\n";
    return text + "}\n";
}

void LoadComboRow(UIComboBox& combo, float row) {
    if (row != std::trunc(row) || row < 0 || row >= static_cast<float>(combo.options.size())) return;
    *combo.selectedIndex = static_cast<int>(row);
    if (row == 0) LoadLabelTranslations("eng");
    if (row == 1) LoadLabelTranslations("ua");
}

}  // namespace

void Flush(const std::string& path) {
    if (g_changedStateKeys.empty()) return;
    StateEntries entries;
    std::string ignored;
    ReadStateFile(path, entries, ignored);  // a file that cannot be run counts as empty
    const auto changed = [](const std::string& key) { return g_changedStateKeys.count(key) != 0; };
    ForEachStateElement(Overloaded{[&](const UIDragFloat3& drag, const std::string& key) {
                                       if (changed(key)) entries[key] = *drag.value;
                                   },
                                   [&](const UISliderFloat& slider, const std::string& key) {
                                       if (changed(key)) entries[key] = *slider.value;
                                   },
                                   [&](const UIComboBox& combo, const std::string& key) {
                                       if (changed(key)) entries[key] = *combo.selectedIndex;
                                   }});
    if (!orv::WriteFileAtomically(path, FormatStateFile(entries))) {
        std::cerr << "[Flush] Cannot open file: " << path << "\n";
        return;
    }
    g_changedStateKeys.clear();
}

void LoadUIState(const std::string& path) {
    StateEntries entries;
    std::string error;
    const ReadOutcome outcome = ReadStateFile(path, entries, error);
    if (outcome == ReadOutcome::LoadError) {
        std::cerr << "[LoadUIState] Lua load error: " << error << "\n";
        return;
    }
    if (outcome == ReadOutcome::NoTable) {
        std::cerr << "[LoadUIState] 'ui_state' not found!\n";
        return;
    }
    const auto find = [&](const std::string& key) -> const StateValue* {
        const auto it = entries.find(key);
        return it == entries.end() ? nullptr : &it->second;
    };
    ForEachStateElement(Overloaded{[&](UIDragFloat3& drag, const std::string& key) {
                                       if (const auto* value = std::get_if<std::array<float, 3>>(find(key)))
                                           *drag.value = *value;
                                   },
                                   [&](UISliderFloat& slider, const std::string& key) {
                                       if (const float* value = std::get_if<float>(find(key)))
                                           *slider.value = *value;
                                   },
                                   [&](UIComboBox& combo, const std::string& key) {
                                       if (const float* value = std::get_if<float>(find(key)))
                                           LoadComboRow(combo, *value);
                                   }});
}
