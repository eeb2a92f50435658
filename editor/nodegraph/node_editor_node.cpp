// Drawing one node of the edited graph and what the mouse does on it: link drags from
// output pins, drops on input pins, the variable_set value editor, select and move.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>

#include "orvCore/number_text.h"
#include "orvCore/shared_records.h"
#include "orvCore/utils.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/editor_variables.h"
#include "orvEditor/node_editor.h"
#include "orvRender/render_globals.h"

namespace {

constexpr float kPinGrabDistanceSqr = 300.0f;
constexpr ImU32 kPinBackground = IM_COL32(40, 40, 40, 255);
constexpr ImU32 kWhite = IM_COL32(255, 255, 255, 255);
constexpr ImU32 kPinLabel = IM_COL32(200, 200, 200, 230);

bool HasAlpha(ImU32 colour) {
    return ((colour >> IM_COL32_A_SHIFT) & 0xFF) != 0;
}

// ImGui marks a missing mouse with -FLT_MAX; anything that far out is no position.
bool MousePosValid(ImVec2 p) {
    return p.x >= -256000.0f && p.y >= -256000.0f;
}

// A text field edited until this frame lets go of the press that leaves it before the
// nodes are drawn, so the previous frame's text-input wish counts too.
bool EditingText() {
    return g_UIContext->IsAnyItemActive() || g_UIContext->GetIO()->WantTextInput;
}

ImU32 PinColour(std::string_view type, bool exec) {
    static std::string scratch;
    scratch.assign(type);
    return GetPortColor(scratch, exec);
}

// The lookup inserts an empty "kind" when absent, as the properties window's reads do.
bool IsVariableNode(Node& node) {
    const std::string* found = node.FindProperty("kind");
    const std::string& kind = found ? *found : node.EditProperty("kind");
    return kind == "variable" || kind == "variable_get";
}

// The type a variable node's body is coloured by: its "type", else its first output's.
std::string_view VariableTypeName(const Node& node) {
    if (const std::string* type = node.FindProperty("type")) return *type;
    if (!node.outputs.empty()) {
        static std::string key;
        key.assign("output_type_").append(node.outputs.front().name);
        if (const std::string* type = node.FindProperty(key)) return *type;
    }
    return "auto";
}

ImU32 BodyColour(std::string_view type) {
    ImU32 colour = PinColour(type, false);
    if (type == "vec3") colour = IM_COL32(50, 100, 220, 255);
    if (type == "vec2") colour = IM_COL32(30, 150, 210, 255);
    ImVec4 c = g_UIContext->ColorConvertU32ToFloat4(colour);
    c.w = 0.3f;
    return g_UIContext->ColorConvertFloat4ToU32(c);
}

void DrawTitle(ImDrawList* drawList, const Node& node, ImVec2 topLeft, const NodeLayout& layout) {
    if (ui_Font) g_UIContext->PushFont(ui_Font);
    if (!node.name.empty()) {
        const ImVec2 size = layout.titleSize;
        drawList->AddText(
            ImVec2(topLeft.x + 0.5f * (layout.width - size.x), topLeft.y + 0.5f * (28.0f - size.y)),
            IM_COL32(255, 255, 255, 210), node.name.data(), node.name.data() + node.name.size());
    }
    if (ui_Font) g_UIContext->PopFont();
}

bool ValueInputLinked(const Node& node) {
    for (std::size_t i : g_GraphExecutor.LinksTo(node.id))
        if (g_GraphExecutor.Links()[i].toPort == "value") return true;
    return false;
}

void StoreValue(Node& node, std::string& defaultValue, std::string text) {
    if (text.size() > 127) text.resize(127);
    defaultValue = text;
    node.set_property("value", text);
}

std::string JoinFixed(const float* values, int count, int decimals) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i) text += ',';
        text += orv::FormatFixed(values[i], decimals);
    }
    return text;
}

