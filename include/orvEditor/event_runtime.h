// The per-frame event runtime: a running graph's key, mouse-button, tick, timer,
// interpolation and move nodes react to the input state and the frame time.
#pragma once

#include <string>
#include <unordered_map>

#include "orvEditor/node_graph.h"

// Key name (exact, case-sensitive) -> Dear ImGui 1.89 key code; built once on first
// use, thread-safe, never changed afterwards.
const std::unordered_map<std::string, int>& KeyNameTable();

// Mouse button (0 left, 1 right, 2 middle, 3, 4) -> its down state when a MouseClick
// node last read it; shared by every executor, an absent entry reads as false.
extern std::unordered_map<int, bool> g_MouseButtonWasDown;

// One frame of the executor's event nodes, in this order: KeyPress (when the UI context
// has an IO record), MouseClick (when there is a UI context), Timer, Tick, DelayInterp,
// MoveTo, each over the nodes in list order. A failure inside one node's handling or
// firing is reported on standard error and the pass goes on with the next node; a
// number text that does not read counts as 0. Nodes added by firings are served from
// the next frame on. Allocates nothing once the executor's runtime values and property
// keys exist while its nodes are idle (nothing fires, no timed node runs).
void UpdateEventNodes(NodeGraphExecutor& executor);
