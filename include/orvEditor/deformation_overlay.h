// The deformation overlay the model tools hand over: the points the frame draws as a heat map.
#pragma once

#include <vector>

#include "orvModelCreator/tool_state.h"

// The overlay's points as last handed over, empty at load.
extern std::vector<DebugDeformationPoint> g_DeformationPoints;

// Replaces g_DeformationPoints with the count points; a count of zero or less, or no points, empties it.
void OnDeformationOverlay(const DebugDeformationPoint* points, int count);
