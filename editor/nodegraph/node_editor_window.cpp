// The "Node Editor" window: toolbar (run, close, stop, save, script name), the pannable
// canvas with its "AddNodePopup" palette, the nodes, the links and the dragged link's
// preview, and the Delete key. The window ends in the properties column it draws last.
#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cstdio>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>

#include "orvCore/graph_variable_registry.h"
#include "orvCore/logger.h"
#include "orvCore/shared_records.h"
#include "orvCore/utils.h"
#include "orvCore/variable_registry.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/editor_variables.h"
#include "orvEditor/function_registry.h"
#include "orvEditor/graph_execution.h"
#include "orvEditor/graph_variable_files.h"
#include "orvEditor/node_editor.h"
#include "orvEditor/node_factory.h"
#include "orvRender/render_globals.h"

namespace {

// Runs the full-screen node editor for one frame: toolbar, canvas, then the properties column,
// which also ends the window. The canvas corner plus the pan offset gives the origin that nodes,
// links and the link preview are drawn from; it is kept in g_NodeEditorState with the canvas
// bounds so that KeepNodeInView can use it elsewhere. Additions from the palette go through
// RunUserEdit, which turns a std::length_error into a message, and other standard exceptions end
// the window early in DrawNodeEditor. Input is handled while drawing, so the order of the calls
// matters.
constexpr int kWindowFlags =
    ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse;
constexpr int kDeleteKey = 522;  // ImGuiKey_Delete in 1.89 numbering
constexpr const char* kUnsavedPopup = "Unsaved Changes";
constexpr const char* kScriptNameLabel = "Script Name";
// Larger than the 12 pixel radius of an execution pin's disc, so a node pushed to the edge still
// shows its pins whole.
constexpr float kPinMargin = 16.0f;

// Only the keywords are searched, not the label. They must be lower case, because the search text
// is lowered before it is compared.
struct PaletteEntry {
    const char* label;
    std::int32_t kind;
    const char* keywords;  // blank-separated
};

const PaletteEntry kPalette[] = {
    {"Entry", Entry, "entry"},
    {"Condition", Condition, "condition"},
    {"Tick", Tick, "tick"},
    {"Timer", Timer, "timer"},
    {"KeyPress", KeyPress, "keypress key"},
    {"MouseClick", MouseClick, "mouseclick mouse"},
    {"DelayInterp", DelayInterp, "delayinterp delay"},
    {"MoveTo", MoveTo, "move moveto towards approach count value"},
};

void RunGraph() {
    // One set serves the whole run, so what one Entry node's run records in it is still there for
    // the next Entry node.
    VisitedSet visited;
    // Running nodes may add nodes: index the list afresh each time.
    for (std::size_t i = 0; i < g_GraphExecutor.Nodes().size(); ++i) {
        const Node& node = g_GraphExecutor.Nodes()[i];
        if (node.type == Entry) ExecuteNode(g_GraphExecutor, node.id, visited);
    }
    // Set last, so an exception from a node leaves the flag as it was.
    g_GraphExecutor.running = true;
}

// Asks, for an open or a close waiting on unsaved changes, whether to save them first; the
// question is modal, so nothing else changes the graph meanwhile.
void DrawUnsavedQuestion() {
    NodeEditorState& state = g_NodeEditorState;
    // The request is used up here, so the popup is opened once and not again on each frame it is
    // showing.
    if (state.askUnsaved) g_UIContext->OpenPopup(kUnsavedPopup);
    state.askUnsaved = false;
    // Also reached when the popup was dismissed without a button; the waiting action is then
    // dropped and cannot run later.
    if (!g_UIContext->BeginPopupModal(kUnsavedPopup, ImGuiWindowFlags_AlwaysAutoResize)) {
        state.pendingAction = PendingAction::None;
        return;
    }
    g_UIContext->TextUnformatted("The graph has unsaved changes. Save them first?");
    // Each result is kept in its own variable: joining the three calls with || would stop drawing
    // the remaining buttons on the frame one is pressed.
    const bool save = g_UIContext->Button("Save");
    g_UIContext->SameLine();
    const bool discard = g_UIContext->Button("Discard");
    g_UIContext->SameLine();
    const bool cancel = g_UIContext->Button("Cancel");
    const bool answered = save || discard || cancel;
    if (answered) g_UIContext->CloseCurrentPopup();
    g_UIContext->EndPopup();
    // Save passes (true, true), Discard (false, true) and Cancel (false, false). Called after
    // EndPopup, so the popup's Begin and End are already paired whatever the answer sets off.
    if (answered) AnswerUnsavedChanges(save, !cancel);
}

void DrawToolbar() {
    // A scale near zero counts as unset and becomes 1; a scale of 1.5 makes the title bar 45
    // pixels high.
    const float scale = g_UIScale < 0.01f ? 1.0f : g_UIScale;
    g_UIContext->BeginChild("NodeEditorTitleBar", ImVec2(g_UIContext->GetScreenSize().x, 30.0f * scale));
    g_UIContext->TextUnformatted("Node Editor");
    g_UIContext->EndChild();
    g_UIContext->Separator();
    if (g_UIContext->Button("Run Graph")) RunGraph();
    g_UIContext->SameLine();
    if (g_UIContext->Button("Close")) RequestCloseNodeEditor();
    g_UIContext->SameLine();
    if (g_UIContext->Button("Stop Graph")) g_GraphExecutor.running = false;
    g_UIContext->SameLine();
    if (g_UIContext->Button("Save Graph")) SaveEditedGraph();
    g_UIContext->SameLine();
    auto& name = g_GraphExecutor.scriptNameBuffer;
    // Leaves room for the label, which the default width pushes past the window's edge.
    g_UIContext->SetNextItemWidth(-g_UIContext->CalcTextSize(kScriptNameLabel).x -
                                  g_UIContext->GetStyle().ItemInnerSpacing.x);
    g_UIContext->InputText(kScriptNameLabel, name.data(), name.size());
    // Comes after the buttons so that a question raised by Close can open in the same frame.
    DrawUnsavedQuestion();
}

// Text lower-cased into out, a buffer kept between frames.
const std::string& Lowered(std::string& out, std::string_view text) {
    out.assign(text);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes above 127 may be as plain char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The search text must already be lower case; an empty one matches every name.
bool NameMatches(std::string_view search, const std::string& name) {
    static std::string lower;
    return Lowered(lower, name).find(search) != std::string::npos;
}

// A "Var: " row with its Get and Set choices, each under the row's own id (a local and a
// global variable may share a name).
template <class Variables>
void VariableRows(const Variables& variables, bool isLocal, std::string_view search, std::string& label) {
    g_UIContext->PushID(isLocal ? "local" : "global");
    for (const auto& entry : variables) {
        const std::string& name = entry.first;  // named, not bound: the lambdas below capture it
        const auto& variable = entry.second;
        // Skipped before PushID, so a filtered row leaves the id stack balanced.
        if (!NameMatches(search, name)) continue;
        g_UIContext->PushID(name.c_str());
        label.assign("Var: ").append(name);
        g_UIContext->TextUnformatted(label.c_str());
        g_UIContext->SameLine();
        const bool get = g_UIContext->Selectable("Get", false, 0, ImVec2(40, 0));
        g_UIContext->SameLine();
        const bool set = g_UIContext->Selectable("Set", false, 0, ImVec2(40, 0));
        g_UIContext->PopID();
        // Acts only after the row's id is popped, so a failed addition cannot leave that id on the
        // stack.
        if (get) RunUserEdit([&] { KeepNodeInView(AddVariableGetNode(name, variable, isLocal)); });
        if (set)
            RunUserEdit([&] {
                KeepNodeInView(g_GraphExecutor.CreateVariableSetNode(name, g_NodeEditorState.newNodePosition));
            });
        if (get || set) g_UIContext->CloseCurrentPopup();
    }
    g_UIContext->PopID();
}

void PaletteList(std::string_view search) {
    static std::string label;
    // A copy of the place where the palette was opened, in graph coordinates.
    const ImVec2 at = g_NodeEditorState.newNodePosition;
    int row = 0;
    for (const PaletteEntry& entry : kPalette) {
        // Built-in entries use up a number even when filtered out, so their ids 0 to 7 do not
        // shift as the search changes. Functions and templates count on from 8, matches only.
        g_UIContext->PushID(row++);
        // The match is tested first, so Selectable is not called, and no row drawn, for an entry
        // that does not fit.
        const bool chosen =
            PaletteEntryMatches(search, entry.keywords) && g_UIContext->Selectable(entry.label);
        g_UIContext->PopID();
        if (!chosen) continue;
        RunUserEdit([&] { KeepNodeInView(g_GraphExecutor.CreateNodeOfKind(entry.kind, at).id); });
        g_UIContext->CloseCurrentPopup();
    }
    // Local variables are listed whenever they match; global ones also need the switch in
    // DrawPalette.
    VariableRows(g_GraphVariables.GetVariables(), true, search, label);
    if (g_NodeEditorState.showGlobalVars) VariableRows(GetVarRegistry(), false, search, label);
    const auto& functions = GetFunctionRegistry();
    for (std::size_t i = 0; i < functions.size(); ++i) {
        if (!NameMatches(search, functions[i].name)) continue;
        label.assign("Func: ").append(functions[i].name);
        g_UIContext->PushID(row++);
        const bool chosen = g_UIContext->Selectable(label.c_str());
        g_UIContext->PopID();
        if (!chosen) continue;
        RunUserEdit([&] { KeepNodeInView(g_GraphExecutor.CreateNodeFromAutoFunction(functions[i], at)); });
        g_UIContext->CloseCurrentPopup();
    }
    for (const NodeTemplateMetadata& nodeTemplate : templateLibrary) {
        if (!NameMatches(search, nodeTemplate.name)) continue;
        label.assign("Template: ").append(nodeTemplate.name);
        g_UIContext->PushID(row++);
        const bool chosen = g_UIContext->Selectable(label.c_str());
        g_UIContext->PopID();
        if (!chosen) continue;
        std::cerr << "[NodeEditor] Node templates are not supported: " << nodeTemplate.name << "\n";
        g_UIContext->CloseCurrentPopup();
    }
}

void DrawPalette() {
    g_UIContext->TextUnformatted("Search:");
    g_UIContext->SameLine();
    g_UIContext->InputText("##search", g_NodeEditorState.searchBuffer, sizeof g_NodeEditorState.searchBuffer);
    g_UIContext->SameLine();
    // A switch, not a choice: the palette stays open.
    if (g_UIContext->Selectable("Global Vars", g_NodeEditorState.showGlobalVars, ImGuiSelectableFlags_DontClosePopups,
                                ImVec2(100, 0)))
        g_NodeEditorState.showGlobalVars = !g_NodeEditorState.showGlobalVars;
    static std::string search;
    // Lowered into a separate buffer, so the search field keeps the user's own capitals.
    Lowered(search, g_NodeEditorState.searchBuffer);
    if (g_UIContext->BeginChild("NodeListScroll", ImVec2(400, 300))) PaletteList(search);
    g_UIContext->EndChild();
}

// Must run before DrawCanvas computes the origin, so that nodes and links follow the pan in the
// same frame.
void PanAndPalette(ImVec2 cursor) {
    ImGuiIO& io = *g_UIContext->GetIO();
    const bool hovered = g_UIContext->IsWindowHovered();
    ImVec2& pan = g_NodeEditorState.panOffset;
    if (hovered && g_UIContext->IsMouseDragging(1)) pan = AddVec2(pan, io.MouseDelta);
    // Opened on the release of a right click that did not drag: opening on the press
    // would put the palette over the window and block the right-button pan.
    const float threshold = io.MouseDragThreshold;
    // New nodes go where the palette was opened, not where its entry is clicked.
    if (hovered && g_UIContext->IsMouseReleased(1) && io.MouseDragMaxDistanceSqr[1] < threshold * threshold) {
        // The distance is the farthest the mouse got during the press: with a threshold of 6, a 5
        // pixel wobble gives 25 < 36 and opens the palette, while a long drag that returns to its
        // start does not.
        g_UIContext->OpenPopup("AddNodePopup");
        // The inverse of how nodes are drawn: mouse at 500, canvas corner at 100 and pan of 50
        // give 350, and 100 + 50 + 350 is 500 again.
        g_NodeEditorState.newNodePosition = SubVec2(SubVec2(io.MousePos, cursor), pan);
    }
    if (g_UIContext->BeginPopup("AddNodePopup")) {
        DrawPalette();
        g_UIContext->EndPopup();
    }
    // The middle button pans as well; SelectAndMove ignores nodes while it is held, so such a drag
    // does not move them.
    if (hovered && g_UIContext->IsMouseDragging(2)) pan = AddVec2(pan, io.MouseDelta);
}

void DrawLinkPreview(ImDrawList* drawList, ImVec2 origin, ImVec2 mouse) {
    LinkDrag& drag = g_NodeEditorState.linkDrag;
    // The source node may have been removed during the drag; then no curve is drawn.
    if (drag.active && g_GraphExecutor.GetNodeById(drag.sourceNodeId)) {
        const ImVec2 start = GetPinScreenPos(drag.sourceNodeId, drag.sourcePin, true, origin);
        // The control points lie 40 pixels out sideways, so the curve leaves the pin to the right
        // and reaches the mouse from the left: from (100, 50) to (300, 80) they are (140, 50) and
        // (260, 80).
        drawList->AddBezierCubic(start, ImVec2(start.x + 40.0f, start.y), ImVec2(mouse.x - 40.0f, mouse.y),
                                 mouse, IM_COL32(255, 255, 0, 255), 2.0f);
    }
    // Must come after the nodes are drawn: input pins look for an active drag on the frame of the
    // release, and clearing it sooner would lose the drop.
    if (!g_UIContext->IsMouseDown(0)) drag = LinkDrag{};
}

// Delete removes the selected node with its links; a name's last variable node takes its
// variable along.
void HandleDeleteKey() {
    const std::int32_t selected = g_GraphExecutor.selectedNodeId;
    // An active widget keeps the key for itself, so Delete in a text field does not remove a node.
    // The false turns off key repeat: holding the key removes one node.
    if (selected == -1 || g_UIContext->IsAnyItemActive() || !g_UIContext->IsKeyPressed(kDeleteKey, false))
        return;
    // Either the mouse over the window or the keyboard focus in it is enough; only when both are
    // missing is the key ignored.
    if (!g_UIContext->IsWindowHovered(ImGuiHoveredFlags_ChildWindows) &&
        !g_UIContext->IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows))
        return;
    DeleteNode(selected);
    g_GraphExecutor.selectedNodeId = -1;
}

// Counts only nodes whose kind is "variable"; a node of another kind with the same name does not
// keep the variable alive.
bool HasVariableNodeNamed(const std::string& name) {
    for (const Node& node : g_GraphExecutor.Nodes()) {
        const std::string* kind = node.FindProperty("kind");
        if (node.name == name && kind && *kind == "variable") return true;
    }
    return false;
}

void DrawCanvas() {
    const ImVec2 cursor = g_UIContext->GetCursorScreenPos();
    const ImVec2 avail = g_UIContext->GetContentRegionAvail();
    PanAndPalette(cursor);
    const ImVec2 origin = AddVec2(cursor, g_NodeEditorState.panOffset);
    // Set after PanAndPalette, so a node just added from the palette was fitted to the previous
    // frame's origin and bounds.
    g_NodeEditorState.canvasOrigin = origin;
    g_NodeEditorState.canvasMin = cursor;
    g_NodeEditorState.canvasMax = AddVec2(cursor, avail);
    const ImVec2 mouse = g_UIContext->GetIO()->MousePos;
    ImDrawList* drawList = g_UIContext->GetWindowDrawList();
    // Keeps nodes and links from painting over the toolbar and the properties column.
    drawList->PushClipRect(cursor, AddVec2(cursor, avail), true);
    // Drawing never adds or removes nodes; DrawGraphNode may only append links.
    for (Node& node : g_GraphExecutor.Nodes()) DrawGraphNode(drawList, node, origin, mouse);
    DrawLinks(drawList, origin);
    DrawLinkPreview(drawList, origin, mouse);
    drawList->PopClipRect();
    // Left until the loop over the nodes is finished, since it may remove one of them.
    HandleDeleteKey();
}

void DrawWindowBody() {
    DrawToolbar();
    g_UIContext->Columns(2, "NodeEditorColumns");
    DrawCanvas();
    DrawNodeEditorProperties();
}

}  // namespace