// The inline value editor of a variable_set node whose "value" input is not linked.
void DrawSetterValueEditor(Node& node, ImVec2 topLeft, const NodeLayout& layout) {
    static const std::string kInputTypeValue = "input_type_value";
    static const std::string kDefaultValue = "default_value";
    const std::string& type = node.EditProperty(kInputTypeValue);
    std::string& value = node.EditProperty(kDefaultValue);
    const float width = 0.6f * layout.width;
    g_UIContext->SetCursorScreenPos(
        ImVec2(topLeft.x + 0.5f * (layout.width - width), topLeft.y + 0.5f * layout.height));
    g_UIContext->SetNextItemWidth(width);
    g_UIContext->PushStyleColor(ImGuiCol_FrameBg, ImVec4(0.15f, 0.15f, 0.15f, 1.0f));
    char label[32];
    std::snprintf(label, sizeof label, "##val_input_%d", node.id);
    if (type == "vec3" || type == "vec2") {
        const bool three = type == "vec3";
        float values[3] = {0.0f, 0.0f, 0.0f};
        orv::ScanCommaFloats(value, three ? 3 : 2, values);
        const bool changed = three ? g_UIContext->InputFloat3(label, values, "%.3f", 0)
                                   : g_UIContext->InputFloat2(label, values, "%.3f", 0);
        if (changed) StoreValue(node, value, JoinFixed(values, three ? 3 : 2, three ? 3 : 2));
    } else {
        char buffer[128];
        std::snprintf(buffer, sizeof buffer, "%s", value.c_str());
        if (g_UIContext->InputText(label, buffer, sizeof buffer, 0) &&
            !(buffer[0] == '\0' && (type == "int" || type == "float")))
            StoreValue(node, value, buffer);
    }
    g_UIContext->PopStyleColor(1);
}

// The execution pin's dark disc with a white arrow pointing along dir (+1 right, -1 left).
void DrawExecPin(ImDrawList* drawList, ImVec2 p, float dir) {
    drawList->AddCircleFilled(p, 12.0f, kPinBackground, 16);
    drawList->AddTriangleFilled(ImVec2(p.x - 7.0f * dir, p.y - 12.0f), ImVec2(p.x - 7.0f * dir, p.y + 12.0f),
                                ImVec2(p.x + 12.0f * dir, p.y), kWhite);
}

void DrawPin(ImDrawList* drawList, const PinLayout& pin, ImVec2 p, bool exec, bool output) {
    const ImU32 colour = PinColour(pin.type, exec);
    if (!pin.label.empty()) {
        const char* begin = pin.label.data();
        const char* end = begin + pin.label.size();
        const float x = output ? p.x - g_UIContext->CalcTextSize(begin, end).x - 20.0f : p.x + 20.0f;
        drawList->AddText(ImVec2(x, p.y - 6.0f), kPinLabel, begin, end);
    }
    if (exec)
        DrawExecPin(drawList, p, output ? 1.0f : -1.0f);
    else if (HasAlpha(colour))
        drawList->AddCircleFilled(p, 10.5f, colour, 20);
}

// Ends the link drag on this input pin, linking when the pin types fit.
void DropLink(Node& node, const PinLayout& pin) {
    static std::string key;
    LinkDrag& drag = g_NodeEditorState.linkDrag;
    std::string_view sourceType = "auto";
    if (const Node* source = g_GraphExecutor.GetNodeById(drag.sourceNodeId)) {
        key.assign("output_type_").append(drag.sourcePin);
        if (const std::string* type = source->FindProperty(key)) sourceType = *type;
    }
    const std::string_view targetType = pin.type;
    if (sourceType == targetType || sourceType == "auto" || targetType == "auto" || targetType == "variant") {
        const std::string pinName(pin.name);
        const std::string typeName(sourceType);
        RunUserEdit([&] {
            g_GraphExecutor.AddLink(NodeLink{drag.sourceNodeId, drag.sourcePin, node.id, pinName});
            if (targetType == "variant" && typeName != "auto")
                node.set_property("input_type_" + pinName, typeName);
        });
    }
    drag = LinkDrag{};
}

ImVec2 PinScreenPos(ImVec2 topLeft, const PinLayout& pin) {
    return ImVec2(topLeft.x + pin.offset.x, topLeft.y + pin.offset.y);
}

void HandleOutputPins(ImDrawList* drawList, const Node& node, const NodeLayout& layout, ImVec2 topLeft,
                      ImVec2 mouse) {
    for (const PinLayout& pin : layout.outputs) {
        const ImVec2 p = PinScreenPos(topLeft, pin);
        DrawPin(drawList, pin, p, pin.type == "exec" || pin.name.starts_with("then"), true);
        if (LengthSqr(mouse, p) < kPinGrabDistanceSqr && g_UIContext->IsMouseClicked(0)) {
            LinkDrag& drag = g_NodeEditorState.linkDrag;
            drag.active = true;
            drag.sourceNodeId = node.id;
            drag.sourcePin.assign(pin.name);
        }
    }
}

