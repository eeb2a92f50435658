// Stand-in for the engine's model-tool library: tool switching, tool actions and
// the tool state. Operations are recorded instead of editing a mesh.
#pragma once

#include <string>

#include "orvCore/vec_types.h"

namespace orvmc {

// The tool that the Enable... operations switch to; None after DisableTools.
enum class ToolMode {
    None,
    Cut,
    Paint,
    Normals,
    MeasureDistance,
    OrientToFace,
    BoundsMeasure,
    Plate,
    Deform,
    Block,
    Text,
    CrossSection2D,
    PaintSelection,
    Pontic,
    Simplify,
    Positional,
    Repair,
};

// The mode's name as IsToolModeActiveByName compares it ("Cut", "Paint", ...; "None").
const char* ToolModeName(ToolMode mode);
ToolMode CurrentToolMode();

// How often each Apply.../ClearModifiedTriangles operation ran since the last reset.
int OperationCount(const std::string& operation);
// The shape given to the last SetShape ("" before any).
const std::string& CurrentShape();
// The mouse position getMousePos reports (the editor's input feeds it).
void SetMousePosition(const Vec3& position);
// Back to the start state: no tool, no shape, no recorded operations.
void ResetState();

}  // namespace orvmc

// Tool switching: each selects its tool mode.
void EnableCutTool();
void EnablePaintTool();
void EnableNormalsTool();
void MessureDistanceTool();
void OrientToFaceTool();
void BoundsMeasureTools();
void EnablePlateTool();
void EnableDeformTool();
void EnableBlockTool();
void EnableTextTool();
void EnableCrossSection2D();
void EnablePaint();
void EnablePonticTool();
void EnableSimplifyTool();
void PositionalTool();
void EnableRepairTool();
// Leaves every tool: the mode becomes None.
void DisableTools();

// Tool state.
bool IsToolModeActive();                                  // some tool is active
bool IsToolModeActiveByName(const std::string& modeStr);  // the active tool has that name

// Tool actions, recorded by name.
void ApplyBlock();
void ApplySipmlify();
void ApplyPontic();
void ApplySubdivide();
void ClearModifiedTriangles();
void SetShape(const std::string& name);

// The mouse position on the model, as the input last reported it.
Vec3 getMousePos();
