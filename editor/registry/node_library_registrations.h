// Registration block of the node library: the model-tool commands, then the node
// built-ins. Included by the two units of the node library, so every name is
// registered twice; lookups take the first. Nothing else includes this header.
#pragma once

#include <string>

#include "orvEditor/auto_function.h"
#include "orvEditor/node_builtins.h"
#include "orvModelCreator/model_creator.h"

namespace {

// Model-tool commands, in the order the tools are offered.
const AutoFunctionN<> reg_EnableCutTool("EnableCutTool", &EnableCutTool, {});
// The quoted string is the name callers look up, so changing it cuts off graphs and scripts that
// use it. The reg_ object has internal linkage through the unnamed namespace, which lets both
// including units define it without a link clash.
const AutoFunctionN<> reg_EnablePaintTool("EnablePaintTool", &EnablePaintTool, {});
const AutoFunctionN<> reg_EnableNormalsTool("EnableNormalsTool", &EnableNormalsTool, {});
const AutoFunctionN<> reg_MessureDistanceTool("MessureDistanceTool", &MessureDistanceTool, {});
const AutoFunctionN<> reg_OrientToFaceTool("OrientToFaceTool", &OrientToFaceTool, {});
const AutoFunctionN<> reg_BoundsMeasureTools("BoundsMeasureTools", &BoundsMeasureTools, {});
const AutoFunctionN<> reg_EnablePlateTool("EnablePlateTool", &EnablePlateTool, {});
const AutoFunctionN<> reg_DisableTools("DisableTools", &DisableTools, {});
const AutoFunctionN<> reg_EnableDeformTool("EnableDeformTool", &EnableDeformTool, {});
const AutoFunctionN<> reg_EnableBlockTool("EnableBlockTool", &EnableBlockTool, {});
const AutoFunctionN<> reg_EnableTextTool("EnableTextTool", &EnableTextTool, {});
const AutoFunctionN<> reg_EnableCrossSection2D("EnableCrossSection2D", &EnableCrossSection2D, {});
const AutoFunctionN<> reg_EnablePaint("EnablePaint", &EnablePaint, {});
const AutoFunctionN<> reg_EnablePonticTool("EnablePonticTool", &EnablePonticTool, {});
const AutoFunctionN<> reg_EnableSimplifyTool("EnableSimplifyTool", &EnableSimplifyTool, {});
const AutoFunctionN<> reg_PositionalTool("PositionalTool", &PositionalTool, {});
const AutoFunctionN<> reg_EnableRepairTool("EnableRepairTool", &EnableRepairTool, {});
// No type list is written for AutoFunctionAny, so the signature has to come from the function
// pointer. An overload of the function would leave its bare address ambiguous.
const AutoFunctionAny reg_IsToolModeActiveByName("IsToolModeActiveByName", &IsToolModeActiveByName,
                                                 {"modeStr"});
const AutoFunctionAny reg_IsToolModeActive("IsToolModeActive", &IsToolModeActive, {});
const AutoFunctionN<> reg_ApplyBlock("ApplyBlock", &ApplyBlock, {});
const AutoFunctionN<> reg_ApplySipmlify("ApplySipmlify", &ApplySipmlify, {});
// The type list mirrors the declared parameter, reference included, and the braces hold one label
// per listed type.
const AutoFunctionN<const std::string&> reg_SetShape("SetShape", &SetShape, {"name"});
const AutoFunctionN<> reg_ApplyPontic("ApplyPontic", &ApplyPontic, {});
const AutoFunctionN<> reg_ApplySubdivide("ApplySubdivide", &ApplySubdivide, {});
const AutoFunctionAny reg_getMousePos("getMousePos", &getMousePos, {});

// Node built-ins.
const AutoFunctionAny reg_LOGIC_NOT("LOGIC_NOT", &LOGIC_NOT, {"A"});
// The labels follow the order of the function's parameters. They are plain strings, so the
// compiler does not notice when a parameter is renamed or moved and its label is not.
const AutoFunctionAny reg_LOGIC_AND("LOGIC_AND", &LOGIC_AND, {"A", "B"});
const AutoFunctionAny reg_LOGIC_OR("LOGIC_OR", &LOGIC_OR, {"A", "B"});
const AutoFunctionAny reg_LOGIC_XOR("LOGIC_XOR", &LOGIC_XOR, {"A", "B"});
const AutoFunctionAny reg_LOGIC_NAND("LOGIC_NAND", &LOGIC_NAND, {"A", "B"});
const AutoFunctionAny reg_LOGIC_NOR("LOGIC_NOR", &LOGIC_NOR, {"A", "B"});
// Takes no input, yet each call can differ because it advances the engine shared by the RANDOM_
// functions.
const AutoFunctionAny reg_RANDOM_BOOL("RANDOM_BOOL", &RANDOM_BOOL, {});
// For arithmetic the plain name is the int form and the _Float suffix marks the float form; DIV
// and DIV_Float both return 0 for a zero divisor.
const AutoFunctionAny reg_ADD("ADD", &ADD, {"A", "B"});
const AutoFunctionAny reg_SUB("SUB", &SUB, {"A", "B"});
const AutoFunctionAny reg_MUL("MUL", &MUL, {"A", "B"});
const AutoFunctionAny reg_DIV("DIV", &DIV, {"A", "B"});
const AutoFunctionAny reg_MOD("MOD", &MOD, {"A", "B"});
// Both bounds can come up, so 1 and 6 give six outcomes.
const AutoFunctionAny reg_RANDOM_INT("RANDOM_INT", &RANDOM_INT, {"min", "max"});
const AutoFunctionAny reg_CLAMP_INT("CLAMP_INT", &CLAMP_INT, {"val", "minVal", "maxVal"});
// Here t is an int, so a halfway blend needs LERP with converted inputs: 10, 20 and 0.5 give 15.
const AutoFunctionAny reg_LERP_INT("LERP_INT", &LERP_INT, {"a", "b", "t"});
const AutoFunctionAny reg_EQUAL_INT("EQUAL_INT", &EQUAL_INT, {"A", "B"});
const AutoFunctionAny reg_NOT_EQUAL_INT("NOT_EQUAL_INT", &NOT_EQUAL_INT, {"A", "B"});
const AutoFunctionAny reg_LESS_INT("LESS_INT", &LESS_INT, {"A", "B"});
const AutoFunctionAny reg_GREATER_INT("GREATER_INT", &GREATER_INT, {"A", "B"});
const AutoFunctionAny reg_LESS_EQUAL_INT("LESS_EQUAL_INT", &LESS_EQUAL_INT, {"A", "B"});
const AutoFunctionAny reg_GREATER_EQUAL_INT("GREATER_EQUAL_INT", &GREATER_EQUAL_INT, {"A", "B"});
const AutoFunctionAny reg_ADD_Float("ADD_Float", &ADD_Float, {"A", "B"});
const AutoFunctionAny reg_SUB_Float("SUB_Float", &SUB_Float, {"A", "B"});
const AutoFunctionAny reg_MUL_Float("MUL_Float", &MUL_Float, {"A", "B"});
const AutoFunctionAny reg_DIV_Float("DIV_Float", &DIV_Float, {"A", "B"});
const AutoFunctionAny reg_RANDOM_FLOAT("RANDOM_FLOAT", &RANDOM_FLOAT, {"min", "max"});
// For CLAMP, LERP and the comparisons the plain name is the float form and the int form carries
// _INT, the reverse of ADD and ADD_Float. Picking CLAMP for ints sends them through float, which
// cannot hold every int above 16777216.
const AutoFunctionAny reg_CLAMP("CLAMP", &CLAMP, {"val", "min", "max"});
const AutoFunctionAny reg_LERP("LERP", &LERP, {"a", "b", "t"});
// Compares exactly, with no tolerance; a NaN is unequal even to itself, so NOT_EQUAL then gives
// true.
const AutoFunctionAny reg_EQUAL("EQUAL", &EQUAL, {"A", "B"});
const AutoFunctionAny reg_NOT_EQUAL("NOT_EQUAL", &NOT_EQUAL, {"A", "B"});
const AutoFunctionAny reg_LESS("LESS", &LESS, {"A", "B"});
const AutoFunctionAny reg_GREATER("GREATER", &GREATER, {"A", "B"});
const AutoFunctionAny reg_LESS_EQUAL("LESS_EQUAL", &LESS_EQUAL, {"A", "B"});
const AutoFunctionAny reg_GREATER_EQUAL("GREATER_EQUAL", &GREATER_EQUAL, {"A", "B"});
const AutoFunctionAny reg_INT_TO_FLOAT("INT_TO_FLOAT", &INT_TO_FLOAT, {"val"});
// Truncates instead of rounding, so 2.9 gives 2 and -2.9 gives -2; NaN and values beyond the int
// range give INT_MIN.
const AutoFunctionAny reg_FLOAT_TO_INT("FLOAT_TO_INT", &FLOAT_TO_INT, {"val"});
const AutoFunctionAny reg_BOOL_TO_INT("BOOL_TO_INT", &BOOL_TO_INT, {"val"});
// Any non-zero value is true, so going on through BOOL_TO_INT turns 7 into 1.
const AutoFunctionAny reg_INT_TO_BOOL("INT_TO_BOOL", &INT_TO_BOOL, {"val"});
const AutoFunctionAny reg_VEC2_ADD("VEC2_ADD", &VEC2_ADD, {"a", "b"});
const AutoFunctionAny reg_VEC2_SUB("VEC2_SUB", &VEC2_SUB, {"a", "b"});
const AutoFunctionAny reg_VEC2_DOT("VEC2_DOT", &VEC2_DOT, {"a", "b"});
const AutoFunctionAny reg_VEC2_LENGTH("VEC2_LENGTH", &VEC2_LENGTH, {"a"});
// The bounds apply to x and y separately, so points fill a square: 0 and 1 allow lengths up to
// about 1.41.
const AutoFunctionAny reg_RANDOM_VEC2("RANDOM_VEC2", &RANDOM_VEC2, {"minVal", "maxVal"});
const AutoFunctionAny reg_VEC3_ADD("VEC3_ADD", &VEC3_ADD, {"a", "b"});
const AutoFunctionAny reg_VEC3_SUB("VEC3_SUB", &VEC3_SUB, {"a", "b"});
const AutoFunctionAny reg_VEC3_DOT("VEC3_DOT", &VEC3_DOT, {"a", "b"});
const AutoFunctionAny reg_VEC3_LENGTH("VEC3_LENGTH", &VEC3_LENGTH, {"a"});
const AutoFunctionAny reg_RANDOM_VEC3("RANDOM_VEC3", &RANDOM_VEC3, {"minVal", "maxVal"});
const AutoFunctionAny reg_FLOAT_TO_STRING("FLOAT_TO_STRING", &FLOAT_TO_STRING, {"val"});
// IntToString in the panel block calls this function, so a change to its body shows under both
// names.
const AutoFunctionAny reg_INT_TO_STRING("INT_TO_STRING", &INT_TO_STRING, {"val"});
const AutoFunctionAny reg_BOOL_TO_STRING("BOOL_TO_STRING", &BOOL_TO_STRING, {"val"});
const AutoFunctionAny reg_VEC2_TO_STRING("VEC2_TO_STRING", &VEC2_TO_STRING, {"val"});
const AutoFunctionAny reg_VEC3_TO_STRING("VEC3_TO_STRING", &VEC3_TO_STRING, {"val"});

}  // namespace
