// The Node Editor: node and pin geometry, link drawing and picking, node drawing with
// its mouse handling, the "Node Editor" window with its palette and the properties
// column. Everything works on g_GraphExecutor and g_NodeEditorState, on the frame
// thread, between the UI context's frame begin and end.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct Node;

// One drawn pin. The views point into the node (its port and its properties) and stay
// valid until that node next changes.
struct PinLayout {
    std::string_view name;
    ImVec2 offset;          // from the node's top-left corner
    std::string_view type;  // "exec", the pin's type property, or "auto"
    std::string_view label;
};

struct NodeLayout {
    ImVec2 titleSize;  // the name measured as the width was
    float width = 0.0f;
    float height = 0.0f;
    std::vector<PinLayout> inputs;
    std::vector<PinLayout> outputs;
};

// The node's size and pin offsets, title measured with font (the UI context's font when
// null). The second form refills layout, reusing its storage; neither inserts properties.
NodeLayout ComputeNodeLayout(const Node& node, ImFont* font);
void ComputeNodeLayout(const Node& node, ImFont* font, NodeLayout& layout);

// Screen position of the first pin named pinName on the chosen side of the first node
// with that id in g_GraphExecutor, laid out with ui_Font; (0, 0) when either is missing.
ImVec2 GetPinScreenPos(std::int32_t nodeId, std::string_view pinName, bool output, ImVec2 canvasOrigin);

// Always true; distance receives the distance from point to the cubic curve, sampled at
// t = k/32.
bool BezierDistance(ImVec2 p0, ImVec2 p1, ImVec2 p2, ImVec2 p3, ImVec2 point, float& distance);

// Draws every link of g_GraphExecutor whose two nodes exist, highlights the last one
// within 10 pixels of the mouse and removes it on a middle click.
void DrawLinks(ImDrawList* drawList, ImVec2 canvasOrigin);

// Draws one node and handles its mouse work: link drags from output pins, drops on
// input pins, the variable_set inline editor, selecting and moving. A press selects
// only the topmost node under the mouse and never both starts a link and moves.
// Throws std::runtime_error "Variable not found: ui_editor_mode" when the selected node
// is drawn and that variable is missing.
void DrawGraphNode(ImDrawList* drawList, Node& node, ImVec2 canvasOrigin, ImVec2 mousePos);

// One frame of the "Node Editor" window over the whole display. An exception inside it
// closes what it opened, writes "[NodeEditor] " and the message to standard error and
// lets the frame go on.
void DrawNodeEditor();

// The properties column: moves to column 1, draws variable declaration and the selected
// node's properties, and ends the Node Editor window that DrawNodeEditor began.
void DrawNodeEditorProperties();

// Opens a graph script into g_GraphExecutor: clears its nodes, links and selection, sets
// next id 1, its script path and name and the editor's current path, then loads the file.
void OpenGraphScript(const std::string& scriptPath);
// Opens the script at once when the edited graph has no unsaved changes; otherwise the
// Node Editor first asks whether to save them, discard them or cancel.
void RequestOpenGraphScript(const std::string& scriptPath);
// "Close" the same way: hides the Node Editor, asking first about unsaved changes.
void RequestCloseNodeEditor();
// The answer to the question: save first (a failed save keeps the graph open and does
// nothing more), then go on with the waiting open or close unless cancelled.
void AnswerUnsavedChanges(bool save, bool proceed);
// The edited graph as the data form stores it, less the empty properties that reading a
// node inserts; empty for a graph without nodes and links.
std::string GraphSnapshot();
// Whether the edited graph differs from the one last opened or saved.
bool HasUnsavedChanges();

// Where "Save Graph" writes the graph opened from scriptPath: its data form (the path less
// ".graph.lua", or less its extension, plus ".graph.lua") and its code form, named after
// the stem, in the "script" folder beside it (or the folder itself when named "script").
struct GraphSavePaths {
    std::filesystem::path data;
    std::filesystem::path codeFolder;
    std::filesystem::path code;
};
GraphSavePaths GraphSavePathsFor(const std::string& scriptPath);

// The path a new graph saved under a typed Script Name takes, "../scripts/<name>.graph.lua"
// (a typed ".graph.lua" or ".lua" ending is not repeated); empty when the name is not one
// plain file name.
std::string NewGraphScriptPath(const std::string& scriptName);

// "Save Graph": the data form, then the code form, beside the current script; a graph
// without one is saved under its Script Name as a new script (never over an existing
// file), which becomes the current script. Every outcome shows a toast and logs a line
// with the path. True when both forms were written.
bool SaveEditedGraph();

// Moves the node so that it lies inside the canvas area drawn last frame.
void KeepNodeInView(std::int32_t id);

// Runs a node or link creation the user asked for; one past the graph's size limits is
// refused with a toast and a log line instead of unwinding the frame mid-window.
void RunUserEdit(const std::function<void()>& edit);

// Removes the node with every link naming it; the last variable node of a name takes its
// variable along (declared names, g_GraphVariables, the current script's variables file).
void DeleteNode(std::int32_t id);

// Declares a graph variable from the properties column's name field, made unique, at the
// new-node position, and shows the name used in the field.
void DeclareVariable(const char* type, const char* defaultValue);

// Whether the palette row with these keywords is shown for the lower-cased search text.
bool PaletteEntryMatches(std::string_view search, std::string_view keywords);

// The first non-empty name not in taken (a set of names): candidate itself, else "myVar"
// and the counter, which grows by one per name tried.
template <class NameSet>
std::string UniqueVariableName(const std::string& candidate, std::int32_t& counter, const NameSet& taken) {
    std::string name = candidate;
    while (name.empty() || taken.count(name)) name = "myVar" + std::to_string(counter++);
    return name;
}
