// Running a graph: one node, then control along its exec links, depth first.
#pragma once

#include <cstdint>

#include "orvEditor/node_evaluation.h"
#include "orvEditor/node_graph.h"

// Runs the node with that id and what its exec links lead to, depth first, whatever the
// length of the chain. Nodes other than Behavior run once per visited set; a Behavior
// node may run again, up to graph_max_behavior_runs times in one run. Writes node
// properties, runtime values, variables and standard output. An error inside the run
// (a text that does not convert, a failing function, a Behavior node past its bound)
// ends this run with an "[ExecuteNode] " line on standard error; it never reaches the
// caller. The graph may grow during the run (functions may create nodes and links).
void ExecuteNode(NodeGraphExecutor& executor, std::int32_t nodeId, VisitedSet& visited);
