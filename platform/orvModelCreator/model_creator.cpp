// Model-tool stand-in: a current tool mode, a shape, the call log and the query answers.
#include "orvModelCreator/model_creator.h"

#include <charconv>
#include <map>

#include "call_log.h"

namespace orvmc {
namespace {

struct ToolState {
    ToolMode mode = ToolMode::None;
    std::string shape;
    std::vector<std::string> log;
    std::map<std::string, int, std::less<>> counts;
    Answers answers;
    Vec3 mouse{0.0f, 0.0f, 0.0f};
};

ToolState& State() {
    static ToolState state;
    return state;
}

void Select(ToolMode mode, std::string_view name) {
    State().mode = mode;
    detail::Record(name);
}

}  // namespace

namespace detail {

void Count(std::string_view name) {
    auto& counts = State().counts;
    const auto it = counts.find(name);
    if (it != counts.end()) {
        ++it->second;
        return;
    }
    counts.emplace(std::string(name), 1);
}

void Log(std::string_view name, const std::string& args) {
    Count(name);
    State().log.push_back(std::string(name) + "(" + args + ")");
}

std::string ArgText(bool value) {
    return value ? "true" : "false";
}
std::string ArgText(int value) {
    return std::to_string(value);
}
std::string ArgText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}
std::string ArgText(const std::string& value) {
    return value;
}
std::string ArgText(const Vec3& value) {
    return "{" + ArgText(value.x) + ", " + ArgText(value.y) + ", " + ArgText(value.z) + "}";
}

}  // namespace detail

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
void SetAnswers(const Answers& answers) {
    State().answers = answers;
}
const std::vector<std::string>& CallLog() {
    return State().log;
}
int OperationCount(const std::string& operation) {
    const auto it = State().counts.find(operation);
    return it == State().counts.end() ? 0 : it->second;
}

const std::string& CurrentShape() {
    return State().shape;
}
void SetMousePosition(const Vec3& position) {
    State().mouse = position;
}
void ResetState() {
    State() = ToolState{};
    detail::ResetToolState();
}

}  // namespace orvmc

using orvmc::ToolMode;
using orvmc::detail::Record;

void EnableCutTool() {
    orvmc::Select(ToolMode::Cut, __func__);
}
void EnablePaintTool() {
    orvmc::Select(ToolMode::Paint, __func__);
}
void EnableNormalsTool() {
    orvmc::Select(ToolMode::Normals, __func__);
}
void MessureDistanceTool() {
    orvmc::Select(ToolMode::MeasureDistance, __func__);
}
void OrientToFaceTool() {
    orvmc::Select(ToolMode::OrientToFace, __func__);
}
void BoundsMeasureTools() {
    orvmc::Select(ToolMode::BoundsMeasure, __func__);
}
void EnablePlateTool() {
    orvmc::Select(ToolMode::Plate, __func__);
}
void EnableDeformTool() {
    orvmc::Select(ToolMode::Deform, __func__);
}
void EnableBlockTool() {
    orvmc::Select(ToolMode::Block, __func__);
}
void EnableTextTool() {
    orvmc::Select(ToolMode::Text, __func__);
}
void EnableCrossSection2D() {
    orvmc::Select(ToolMode::CrossSection2D, __func__);
}
void EnablePaint() {
    orvmc::Select(ToolMode::PaintSelection, __func__);
}
void EnablePonticTool() {
    orvmc::Select(ToolMode::Pontic, __func__);
}
void EnableSimplifyTool() {
    orvmc::Select(ToolMode::Simplify, __func__);
}
void PositionalTool() {
    orvmc::Select(ToolMode::Positional, __func__);
}
void EnableRepairTool() {
    orvmc::Select(ToolMode::Repair, __func__);
}
void DisableTools() {
    orvmc::Select(ToolMode::None, __func__);
}

bool IsToolModeActive() {
    return orvmc::CurrentToolMode() != ToolMode::None;
}

bool IsToolModeActiveByName(const std::string& modeStr) {
    return IsToolModeActive() && modeStr == orvmc::ToolModeName(orvmc::CurrentToolMode());
}

void ApplyBlock() {
    Record(__func__);
}
void ApplySipmlify() {
    Record(__func__);
}
void ApplyPontic() {
    Record(__func__);
}
void ApplySubdivide() {
    Record(__func__);
}
void ClearModifiedTriangles() {
    Record(__func__);
}
void SetShape(const std::string& name) {
    orvmc::State().shape = name;
    Record(__func__, name);
}
void BrushMode() {
    Record(__func__);
}
void SmoothMode() {
    Record(__func__);
}
void simplifyMesh(float ratio) {
    Record(__func__, ratio);
}
void subdivideLoopMesh(int iterations) {
    Record(__func__, iterations);
}
void CuteTriangle() {
    Record(__func__);
}
void GenerateBaseWrapper() {
    Record(__func__);
}
void ClearSelectedTriangles() {
    Record(__func__);
}
void ApplyPaintTool(float strength) {
    Record(__func__, strength);
}

float GetSelectedObjectLowestY(bool worldCoords) {
    Record(__func__, worldCoords);
    return orvmc::State().answers.lowestY;
}
std::string GetBuildCode() {
    Record(__func__);
    return orvmc::State().answers.buildCode;
}
Vec3 GetModelOrigin() {
    Record(__func__);
    return orvmc::State().answers.modelOrigin;
}
bool HasSelectedTriangles() {
    Record(__func__);
    return orvmc::State().answers.hasSelectedTriangles;
}

Vec3 getMousePos() {
    return orvmc::State().mouse;
}
