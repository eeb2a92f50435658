// The data form of a graph (".graph.lua": a chunk filling the global table graph with
// nodes and links) and the loader that opens either form into an executor.
#pragma once

#include <string>
#include <string_view>

#include "orvEditor/node_graph.h"

// The data-form chunk for the executor's nodes and links; texts are quoted Lua strings,
// non-finite coordinates are written as 0.
std::string GraphDataText(const NodeGraphExecutor& executor);

// Writes g_GraphExecutor's data form to path, whole or not at all; false (and a line on
// standard error) when the file cannot be written.
bool SaveGraphData(const std::string& path);

// Runs data-form bytes in a fresh state holding only the base library and table.insert,
// under the data budget, and replaces the executor's nodes and links by what graph
// holds. False (and "Failed to load graph: " on standard output) when the chunk or a read
// fails, and false when graph is not a table; the executor is then untouched.
bool ReadGraphData(NodeGraphExecutor& executor, std::string_view bytes, const std::string& chunkName);
// The same for the file at path, into g_GraphExecutor.
bool ReadGraphData(const std::string& path);

// Opens a graph file of either form into executor (not owned, not cleared first): the data
// form replaces its graph; the code form runs BuildGraph(ctx) with ctx = executor in the
// graph-script environment, protected, in a state under the data budget. Failures are
// reported on standard error.
void LoadScript(NodeGraphExecutor& executor, const std::string& path);
