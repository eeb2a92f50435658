// Graph data files: the writer of the data form, its reader, and the loader that tells
// the data form from the code form.
#include "orvEditor/graph_files.h"

#include <cmath>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "graph_internal.h"
#include "orvCore/file_io.h"
#include "orvCore/number_text.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/graph_variable_files.h"
#include "orvEditor/lua_text.h"
#include "orvLua/orvlua.h"
#include "script_environment.h"

namespace orv::nodegraph {

std::string CoordinateText(float value) {
    return std::isfinite(value) ? orv::FormatGeneral(value) : "0";
}

bool WriteGraphFile(const std::string& path, const std::string& bytes) {
    if (orv::WriteFileAtomically(path, bytes)) return true;
    std::cerr << "[Lua] Failed to write graph file: " + path + "\n" << std::flush;
    return false;
}

}  // namespace orv::nodegraph

namespace {

using orv::nodegraph::CoordinateText;

void WritePorts(std::string& out, const std::vector<NodePort>& ports) {
    for (const NodePort& port : ports) {
        out += "    { name = " + LuaQuote(port.name) + ", x = " + CoordinateText(port.offset.x) +
               ", y = " + CoordinateText(port.offset.y) + ", label = " + LuaQuote(port.label) + " },\n";
    }
}

void WriteNode(std::string& out, const Node& node) {
    out += "table.insert(graph.nodes, {\n";
    out += "  id = " + std::to_string(node.id) + ",\n";
    out += "  name = " + LuaQuote(node.name) + ",\n";
    out += "  type = \"" + std::to_string(static_cast<std::int32_t>(node.type)) + "\",\n";
    out += "  position = { x = " + CoordinateText(node.position.x) +
           ", y = " + CoordinateText(node.position.y) + " },\n";
    out += "  properties = {\n";
    for (const auto& [key, value] : node.properties)
        out += "    [" + LuaQuote(key) + "] = " + LuaQuote(value) + ",\n";
    out += "  },\n";
    out += "  inputs = {\n";
    WritePorts(out, node.inputs);
    out += "  },\n";
    out += "  outputs = {\n";
    WritePorts(out, node.outputs);
    out += "  }\n";
    out += "})\n\n";
}

// The data state: the base library and, of the table library, the insert the form calls.
void OpenDataLibraries(orvlua::State& state) {
    lua_State* L = state.Raw();
    orvlua::StackGuard guard(L);
    lua_getglobal(L, "table");
    lua_createtable(L, 0, 1);
    lua_getfield(L, -2, "insert");
    lua_setfield(L, -2, "insert");
    lua_setglobal(L, "table");
}

// The reads below are raw (no metamethod of the file runs) and count against the state's
// limits: past one the layer throws orvlua::Error and the graph read so far is dropped.

// A number truncated to a 32-bit id; 0 when not a number or out of range.
std::int32_t IdOf(const orvlua::Table& t, const char* key) {
    return t.GetInteger<std::int32_t>(key, orvlua::Rounding::TowardZero).value_or(0);
}

// A node type: a number or numeric text ("17"), truncated; 0 otherwise.
std::int32_t TypeOf(const orvlua::Table& t) {
    const std::optional<double> type = t.GetNumeric("type");
    if (!type || !(std::trunc(*type) >= std::numeric_limits<std::int32_t>::min() &&
                   std::trunc(*type) <= std::numeric_limits<std::int32_t>::max()))
        return 0;
    return static_cast<std::int32_t>(*type);
}

// A coordinate; 0 when not a number or not finite as a float.
float CoordinateOf(const orvlua::Table& t, const char* key) {
    const float value = static_cast<float>(t.Get<double>(key).value_or(0.0));
    return std::isfinite(value) ? value : 0.0f;
}

// A string or number as text (numbers in Lua's form); empty otherwise.
std::string TextOf(const orvlua::Table& t, const char* key) {
    return t.GetText(key).value_or(std::string());
}

// fn(entry) for every value of t[key] that is a table, in traversal order.
template <class F>
void ForEachTableIn(const orvlua::Table& t, const char* key, F&& fn) {
    const std::optional<orvlua::Table> entries = t.Get<orvlua::Table>(key);
    if (!entries) return;
    entries->ForEachPair([&](const orvlua::Slot&, const orvlua::Slot& value) {
        if (const std::optional<orvlua::Table> entry = value.Get<orvlua::Table>()) fn(*entry);
    });
}

void ReadPorts(const orvlua::Table& node, const char* key, std::int32_t direction,
               std::vector<NodePort>& ports) {
    ForEachTableIn(node, key, [&](const orvlua::Table& entry) {
        NodePort port;
        port.name = TextOf(entry, "name");
        port.direction = direction;
        port.offset = ImVec2(CoordinateOf(entry, "x"), CoordinateOf(entry, "y"));
        port.label = TextOf(entry, "label");
        ports.push_back(std::move(port));
    });
}

Node ReadNode(const orvlua::Table& entry) {
    Node node;
    node.id = IdOf(entry, "id");
    node.name = TextOf(entry, "name");
    node.type = static_cast<NodeType>(TypeOf(entry));
    if (const std::optional<orvlua::Table> position = entry.Get<orvlua::Table>("position"))
        node.position = ImVec2(CoordinateOf(*position, "x"), CoordinateOf(*position, "y"));
    if (const std::optional<orvlua::Table> properties = entry.Get<orvlua::Table>("properties")) {
        properties->ForEachPair([&](const orvlua::Slot& key, const orvlua::Slot& value) {
            std::optional<std::string> name = key.Text();
            std::optional<std::string> text = value.Text();
            if (name && text) node.properties[std::move(*name)] = std::move(*text);
        });
    }
    ReadPorts(entry, "inputs", 0, node.inputs);
    ReadPorts(entry, "outputs", 1, node.outputs);
    return node;
}

NodeLink ReadLink(const orvlua::Table& entry) {
    NodeLink link;
    link.fromNodeId = IdOf(entry, "fromNodeId");
    link.fromPort = TextOf(entry, "fromPort");
    link.toNodeId = IdOf(entry, "toNodeId");
    link.toPort = TextOf(entry, "toPort");
    return link;
}

struct GraphData {
    bool found = false;  // graph is a table
    std::vector<Node> nodes;
    std::vector<NodeLink> links;
};

// The global graph of state, when it is a table.
GraphData ReadGraphTable(orvlua::State& state) {
    GraphData data;
    const std::optional<orvlua::Table> graph =
        orvlua::Table::Globals(state.Raw()).Get<orvlua::Table>("graph");
    if (!graph) return data;
    data.found = true;
    ForEachTableIn(*graph, "nodes",
                   [&](const orvlua::Table& entry) { data.nodes.push_back(ReadNode(entry)); });
    ForEachTableIn(*graph, "links",
                   [&](const orvlua::Table& entry) { data.links.push_back(ReadLink(entry)); });
    return data;
}

void ReplaceGraph(NodeGraphExecutor& executor, GraphData data) {
    executor.ClearNodes();
    executor.ClearLinks();
    std::int32_t highest = 0;
    for (Node& node : data.nodes) {
        highest = std::max(highest, node.id);
        executor.AddNode(std::move(node));
    }
    for (NodeLink& link : data.links) executor.AddLink(std::move(link));
    // Saturates: a file may hold the largest id.
    executor.nextId = highest == std::numeric_limits<std::int32_t>::max() ? highest : highest + 1;
}

// The data form: graph is a table holding both nodes and links.
bool IsDataForm(orvlua::State& state) {
    const std::optional<orvlua::Table> graph =
        orvlua::Table::Globals(state.Raw()).Get<orvlua::Table>("graph");
    return graph && graph->TypeOf("nodes") != orvlua::Type::Nil &&
           graph->TypeOf("links") != orvlua::Type::Nil;
}

// Runs BuildGraph(ctx) with ctx the executor, protected; reports how it went.
void RunBuildGraph(orvlua::State& state, NodeGraphExecutor& executor, const std::string& path) {
    orv::nodegraph::RegisterScriptEnvironment(state);
    // The edited graph belongs to the editor: Lua only borrows it for this call.
    const orv::nodegraph::ScriptGraph ctx{
        std::shared_ptr<NodeGraphExecutor>(&executor, [](NodeGraphExecutor*) {})};
    orvlua::SetGlobal(state, "ctx", ctx);
    if (orvlua::GlobalType(state, "BuildGraph") == orvlua::Type::Nil) {
        std::cerr << "[Lua] BuildGraph(ctx) not defined in " + path + "\n" << std::flush;
        return;
    }
    const orvlua::RunResult built = [&] {
        const VarsFileBatch batch;  // the graph's variables file is written once, after the build
        return orvlua::CallGlobal(state, "BuildGraph", ctx);
    }();
    if (!built.Ok()) {
        std::cerr << "[Lua] BuildGraph failed: " + built.ErrorText() + "\n" << std::flush;
        return;
    }
    std::cout << "[Lua] BuildGraph(ctx) executed successfully\n" << std::flush;
}

void ReportLoadFailure(const std::string& message) {
    std::cout << "Failed to load graph: " + message + "\n" << std::flush;
}

}  // namespace

