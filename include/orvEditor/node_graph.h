// The node graph model: nodes with pins and text properties, links between pins, and
// the executor that owns one graph, its runtime values and its factories. Graph
// scripts, graph files, the node editor and the event runtime all work on these.
#pragma once

#include <imgui/imgui.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "orvEditor/runtime_value.h"

struct FunctionDescriptor;
namespace orv::nodegraph {
struct ExecutionPlan;
}

// Counts every change to any graph (nodes, links, properties, names) since the library
// loaded; compiled graph steps are valid while it stands still.
std::uint64_t GraphEditCount();
// Counts one change; for code that writes a node's fields (name, pins, type) directly.
void NoteGraphEdit();

// Node kinds; the numbers are stored in graph files and generated code. Numbers
// without an enumerator are reserved and only follow their exec links.
enum NodeType : std::int32_t {
    KeyPress = 0,
    MouseClick = 1,
    Tick = 2,
    Entry = 3,
    DelayInterp = 4,
    Behavior = 14,  // call_func, variable_set, expressions and variable-get nodes
    Variable = 15,
    Timer = 17,
    Condition = 18,
    MoveTo = 21,
};

// One pin of a node.
struct NodePort {
    std::string name;            // links and property keys name pins by this
    std::int32_t direction = 0;  // 0 input, 1 output
    ImVec2 offset;               // from the node's position, as the factories store it
    std::string description;     // tooltip text
    std::string label;           // drawn beside the pin; empty for built-in kinds
    std::int32_t flags = 0;
};

// One connection from an output pin to an input pin. Exec links leave "exec", "then0"
// or "then" and enter "exec"; every other link carries data.
struct NodeLink {
    std::int32_t fromNodeId = 0;
    std::string fromPort;
    std::int32_t toNodeId = 0;
    std::string toPort;
    float reserved = -1.0f;  // what new links carry; nothing reads or saves it
};

// One node. Everything beyond identity and pins lives in the ordered property map, so
// saved graphs list properties in the same order on every run.
struct Node {
    std::int32_t id = 0;  // must not change while the node is in an executor's list
    std::string name;
    NodeType type = KeyPress;
    ImVec2 position;  // canvas position of the top-left corner
    std::vector<NodePort> inputs;
    std::vector<NodePort> outputs;
    std::map<std::string, std::string, std::less<>> properties;
    bool dragging = false;  // the node editor is moving it
    ImVec2 dragOffset;      // mouse minus node corner when the move began

    // The value under key, or "" when absent; never inserts.
    const std::string& get_property(const std::string& key) const;
    // Inserts or overwrites; counts as an edit when the value changes.
    void set_property(const std::string& key, const std::string& value);
    bool has_property(const std::string& key) const;
    // The value under key, or null when absent.
    const std::string* FindProperty(std::string_view key) const;
    // The value under key, or fallback when absent.
    std::string PropertyOr(std::string_view key, std::string_view fallback) const;
    // The value under key, inserted empty when absent (the editor's reads, whose
    // inserted keys are then saved with the graph); always counts as an edit.
    std::string& EditProperty(const std::string& key);
};

// Owns one graph: its nodes and links (with id indexes kept in step), the runtime
// values produced while it runs, and the state scripts and the node editor keep on it.
// Node references stay valid only until the node list next grows or shrinks.
class NodeGraphExecutor {
public:
    using RuntimeValues = RuntimeValueMap;
    using Positions = std::vector<std::size_t>;
    static constexpr std::size_t kKeyCount = 652;  // Dear ImGui key codes 0-651
    // Defaults of the "graph_max_nodes" and "graph_max_links" settings.
    static constexpr std::uint64_t kDefaultMaxNodes = 100000;
    static constexpr std::uint64_t kDefaultMaxLinks = 400000;

    bool running = false;                      // set by the editor's "Run Graph", cleared by "Stop Graph"
    std::string scriptName;                    // last path component of the script it was started with
    std::string scriptPath;                    // where CreateVariableNode stores variables
    std::array<char, 64> scriptNameBuffer{};   // editor text fields of this graph,
    std::array<char, 256> scriptPathBuffer{};  // cleared when a script starts on it
    RuntimeValues runtimeValues;               // never cleared by a run
    std::int32_t nextId = 1;
    std::int32_t selectedNodeId = -1;
    std::array<bool, kKeyCount> previousKeyStates{};

