// The Node Editor's properties column: declaring graph variables, and editing the
// selected node's name, variable value, key, mouse button and event kind.
#include <algorithm>
#include <array>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orvCore/number_text.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/event_runtime.h"
#include "orvEditor/graph_variable_files.h"
#include "orvEditor/node_editor.h"
#include "orvEditor/value_conversions.h"

namespace {

// Draws the properties column beside the canvas and closes the window after it. On each frame
// DrawNodeEditorProperties shows the variable form, then looks up the selected node, and
// DrawSelectedNode picks the widgets by that node's "kind" property and type. The widgets write
// straight into the node through the references EditProperty returns, so there is no apply step.
// Text being typed lives in the buffers of g_NodeEditorState, which outlast the frame.
constexpr int kDefaultOpen = ImGuiTreeNodeFlags_DefaultOpen;

struct VariableType {
    const char* name;
    const char* defaultValue;
};

// The defaults are text: a vector's numbers are parted by commas, the form ScanCommaFloats reads
// and JoinFixed writes.
const VariableType kVariableTypes[] = {{"int", "0"},       {"float", "0.0"},  {"char", ""},
                                       {"string", "text"}, {"bool", "false"}, {"vec3", "0.0,0.0,0.0"},
                                       {"vec2", "0.0,0.0"}};

// PropertyCombo stores these strings as they stand in the node, so changing a spelling changes
// what is kept in its "kind" property.
constexpr std::array<std::string_view, 3> kKeyKinds = {"key_down", "key_up", "key_held"};
constexpr std::array<std::string_view, 3> kButtons = {"Left", "Right", "Middle"};
constexpr std::array<std::string_view, 3> kMouseKinds = {"mouse_down", "mouse_up", "mouse_held"};

// The key table's names, sorted; copied once on first use.
const std::vector<std::string_view>& SortedKeyNames() {
    // The list holds views, so the key table's text must stay in place while the program runs;
    // names added after the first call do not appear.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> list;
        for (const auto& entry : KeyNameTable()) list.push_back(entry.first);
        std::sort(list.begin(), list.end());
        return list;
    }();
    return names;
}

void DrawVariablesSection() {
    char* name = g_NodeEditorState.newVariableName;
    // The size is taken from the array member, since sizeof on the local pointer would give only a
    // pointer's size.
    g_UIContext->InputText("Name", name, sizeof g_NodeEditorState.newVariableName);
    g_UIContext->TextUnformatted("Select Type:");
    // Sized to its rows: a child of height 0 would fill the column and push the node
    // properties out of sight.
    const float height = std::size(kVariableTypes) * g_UIContext->GetTextLineHeightWithSpacing();
    // EndChild below is owed even when BeginChild returns false, so it stands outside the if.
    if (g_UIContext->BeginChild("TypeList", ImVec2(0, height), false)) {
        for (const VariableType& type : kVariableTypes)
            if (g_UIContext->Selectable(type.name)) DeclareVariable(type.name, type.defaultValue);
    }
    g_UIContext->EndChild();
    g_UIContext->Separator();
}

// A combo over options showing property's entry (the first option when it is none of
// them); a choice is stored in property.
template <class Options>
void PropertyCombo(const char* label, const Options& options, std::string& property) {
    // Needs at least one option. Showing the first one does not store it: an empty "button"
    // displays "Left" but stays empty until the user picks an entry.
    std::string_view shown = options[0];
    for (std::string_view option : options)
        if (option == property) shown = option;
    // BeginCombo wants a terminated string, which a string_view does not promise; the static
    // buffer keeps its capacity between calls.
    static std::string preview;
    preview.assign(shown);
    if (!g_UIContext->BeginCombo(label, preview.c_str())) return;
    static std::string item;
    for (std::string_view option : options) {
        item.assign(option);
        const bool current = option == shown;
        if (g_UIContext->Selectable(item.c_str(), current)) property.assign(option);
        if (current) g_UIContext->SetItemDefaultFocus();
    }
    g_UIContext->EndCombo();
}

// Fills the name buffer when the selection moved to another node; a variable node then
// shows its registered value unless it already holds one of its own.
void RefreshNameBuffer(Node& node) {
    // Without this test the buffer would be refilled from the node on each frame, and the value
    // below would be reset again while the user edits it.
    if (g_NodeEditorState.nodeNameSourceId == node.id) return;
    std::snprintf(g_NodeEditorState.nodeNameBuffer, sizeof g_NodeEditorState.nodeNameBuffer, "%s",
                  node.name.c_str());
    g_NodeEditorState.nodeNameSourceId = node.id;
    if (node.EditProperty("kind") != "variable") return;
    const RegisteredVar* variable = g_GraphVariables.GetLocalVariable(node.name);
    if (!variable) return;
    std::string& value = node.EditProperty("value");
    // An empty text, "0" and "false" count as not set: with a registered value of 5, a node
    // holding "0" takes the 5, while one holding "7" keeps its own.
    if (value.empty() || value == "0" || value == "false") value = VarValueToString(*variable);
}