std::string GraphDataText(const NodeGraphExecutor& executor) {
    std::string out = "graph = {}\ngraph.nodes = {}\n";
    for (const Node& node : executor.Nodes()) WriteNode(out, node);
    out += "graph.links = {}\n";
    for (const NodeLink& link : executor.Links()) {
        out += "table.insert(graph.links, { fromNodeId = " + std::to_string(link.fromNodeId) +
               ", fromPort = " + LuaQuote(link.fromPort) + ", toNodeId = " + std::to_string(link.toNodeId) +
               ", toPort = " + LuaQuote(link.toPort) + " })\n";
    }
    return out;
}

bool SaveGraphData(const std::string& path) {
    return orv::nodegraph::WriteGraphFile(path, GraphDataText(g_GraphExecutor));
}

bool ReadGraphData(NodeGraphExecutor& executor, std::string_view bytes, const std::string& chunkName) {
    GraphData data;
    try {
        orvlua::State state(orvlua::Libs::Base | orvlua::Libs::Table, chunkName);
        OpenDataLibraries(state);
        const orvlua::RunStatus status = orvlua::RunChunk(state, bytes, "@" + chunkName);
        if (!status.Ok()) {
            ReportLoadFailure(status.ErrorText());
            return false;
        }
        data = ReadGraphTable(state);
    } catch (const orvlua::Error& error) {
        ReportLoadFailure(error.LuaMessage());
        return false;
    } catch (const std::exception& error) {  // no memory for what the file holds
        ReportLoadFailure(chunkName + ": " + error.what());
        return false;
    }
    if (!data.found) return false;
    try {
        NodeGraphExecutor::CheckGraphSize(data.nodes.size(), data.links.size());
    } catch (const std::length_error& error) {
        ReportLoadFailure(error.what());
        return false;
    }
    ReplaceGraph(executor, std::move(data));
    return true;
}

bool ReadGraphData(const std::string& path) {
    std::string bytes;
    if (!orv::ReadRegularFile(path, bytes)) {
        ReportLoadFailure("cannot open " + path);
        return false;
    }
    return ReadGraphData(g_GraphExecutor, bytes, path);
}

void LoadScript(NodeGraphExecutor& executor, const std::string& path) {
    const auto fail = [](const std::string& message) {
        std::cerr << "[Lua] Error loading: " + message + "\n" << std::flush;
    };
    std::string bytes;
    if (!orv::ReadRegularFile(path, bytes)) return fail("cannot open " + path);
    try {
        orvlua::State state(
            orvlua::Libs::Base | orvlua::Libs::Math | orvlua::Libs::Table | orvlua::Libs::String, path);
        const orvlua::RunResult run = orvlua::RunChunk(state, bytes, "@" + path);
        if (!run.Ok()) return fail(run.ErrorText());
        if (IsDataForm(state)) {
            ReadGraphData(executor, bytes, path);
            return;
        }
        RunBuildGraph(state, executor, path);
    } catch (const orvlua::Error& error) {
        fail(error.LuaMessage());
    }
}