    // Nodes and links in creation order.
    std::span<Node> Nodes() { return nodes_; }
    std::span<const Node> Nodes() const { return nodes_; }
    const std::vector<NodeLink>& Links() const { return links_; }

    // Appends the node and returns it in place; throws std::length_error ("node exceeds
    // the limit of N nodes per graph") when the graph already holds graph_max_nodes.
    Node& AddNode(Node node);
    // Removes every node with that id and every link naming it.
    void RemoveNode(std::int32_t id);
    // Removes every node; links stay until replaced.
    void ClearNodes();
    // Appends the link; throws std::length_error past graph_max_links, as AddNode.
    void AddLink(NodeLink link);
    // Throws as AddNode and AddLink would on a graph of that many nodes and links.
    static void CheckGraphSize(std::size_t nodes, std::size_t links);
    void RemoveLinkAt(std::size_t position);
    void ClearLinks();
    // Clears the editor text fields.
    void ClearTextBuffers();

    // The first node with that id, or null.
    Node* GetNodeById(std::int32_t id);
    const Node* GetNodeById(std::int32_t id) const;
    // List positions, in list order, of the nodes with that id, of the links leaving
    // that node id and of the links entering it.
    const Positions& NodesWithId(std::int32_t id) const;
    const Positions& LinksFrom(std::int32_t nodeId) const;
    const Positions& LinksTo(std::int32_t nodeId) const;

    // Factories. NextNodeId returns the first id from nextId on that no node has and
    // moves nextId past it.
    std::int32_t NextNodeId();
    // nextId = highest node id (counting from 0) + 1.
    void UpdateNextIdFromNodes();
    // A built-in kind with its default pins and properties; kinds without defaults
    // become a pinless "Unknown" node of that type.
    Node& CreateNodeOfKind(std::int32_t kind, ImVec2 position);
    // A call_func node for the function; returns its id.
    std::int32_t CreateNodeFromAutoFunction(const FunctionDescriptor& function, ImVec2 position);
    // The same for the first function registered under funcName; -1 when none is.
    std::int32_t CreateNodeFromAutoFunction(const std::string& funcName, ImVec2 position);
    // A variable_set node; -1 (and an error line) when no local or global variable has
    // the name, consuming no id.
    std::int32_t CreateVariableSetNode(const std::string& varName, ImVec2 position);

    // The script-facing factories: a node of one kind, its id.
    std::int32_t CreateTimerNode(ImVec2 position);
    std::int32_t CreateConditionalPassNode(ImVec2 position);
    std::int32_t CreateEntryNode(ImVec2 position);
    std::int32_t CreateTickNode(ImVec2 position);
    std::int32_t CreateDelayInterpNode(ImVec2 position);
    std::int32_t CreateMoveToNode(ImVec2 position);
    // A KeyPress / MouseClick node watching key / button on event kind ("key_down", ...).
    std::int32_t CreateKeyPressNode(const std::string& key, const std::string& kind, ImVec2 position);
    std::int32_t CreateMouseClickNode(const std::string& button, const std::string& kind, ImVec2 position);
    // Appends the link; node ids are not checked. Bounded as AddLink.
    void CreateLink(std::int32_t fromNodeId, const std::string& fromPort, std::int32_t toNodeId,
                    const std::string& toPort);

    // Variables by name. SetVariable types the text by the Variable nodes of that name;
    // SetVariableValue by the variable-kind nodes naming it. A text that does not
    // convert throws std::invalid_argument / std::out_of_range ("invalid stof
    // argument", ...) and changes nothing.
    void SetVariable(const std::string& name, const std::string& value);
    void SetVariableValue(const std::string& name, const std::string& value);
    // The value's text (numbers fixed-6, vectors general-6), or "" when never set.
    std::string GetVariable(const std::string& name) const;

    // Graph execution's compiled form of this graph; stale after any edit.
    std::shared_ptr<orv::nodegraph::ExecutionPlan>& CachedPlan() { return plan_; }

private:
    void IndexNode(std::size_t position);
    void IndexLink(std::size_t position);
    void RebuildIndexes();

    std::vector<Node> nodes_;
    std::vector<NodeLink> links_;
    std::unordered_map<std::int32_t, Positions> nodesById_;
    std::unordered_map<std::int32_t, Positions> linksFrom_;
    std::unordered_map<std::int32_t, Positions> linksTo_;
    std::shared_ptr<orv::nodegraph::ExecutionPlan> plan_;
};