void DeleteNode(std::int32_t id) {
    const Node* node = g_GraphExecutor.GetNodeById(id);
    if (!node) return;
    const std::string* kind = node->FindProperty("kind");
    const bool variable = kind && *kind == "variable";
    // The name is copied and the kind reduced to a flag before RemoveNode, after which the
    // pointers into the node no longer hold.
    const std::string name = node->name;
    g_GraphExecutor.RemoveNode(id);
    // Tested after the removal, so the node itself is not counted. With two variable nodes named
    // "score", deleting the first keeps the variable and deleting the second drops it from the
    // name set, the registry and the vars file.
    if (!variable || HasVariableNodeNamed(name)) return;
    g_LocalVarNames.erase(name);
    g_GraphVariables.UnregisterVariable(name);
    RemoveVarFromVarsFile(name, g_NodeEditorState.currentScriptPath);
}

void KeepNodeInView(std::int32_t id) {
    Node* node = g_GraphExecutor.GetNodeById(id);
    const NodeEditorState& state = g_NodeEditorState;
    // Bounds with no area, as before a canvas has been drawn, give nothing to fit into, so the
    // position stays.
    if (!node || state.canvasMax.x <= state.canvasMin.x || state.canvasMax.y <= state.canvasMin.y) return;
    const NodeLayout layout = ComputeNodeLayout(*node, ui_Font);
    // The pins stand out of the body by their radius.
    const ImVec2 low = AddVec2(SubVec2(state.canvasMin, state.canvasOrigin), ImVec2(kPinMargin, kPinMargin));
    // With the canvas from 0 to 800, the origin at 0 and a node 200 wide, x may run from 16 to 800
    // - 216 = 584, so a node at 700 moves to 584.
    const ImVec2 high = SubVec2(SubVec2(state.canvasMax, state.canvasOrigin),
                                ImVec2(layout.width + kPinMargin, layout.height + kPinMargin));
    // std::clamp needs its lower bound not to exceed the upper. In a canvas 150 wide that same
    // node has a high of -66, and the max raises it to 16, so the top left corner stays in view.
    node->position.x = std::clamp(node->position.x, low.x, std::max(low.x, high.x));
    node->position.y = std::clamp(node->position.y, low.y, std::max(low.y, high.y));
}

