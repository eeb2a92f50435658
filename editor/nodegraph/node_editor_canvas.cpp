// Node editor geometry: node sizes and pin offsets, pin screen positions, and the links
// drawn as curves that the mouse can hover and delete. Layouts are recomputed on every
// call; the scratch ones here keep their storage so a steady frame allocates nothing.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "orvCore/shared_records.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/node_editor.h"
#include "orvRender/render_globals.h"

namespace {

constexpr std::string_view kAuto = "auto";
constexpr std::string_view kExec = "exec";
constexpr float kPinStep = 25.0f;

// The property prefix + pin, or fallback when absent; scratch is the reused key buffer.
std::string_view PinType(const Node& node, std::string_view prefix, std::string_view pin,
                         std::string& scratch, std::string_view fallback) {
    scratch.assign(prefix).append(pin);
    const std::string* value = node.FindProperty(scratch);
    return value ? std::string_view(*value) : fallback;
}

// Walks one side in drawing order: the execution port (the first one named execName) at
// y 33, then every other port from y 73 (48 without one), 25 apart. visit(port, y, exec)
// returns false to stop. Returns the next free y, 0 for a side without pins (so a bare
// node is 60 high).
template <class Visit>
float WalkSide(const std::vector<NodePort>& ports, std::string_view execName, Visit visit) {
    const auto exec =
        std::find_if(ports.begin(), ports.end(), [&](const NodePort& p) { return p.name == execName; });
    float y = 48.0f;
    if (exec != ports.end()) {
        if (!visit(*exec, 33.0f, true)) return 0.0f;
        y = 73.0f;
    }
    for (const NodePort& port : ports) {
        if (port.name == execName) continue;
        if (!visit(port, y, false)) return 0.0f;
        y += kPinStep;
    }
    return ports.empty() ? 0.0f : y;
}

float LayoutSide(const Node& node, const std::vector<NodePort>& ports, std::string_view execName,
                 std::string_view typePrefix, float x, std::vector<PinLayout>& pins) {
    static std::string key;
    pins.clear();
    return WalkSide(ports, execName, [&](const NodePort& port, float y, bool exec) {
        const std::string_view type = exec ? kExec : PinType(node, typePrefix, port.name, key, kAuto);
        pins.push_back({port.name, ImVec2(x, y), type, port.label});
        return true;
    });
}

ImVec2 TitleSize(const std::string& title, ImFont* font) {
    const char* begin = title.data();
    const char* end = begin + title.size();
    if (font) return font->CalcTextSizeA(font->FontSize, FLT_MAX, 0.0f, begin, end);
    return g_UIContext->CalcTextSize(begin, end);
}

float WidthForTitle(ImVec2 title) {
    return std::max(title.x + 40.0f + 32.0f, 120.0f);
}

ImVec2 BezierPoint(ImVec2 p0, ImVec2 p1, ImVec2 p2, ImVec2 p3, float t) {
    const float u = 1.0f - t;
    const float a = u * u * u, b = 3.0f * u * u * t, c = 3.0f * u * t * t, d = t * t * t;
    return ImVec2(a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y);
}

// The pin's place as the layout gives it, without the layout's type lookups.
ImVec2 PinScreenPos(const Node& node, std::string_view pinName, bool output, ImVec2 canvasOrigin) {
    float pinY = -1.0f;
    WalkSide(output ? node.outputs : node.inputs, output ? "then0" : "exec",
             [&](const NodePort& port, float y, bool) {
                 if (port.name != pinName) return true;
                 pinY = y;
                 return false;
             });
    if (pinY < 0.0f) return ImVec2(0, 0);
    const float x = output ? WidthForTitle(TitleSize(node.name, ui_Font)) : 0.0f;
    return ImVec2(canvasOrigin.x + node.position.x + x, canvasOrigin.y + node.position.y + pinY);
}

// Whether point is within reach of the curve at all: the curve lies inside the box of its
// control points, so a point that far from the box is that far from every sample.
bool NearCurveBox(ImVec2 p0, ImVec2 p1, ImVec2 p2, ImVec2 p3, ImVec2 point, float reach) {
    const float minX = std::min(std::min(p0.x, p1.x), std::min(p2.x, p3.x)) - reach;
    const float maxX = std::max(std::max(p0.x, p1.x), std::max(p2.x, p3.x)) + reach;
    const float minY = std::min(std::min(p0.y, p1.y), std::min(p2.y, p3.y)) - reach;
    const float maxY = std::max(std::max(p0.y, p1.y), std::max(p2.y, p3.y)) + reach;
    return point.x > minX && point.x < maxX && point.y > minY && point.y < maxY;
}

// Brightens red, green and blue by 1.3, capped at 1; alpha stays.
ImU32 Highlight(ImU32 colour) {
    ImVec4 c = g_UIContext->ColorConvertU32ToFloat4(colour);
    c.x = std::min(c.x * 1.3f, 1.0f);
    c.y = std::min(c.y * 1.3f, 1.0f);
    c.z = std::min(c.z * 1.3f, 1.0f);
    return g_UIContext->ColorConvertFloat4ToU32(c);
}

}  // namespace