std::string JoinFixed(std::span<const float> values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) text += ',';
        text += orv::FormatFixed(values[i], 3);
    }
    return text;
}

void DrawVariableValue(Node& node) {
    // Both references are held together although the second EditProperty may insert an entry; that
    // works because the property map never moves its values.
    std::string& value = node.EditProperty("value");
    const std::string& type = node.EditProperty("type");
    if (type == "vec3" || type == "vec2") {
        const bool three = type == "vec3";
        float values[3] = {0.0f, 0.0f, 0.0f};
        // The array starts at zero, so a component the scan leaves unwritten shows as 0.
        orv::ScanCommaFloats(value, three ? 3 : 2, values);
        const bool changed = three ? g_UIContext->InputFloat3("Value (vec3)", values, "%.3f", 0)
                                   : g_UIContext->InputFloat2("Value (vec2)", values, "%.3f", 0);
        // Written back only on a change, so merely selecting a node does not reformat its stored
        // text.
        if (changed) value = JoinFixed(std::span<const float>(values, three ? 3 : 2));
        return;
    }
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%s", value.c_str());
    if (g_UIContext->InputText("Value", buffer, sizeof buffer)) value = buffer;
}

void DrawSelectedNode(Node& node) {
    g_UIContext->TextUnformatted("Node Name:");
    // Must come before the InputText, which would otherwise show the previously selected node's
    // name.
    RefreshNameBuffer(node);
    char* buffer = g_NodeEditorState.nodeNameBuffer;
    if (g_UIContext->InputText("##NodeName", buffer, sizeof g_NodeEditorState.nodeNameBuffer)) {
        node.name = buffer;
        NoteGraphEdit();  // compiled calls know nodes by name
    }
    // "kind" has two uses: "variable" marks a variable node here, while on key and mouse nodes the
    // combos below keep the event in it, such as "key_up".
    if (node.EditProperty("kind") == "variable") DrawVariableValue(node);
    if (node.type == KeyPress) {
        g_UIContext->TextUnformatted("Key:");
        PropertyCombo("##KeyCombo", SortedKeyNames(), node.EditProperty("key"));
        g_UIContext->TextUnformatted("Key Event:");
        PropertyCombo("##KeyKindCombo", kKeyKinds, node.EditProperty("kind"));
    } else if (node.type == MouseClick) {
        g_UIContext->TextUnformatted("Mouse Button:");
        PropertyCombo("##MouseCombo", kButtons, node.EditProperty("button"));
        g_UIContext->TextUnformatted("Mouse Event:");
        PropertyCombo("##MouseKindCombo", kMouseKinds, node.EditProperty("kind"));
    }
}

}  // namespace

void DeclareVariable(const char* type, const char* defaultValue) {
    char* buffer = g_NodeEditorState.newVariableName;
    const std::string name = UniqueVariableName(buffer, g_NodeEditorState.nameCounter, g_LocalVarNames);
    // The name actually used goes back into the input field, so the user sees it when it differs
    // from what was typed.
    std::snprintf(buffer, sizeof g_NodeEditorState.newVariableName, "%s", name.c_str());
    // If creation throws std::length_error, KeepNodeInView is skipped and RunUserEdit reports the
    // message; the name field keeps the new name.
    RunUserEdit([&] {
        KeepNodeInView(
            CreateVariableNode(g_GraphExecutor, name, type, defaultValue, g_NodeEditorState.newNodePosition));
    });
}

// Expects the window to be open with its two columns set up and the canvas already drawn in the
// first. Nothing may be drawn into the window after this call.
void DrawNodeEditorProperties() {
    g_UIContext->NextColumn();
    g_UIContext->PushStyleColor(ImGuiCol_ChildBg, ImVec4(0.1f, 0.1f, 0.1f, 1.0f));
    if (g_UIContext->BeginChild("Node Editor Properties", ImVec2(0, 600), true)) {
        if (g_UIContext->CollapsingHeader("Variables", kDefaultOpen)) DrawVariablesSection();
        // Looked up after the variables section, which may have added a node, so no pointer is
        // held across that change. An id that finds no node simply hides the section.
        Node* node = g_GraphExecutor.selectedNodeId == -1
                         ? nullptr
                         : g_GraphExecutor.GetNodeById(g_GraphExecutor.selectedNodeId);
        if (node && g_UIContext->CollapsingHeader("Node Properties", kDefaultOpen)) {
            // Widgets per node: a field still being edited must not write into the next node.
            g_UIContext->PushID(node->id);
            DrawSelectedNode(*node);
            g_UIContext->PopID();
        }
    }
    g_UIContext->EndChild();
    g_UIContext->PopStyleColor(1);
    // Matches the Begin in DrawNodeEditor, which therefore calls End itself only for a hidden
    // window or after an exception.
    g_UIContext->End();
}
