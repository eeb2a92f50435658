// Registers the model-tool command ClearModifiedTriangles. Every editor unit that
// works on model triangles includes it, so the name has one descriptor per unit;
// the callable map keeps one entry and lookups take the first descriptor.
#pragma once

#include "orvEditor/auto_function.h"
#include "orvModelCreator/model_creator.h"

namespace {
const AutoFunctionN<> reg_ClearModifiedTriangles("ClearModifiedTriangles", &ClearModifiedTriangles, {});
}  // namespace