void ComputeNodeLayout(const Node& node, ImFont* font, NodeLayout& layout) {
    layout.titleSize = TitleSize(node.name, font);
    layout.width = WidthForTitle(layout.titleSize);
    const float inputsEnd = LayoutSide(node, node.inputs, "exec", "input_type_", 0.0f, layout.inputs);
    const float outputsEnd =
        LayoutSide(node, node.outputs, "then0", "output_type_", layout.width, layout.outputs);
    layout.height = std::max(std::max(inputsEnd, outputsEnd) + 20.0f, 60.0f);
}

NodeLayout ComputeNodeLayout(const Node& node, ImFont* font) {
    NodeLayout layout;
    ComputeNodeLayout(node, font, layout);
    return layout;
}

ImVec2 GetPinScreenPos(std::int32_t nodeId, std::string_view pinName, bool output, ImVec2 canvasOrigin) {
    const Node* node = g_GraphExecutor.GetNodeById(nodeId);
    return node ? PinScreenPos(*node, pinName, output, canvasOrigin) : ImVec2(0, 0);
}

bool BezierDistance(ImVec2 p0, ImVec2 p1, ImVec2 p2, ImVec2 p3, ImVec2 point, float& distance) {
    float best = FLT_MAX;
    for (int k = 0; k <= 32; ++k) {
        const ImVec2 b = BezierPoint(p0, p1, p2, p3, static_cast<float>(k) / 32.0f);
        const float dx = b.x - point.x, dy = b.y - point.y;
        best = std::min(best, dx * dx + dy * dy);
    }
    distance = std::sqrt(best);
    return true;
}

void DrawLinks(ImDrawList* drawList, ImVec2 canvasOrigin) {
    static std::string key;
    const ImVec2 mouse = g_UIContext->GetIO()->MousePos;
    const auto& links = g_GraphExecutor.Links();
    std::size_t hovered = links.size();
    for (std::size_t i = 0; i < links.size(); ++i) {
        const NodeLink& link = links[i];
        const Node* from = g_GraphExecutor.GetNodeById(link.fromNodeId);
        const Node* to = g_GraphExecutor.GetNodeById(link.toNodeId);
        if (!from || !to) continue;
        const ImVec2 start = PinScreenPos(*from, link.fromPort, true, canvasOrigin);
        const ImVec2 end = PinScreenPos(*to, link.toPort, false, canvasOrigin);
        const ImVec2 c1(start.x + 40.0f, start.y), c2(end.x - 40.0f, end.y);
        key.assign("output_type_").append(link.fromPort);
        const std::string* type = from->FindProperty(key);
        static const std::string kVariant = "variant";
        ImU32 colour = GetPortColor(type ? *type : kVariant, false);
        float thickness = 5.0f;
        float distance = FLT_MAX;
        if (NearCurveBox(start, c1, c2, end, mouse, 10.0f))
            BezierDistance(start, c1, c2, end, mouse, distance);
        if (distance < 10.0f) {
            hovered = i;
            colour = Highlight(colour);
            thickness = 10.0f;
        }
        if ((colour >> IM_COL32_A_SHIFT) & 0xFF)
            drawList->AddBezierCubic(start, c1, c2, end, colour, thickness);
    }
    if (hovered < links.size() && g_UIContext->IsMouseClicked(2)) g_GraphExecutor.RemoveLinkAt(hovered);
}
