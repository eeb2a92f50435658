// The Lua environment graph scripts and opened graph files see: ImVec2, Vec3, Node,
// NodePosition, NodeGraphExecutor (ctx) and the script globals.
#pragma once

#include <cstdint>
#include <memory>

#include "orvEditor/node_graph.h"

namespace orvlua {
class State;
}

namespace orv::nodegraph {

// An executor as scripts hold it (Lua type NodeGraphExecutor): it shares the executor, so
// ctx and the nodes handed out stay usable after the script is replaced.
struct ScriptGraph {
    std::shared_ptr<NodeGraphExecutor> executor;
};

// A node as scripts hold it (Lua type Node): the executor and the id, looked up on every
// use, so a node handed out stays safe when the graph grows. A node no longer in the
// graph raises a Lua error.
struct ScriptNode {
    std::shared_ptr<NodeGraphExecutor> executor;
    std::int32_t id = 0;

    // The node; throws std::runtime_error when the graph no longer holds it.
    Node& Get() const;
};

// A node's position as scripts hold it (Lua type NodePosition, what node.position gives):
// x and y read and write the live node on every use, so node.position.x = 42 sticks. Every
// function taking a position accepts it as well as an ImVec2, reading its current value.
struct ScriptNodePosition {
    ScriptNode node;
};

// Registers the usertypes and globals in state (once per state).
void RegisterScriptEnvironment(orvlua::State& state);

}  // namespace orv::nodegraph
