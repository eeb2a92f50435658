// Stand-in for the engine's model-tool library: tool switching, tool actions and the
// commands scripts call. Nothing edits a mesh: calls are recorded in a call log, queries
// answer what a test set (orvmc::SetAnswers), and the tool mode is kept as state.
#pragma once

#include <string>
#include <vector>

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

// What the query commands answer.
struct Answers {
    float lowestY = 0.0f;                         // GetSelectedObjectLowestY
    std::string buildCode = "orvModelCreator-0";  // GetBuildCode
    Vec3 modelOrigin;                             // GetModelOrigin
    bool hasSelectedTriangles = false;            // HasSelectedTriangles
};
void SetAnswers(const Answers& answers);

// Every recorded call since the last reset, in order, as "Name(arg, arg)": numbers in
// their shortest C-locale form, bools as true/false, texts as given, vectors as {x, y, z}.
// Calls made every frame or every mouse move (ModelCreatorCore::UpdateTick,
// UpdateTextPreview) are only counted, so an idle editor does not grow the log.
const std::vector<std::string>& CallLog();
// How often the operation of that name ran since the last reset (logged or counted).
int OperationCount(const std::string& operation);
// The shape given to the last SetShape ("" before any).
const std::string& CurrentShape();
// The mouse position getMousePos reports (the editor's input feeds it).
void SetMousePosition(const Vec3& position);
// Back to the load state: no tool, no shape, empty log, default answers, and every
// global of tool_state.h and reporters.h as at load.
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

// Tool actions, recorded.
void ApplyBlock();
void ApplySipmlify();
void ApplyPontic();
void ApplySubdivide();
void ClearModifiedTriangles();
void SetShape(const std::string& name);
void BrushMode();
void SmoothMode();
void simplifyMesh(float ratio);
void subdivideLoopMesh(int iterations);
void CuteTriangle();
void GenerateBaseWrapper();
void ClearSelectedTriangles();
void ApplyPaintTool(float strength);

// Queries, recorded; each answers the value set with orvmc::SetAnswers.
float GetSelectedObjectLowestY(bool worldCoords);
std::string GetBuildCode();
Vec3 GetModelOrigin();
bool HasSelectedTriangles();

// The mouse position on the model, as the input last reported it.
Vec3 getMousePos();