// A drop may retype its own pin's property; the views of the other pins stay valid, as
// the property map never moves its values.
void HandleInputPins(ImDrawList* drawList, Node& node, const NodeLayout& layout, ImVec2 topLeft,
                     ImVec2 mouse) {
    for (const PinLayout& pin : layout.inputs) {
        const ImVec2 p = PinScreenPos(topLeft, pin);
        DrawPin(drawList, pin, p, pin.type == "exec" || pin.name == "exec", false);
        if (LengthSqr(mouse, p) < kPinGrabDistanceSqr && g_UIContext->IsMouseReleased(0) &&
            g_NodeEditorState.linkDrag.active) {
            DropLink(node, pin);
        }
    }
}

bool Contains(ImVec2 min, ImVec2 max, ImVec2 p) {
    return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y;
}

// Whether a node drawn after this one (so on top of it) lies under the mouse.
bool CoveredAt(const Node& node, ImVec2 canvasOrigin, ImVec2 mouse) {
    static NodeLayout layout;
    const auto nodes = g_GraphExecutor.Nodes();
    auto it = std::find_if(nodes.begin(), nodes.end(), [&](const Node& n) { return &n == &node; });
    if (it == nodes.end()) return false;
    for (++it; it != nodes.end(); ++it) {
        ComputeNodeLayout(*it, ui_Font, layout);
        const ImVec2 min(canvasOrigin.x + it->position.x, canvasOrigin.y + it->position.y);
        if (Contains(min, ImVec2(min.x + layout.width, min.y + layout.height), mouse)) return true;
    }
    return false;
}

void SelectAndMove(Node& node, ImVec2 min, ImVec2 max, ImVec2 canvasOrigin, ImVec2 mouse) {
    if (g_UIContext->IsMouseDown(2)) return;
    // One press, one action: a press that started a link drag moves nothing.
    if (g_UIContext->IsMouseHoveringRect(min, max, true) && g_UIContext->IsMouseClicked(0) &&
        !EditingText() && !g_NodeEditorState.linkDrag.active && !CoveredAt(node, canvasOrigin, mouse)) {
        g_GraphExecutor.selectedNodeId = node.id;
        node.dragging = true;
        node.dragOffset = SubVec2(mouse, min);
    }
    if (!g_UIContext->IsMouseDown(0)) node.dragging = false;
    if (node.dragging && MousePosValid(mouse))
        node.position = SubVec2(SubVec2(mouse, canvasOrigin), node.dragOffset);
}

}  // namespace

void DrawGraphNode(ImDrawList* drawList, Node& node, ImVec2 canvasOrigin, ImVec2 mousePos) {
    static NodeLayout layout;
    const bool variable = IsVariableNode(node);
    ComputeNodeLayout(node, ui_Font, layout);
    const ImVec2 min = AddVec2(canvasOrigin, node.position);
    const ImVec2 max(min.x + layout.width, min.y + layout.height);

    const float rounding = variable ? 20.0f : 6.0f;
    drawList->AddRectFilled(
        min, max, variable ? BodyColour(VariableTypeName(node)) : IM_COL32(30, 30, 30, 200), rounding);
    drawList->AddRect(min, max, IM_COL32(200, 200, 200, 255), rounding, 0, 1.0f);
    DrawTitle(drawList, node, min, layout);
    if (node.id == g_GraphExecutor.selectedNodeId && GetRegisteredVar<bool>("ui_editor_mode")) {
        const ImU32 outline = g_UIContext->ColorConvertFloat4ToU32(ImVec4(0.6f, 1.0f, 0.0f, 0.9f));
        if (HasAlpha(outline)) drawList->AddRect(min, max, outline, rounding, 0, 2.5f);
    }

    char id[16];
    *std::to_chars(id, id + sizeof id - 1, node.id).ptr = '\0';
    g_UIContext->PushID(id);
    const std::string* behavior = node.type == Behavior ? node.FindProperty("behavior") : nullptr;
    if (behavior && *behavior == "variable_set" && !ValueInputLinked(node))
        DrawSetterValueEditor(node, min, layout);
    g_UIContext->PopID();

    // The value editor may have inserted properties: views into the map stay valid.
    HandleOutputPins(drawList, node, layout, min, mousePos);
    HandleInputPins(drawList, node, layout, min, mousePos);
    SelectAndMove(node, min, max, canvasOrigin, mousePos);
}
