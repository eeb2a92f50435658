// Node properties and the executor's node and link lists with their id indexes.
#include "orvEditor/node_graph.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "graph_internal.h"
#include "orvCore/settings_values.h"

namespace {

// Stores a graph as a list of nodes and a list of links, with hash indexes that map an id to
// positions in those lists. Appending extends the indexes in place, while removing an item shifts
// later positions and so rebuilds them all. Structural changes and property edits raise one shared
// counter, which lets other code notice that something derived from the graph may be stale.
// SetRunState and RunStateProperty write properties without raising it. Lookups that find nothing
// return a reference to a shared empty value.
const std::string kEmptyText;
std::uint64_t g_graphEdits = 0;  // frame thread only, like every graph edit
const NodeGraphExecutor::Positions kNoPositions;

const NodeGraphExecutor::Positions& Find(
    const std::unordered_map<std::int32_t, NodeGraphExecutor::Positions>& index, std::int32_t id) {
    // find rather than operator[], so asking for an unknown id adds no empty entry.
    const auto it = index.find(id);
    return it == index.end() ? kNoPositions : it->second;
}

// Throws when one more item of what would pass the setting key's bound (default
// fallback): a script that loops on a factory ends there instead of exhausting memory.
void CheckRoom(std::size_t count, const char* key, std::uint64_t fallback, const char* what) {
    const std::uint64_t limit =
        orv::PositiveSetting(key, std::numeric_limits<std::uint64_t>::max()).value_or(fallback);
    // count is the size before the addition: with a limit of 3, a count of 2 still admits the
    // third item and a count of 3 throws.
    if (count < limit) return;
    throw std::length_error(std::string(what) + " exceeds the limit of " + std::to_string(limit) + " " +
                            what + "s per graph");
}

}  // namespace

std::uint64_t GraphEditCount() {
    return g_graphEdits;
}

void NoteGraphEdit() {
    ++g_graphEdits;
}

// A missing key reads as empty text, the same as a key stored empty; has_property tells the two
// apart.
const std::string& Node::get_property(const std::string& key) const {
    return orv::nodegraph::PropertyText(*this, key);
}

void Node::set_property(const std::string& key, const std::string& value) {
    orv::nodegraph::SetPropertyText(*this, key, value);
}

bool Node::has_property(const std::string& key) const {
    return FindProperty(key) != nullptr;
}

const std::string* Node::FindProperty(std::string_view key) const {
    const auto it = properties.find(key);
    return it == properties.end() ? nullptr : &it->second;
}

// The fallback stands in for a missing key only; a property stored as empty text comes back empty.
std::string Node::PropertyOr(std::string_view key, std::string_view fallback) const {
    const std::string* value = FindProperty(key);
    return std::string(value ? std::string_view(*value) : fallback);
}

// Creates the property empty if it is missing. The edit is counted here, before the caller writes,
// so a later write through a kept reference goes uncounted.
std::string& Node::EditProperty(const std::string& key) {
    NoteGraphEdit();
    return properties[key];
}

namespace orv::nodegraph {

const std::string& PropertyText(const Node& node, std::string_view key) {
    const std::string* value = node.FindProperty(key);
    return value ? *value : kEmptyText;
}

void SetPropertyText(Node& node, std::string_view key, std::string_view value) {
    if (const auto it = node.properties.find(key); it != node.properties.end()) {
        // Writing the text that is already there is no edit, so repeating the same value leaves
        // the counter alone.
        if (it->second == value) return;
        it->second.assign(value);
    } else {
        node.properties.emplace(key, value);
    }
    NoteGraphEdit();
}

void SetRunState(Node& node, std::string_view key, std::string_view value) {
    if (const auto it = node.properties.find(key); it != node.properties.end())
        it->second.assign(value);
    else
        node.properties.emplace(key, value);
}

std::string& RunStateProperty(Node& node, const std::string& key) {
    return node.properties[key];
}

}  // namespace orv::nodegraph

