// Model-tool stand-in: a current tool mode, a shape and counters of the actions.
#include "orvModelCreator/model_creator.h"

#include <map>

namespace orvmc {
namespace {

struct ToolState {
    ToolMode mode = ToolMode::None;
    std::string shape;
    std::map<std::string, int> operations;
    Vec3 mouse{0.0f, 0.0f, 0.0f};
};

ToolState& State() {
    static ToolState state;
    return state;
}

void Select(ToolMode mode) {
    State().mode = mode;
}
void Record(const char* operation) {
    ++State().operations[operation];
}

}  // namespace

const char* ToolModeName(ToolMode mode) {
    static const char* const kNames[] = {
        "None",     "Cut",        "Paint",  "Normals", "MeasureDistance", "OrientToFace",   "BoundsMeasure",
        "Plate",    "Deform",     "Block",  "Text",    "CrossSection2D",  "PaintSelection", "Pontic",
        "Simplify", "Positional", "Repair",
    };
    return kNames[static_cast<int>(mode)];
}

ToolMode CurrentToolMode() {
    return State().mode;
}
int OperationCount(const std::string& operation) {
    const auto it = State().operations.find(operation);
    return it == State().operations.end() ? 0 : it->second;
}

const std::string& CurrentShape() {
    return State().shape;
}
void SetMousePosition(const Vec3& position) {
    State().mouse = position;
}
void ResetState() {
    State() = ToolState{};
}

}  // namespace orvmc

using orvmc::ToolMode;

void EnableCutTool() {
    orvmc::Select(ToolMode::Cut);
}
void EnablePaintTool() {
    orvmc::Select(ToolMode::Paint);
}
void EnableNormalsTool() {
    orvmc::Select(ToolMode::Normals);
}
void MessureDistanceTool() {
    orvmc::Select(ToolMode::MeasureDistance);
}
void OrientToFaceTool() {
    orvmc::Select(ToolMode::OrientToFace);
}
void BoundsMeasureTools() {
    orvmc::Select(ToolMode::BoundsMeasure);
}
void EnablePlateTool() {
    orvmc::Select(ToolMode::Plate);
}
void EnableDeformTool() {
    orvmc::Select(ToolMode::Deform);
}
void EnableBlockTool() {
    orvmc::Select(ToolMode::Block);
}
void EnableTextTool() {
    orvmc::Select(ToolMode::Text);
}
void EnableCrossSection2D() {
    orvmc::Select(ToolMode::CrossSection2D);
}
void EnablePaint() {
    orvmc::Select(ToolMode::PaintSelection);
}
void EnablePonticTool() {
    orvmc::Select(ToolMode::Pontic);
}
void EnableSimplifyTool() {
    orvmc::Select(ToolMode::Simplify);
}
void PositionalTool() {
    orvmc::Select(ToolMode::Positional);
}
void EnableRepairTool() {
    orvmc::Select(ToolMode::Repair);
}
void DisableTools() {
    orvmc::Select(ToolMode::None);
}

bool IsToolModeActive() {
    return orvmc::CurrentToolMode() != ToolMode::None;
}

bool IsToolModeActiveByName(const std::string& modeStr) {
    return IsToolModeActive() && modeStr == orvmc::ToolModeName(orvmc::CurrentToolMode());
}

void ApplyBlock() {
    orvmc::Record("ApplyBlock");
}
void ApplySipmlify() {
    orvmc::Record("ApplySipmlify");
}
void ApplyPontic() {
    orvmc::Record("ApplyPontic");
}
void ApplySubdivide() {
    orvmc::Record("ApplySubdivide");
}
void ClearModifiedTriangles() {
    orvmc::Record("ClearModifiedTriangles");
}
void SetShape(const std::string& name) {
    orvmc::State().shape = name;
}

Vec3 getMousePos() {
    return orvmc::State().mouse;
}