// Runs the edit at once, so lambdas may capture locals by reference. Only std::length_error is
// handled here, and nothing is rolled back: what the edit did before throwing remains.
void RunUserEdit(const std::function<void()>& edit) {
    try {
        edit();
    } catch (const std::length_error& error) {
        const std::string text = std::string("Not added: ") + error.what();
        // The toast is optional, as the reporter may be null; the log gets the message either way.
        if (g_ToastReporter) g_ToastReporter->Push(text, 3.0f);
        LOG.Warning("[NodeEditor] " + text, 0, "node_editor_window.cpp", __LINE__);
    }
}

bool PaletteEntryMatches(std::string_view search, std::string_view keywords) {
    if (search.empty()) return true;
    while (!keywords.empty()) {
        const std::size_t blank = keywords.find(' ');
        // Each word is tested alone, so "appr" finds "approach" but "move to" finds nothing, as no
        // word contains a blank. For the last word blank is npos and substr takes all that is
        // left.
        if (keywords.substr(0, blank).find(search) != std::string_view::npos) return true;
        // Without this stop, npos + 1 would wrap to 0, remove nothing and loop forever.
        if (blank == std::string_view::npos) break;
        keywords.remove_prefix(blank + 1);
    }
    return false;
}

void DrawNodeEditor() {
    g_UIContext->SetNextWindowPos(ImVec2(0, 0));
    g_UIContext->SetNextWindowSize(g_UIContext->GetScreenSize());
    g_UIContext->SetNextWindowBgAlpha(0.95f);
    const bool visible = g_UIContext->Begin("Node Editor", nullptr, kWindowFlags);
    // Begin must be paired with End even when it reports that nothing is visible.
    if (!visible) {
        g_UIContext->End();
        return;
    }
    try {
        // On the normal path the window is ended inside this call, so there is no End after it.
        DrawWindowBody();
    } catch (const std::exception& e) {
        // End closes the children, popups and pushes left open inside the window first.
        g_UIContext->End();
        std::cerr << "[NodeEditor] " << e.what() << "\n";
    }
}
