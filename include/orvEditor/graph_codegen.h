// The code form of a graph: a Lua chunk defining BuildGraph(ctx), which rebuilds the
// graph through the ctx methods of the graph-script environment.
#pragma once

#include <string>

#include "orvEditor/node_graph.h"

// The chunk for the executor's nodes and links. Every text is a quoted Lua string and every
// number a plain finite decimal, so the chunk always loads; graphs that would pass Lua's
// 200-local limit hold their nodes in one table instead of one local each.
std::string GraphCodeText(const NodeGraphExecutor& executor);

// Writes GraphCodeText to path, whole or not at all; false (and a line on standard error)
// when the file cannot be written.
bool BuildGraph(const NodeGraphExecutor& executor, const std::string& path);