void NodeGraphExecutor::CheckGraphSize(std::size_t nodes, std::size_t links) {
    // CheckRoom asks about one more item, so a total of n is tested as n - 1: with a limit of 100,
    // 100 nodes pass and 101 throw. Zero is skipped because the unsigned subtraction would wrap.
    if (nodes > 0) CheckRoom(nodes - 1, "graph_max_nodes", kDefaultMaxNodes, "node");
    if (links > 0) CheckRoom(links - 1, "graph_max_links", kDefaultMaxLinks, "link");
}

Node& NodeGraphExecutor::AddNode(Node node) {
    // Checked first, so a throw leaves the list, index and counter unchanged.
    CheckRoom(nodes_.size(), "graph_max_nodes", kDefaultMaxNodes, "node");
    NoteGraphEdit();
    nodes_.push_back(std::move(node));
    IndexNode(nodes_.size() - 1);
    // Later adds or removals may move the node, so keep its id rather than this reference.
    return nodes_.back();
}

void NodeGraphExecutor::RemoveNode(std::int32_t id) {
    NoteGraphEdit();
    std::erase_if(nodes_, [id](const Node& n) { return n.id == id; });
    // Links at either end go too, or they would name a node that has left.
    std::erase_if(links_, [id](const NodeLink& l) { return l.fromNodeId == id || l.toNodeId == id; });
    RebuildIndexes();
}

// Links and their indexes stay valid, as they hold positions in links_; emptying the whole graph
// takes ClearLinks as well.
void NodeGraphExecutor::ClearNodes() {
    NoteGraphEdit();
    nodes_.clear();
    nodesById_.clear();
}

void NodeGraphExecutor::AddLink(NodeLink link) {
    CheckRoom(links_.size(), "graph_max_links", kDefaultMaxLinks, "link");
    NoteGraphEdit();
    links_.push_back(std::move(link));
    IndexLink(links_.size() - 1);
}

void NodeGraphExecutor::RemoveLinkAt(std::size_t position) {
    if (position >= links_.size()) return;
    NoteGraphEdit();
    links_.erase(links_.begin() + static_cast<std::ptrdiff_t>(position));
    RebuildIndexes();
}

void NodeGraphExecutor::ClearLinks() {
    NoteGraphEdit();
    links_.clear();
    linksFrom_.clear();
    linksTo_.clear();
}

void NodeGraphExecutor::ClearTextBuffers() {
    scriptNameBuffer.fill('\0');
    scriptPathBuffer.fill('\0');
}

Node* NodeGraphExecutor::GetNodeById(std::int32_t id) {
    const Positions& at = NodesWithId(id);
    // Positions are indexed in list order, so among nodes sharing an id the earliest one wins.
    return at.empty() ? nullptr : &nodes_[at.front()];
}

const Node* NodeGraphExecutor::GetNodeById(std::int32_t id) const {
    const Positions& at = NodesWithId(id);
    return at.empty() ? nullptr : &nodes_[at.front()];
}

const NodeGraphExecutor::Positions& NodeGraphExecutor::NodesWithId(std::int32_t id) const {
    return Find(nodesById_, id);
}

const NodeGraphExecutor::Positions& NodeGraphExecutor::LinksFrom(std::int32_t nodeId) const {
    return Find(linksFrom_, nodeId);
}

const NodeGraphExecutor::Positions& NodeGraphExecutor::LinksTo(std::int32_t nodeId) const {
    return Find(linksTo_, nodeId);
}

void NodeGraphExecutor::IndexNode(std::size_t position) {
    nodesById_[nodes_[position].id].push_back(position);
}

void NodeGraphExecutor::IndexLink(std::size_t position) {
    const NodeLink& link = links_[position];
    linksFrom_[link.fromNodeId].push_back(position);
    linksTo_[link.toNodeId].push_back(position);
}

void NodeGraphExecutor::RebuildIndexes() {
    nodesById_.clear();
    linksFrom_.clear();
    linksTo_.clear();
    for (std::size_t i = 0; i < nodes_.size(); ++i) IndexNode(i);
    for (std::size_t i = 0; i < links_.size(); ++i) IndexLink(i);
}
