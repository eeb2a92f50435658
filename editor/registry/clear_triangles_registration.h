// Registers the model-tool command ClearModifiedTriangles. Every editor unit that
// works on model triangles or the model tools includes it, so the name has one
// descriptor per unit (twelve); the callable map keeps one entry and lookups take the
// first. The units: node_builtins.cpp and node_library.cpp (before the node library
// block), panel_functions.cpp and panel_library.cpp (before the panel block),
// editor_functions.cpp, and in the shell shell_commands.cpp, tool_overlays.cpp,
// deformation_overlay.cpp, gizmo_drag.cpp, input_callbacks.cpp, primitive_gizmo.cpp and
// text_gizmo.cpp.
#pragma once

#include "orvEditor/auto_function.h"
#include "orvModelCreator/model_creator.h"

namespace {
const AutoFunctionN<> reg_ClearModifiedTriangles("ClearModifiedTriangles", &ClearModifiedTriangles, {});
}  // namespace
