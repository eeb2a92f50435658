// Renderer command stand-in: a call log, the kept debug draws and two window flags.
#include "orvRender/render_commands.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <iostream>
#include <map>

#include "orvCore/undo_redo.h"
#include "orvRender/render_globals.h"

namespace orvrender {
namespace {

// What the commands leave behind for the queries: Record appends to log, the Debug_Draw functions
// fill draws by id, and the initialisers here are the values ResetState returns to.
struct RenderState {
    std::vector<std::string> log;
    std::map<std::string, DebugDraw> draws;
    bool closeEnabled = true;
    bool vsync = true;
};

// Built on first use, so a command may run even while other files' globals are still being
// initialised.
RenderState& State() {
    static RenderState state;
    return state;
}

std::string ArgText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}
std::string ArgText(const std::string& value) { return value; }
std::string ArgText(const Vec3& v) { return "{" + ArgText(v.x) + ", " + ArgText(v.y) + ", " + ArgText(v.z) + "}"; }
std::string ArgText(const Vec2& v) { return "{" + ArgText(v.x) + ", " + ArgText(v.y) + "}"; }

// Logs a call as its name and arguments in order, such as SetClearColor({1, 0, 0}, 0.5), or Undo()
// without arguments. A new argument type needs its ArgText overload above this template.
template <class... Args>
void Record(const char* name, const Args&... args) {
    std::string text;
    bool first = true;
    ((text += first ? "" : ", ", text += ArgText(args), first = false), ...);
    State().log.push_back(std::string(name) + "(" + text + ")");
}

// A draw under an id already in use replaces the old one whole, its kind included.
void Keep(const std::string& id, const DebugDraw& draw) { State().draws[id] = draw; }

// Looks up without inserting, as operator[] would. The pointer lasts until that id is erased or
// the draws are cleared or reset; adding other ids does not move it.
DebugDraw* Find(const std::string& id) {
    const auto it = State().draws.find(id);
    return it == State().draws.end() ? nullptr : &it->second;
}

// An undo or redo that throws drops its command (the manager's rule); the script goes on.
template <class Step>
void GuardedStep(const char* name, Step step) {
    // Logged before the step runs, so a failing undo or redo still appears in the log.
    Record(name);
    try {
        step();
    } catch (const std::exception& e) {
        std::cerr << "[orvRender] " << name << " failed: " << e.what() << '\n';
    }
}

}  // namespace

// The live log, not a copy: later commands extend it and ResetState empties it.
const std::vector<std::string>& CallLog() { return State().log; }
// Returns a copy, which later changes to the draw do not reach.
std::optional<DebugDraw> FindDebugDraw(const std::string& id) {
    const DebugDraw* draw = Find(id);
    return draw ? std::optional<DebugDraw>(*draw) : std::nullopt;
}
std::size_t DebugDrawCount() { return State().draws.size(); }
bool CloseEnabled() { return State().closeEnabled; }
bool VSyncEnabled() { return State().vsync; }
void ResetState() {
    State() = RenderState{};
    // Only the position goes back to its default; other camera fields and the undo history stay as
    // they are.
    camera.position = Camera{}.position;
}

}  // namespace orvrender

using orvrender::DebugDraw;
using orvrender::Find;
using orvrender::Keep;
using orvrender::Record;

void Undo() { orvrender::GuardedStep("Undo", [] { g_undoManager.undo(); }); }
void Redo() { orvrender::GuardedStep("Redo", [] { g_undoManager.redo(); }); }
void EnableClose() {
    Record("EnableClose");
    orvrender::State().closeEnabled = true;
}
void DisableClose() {
    Record("DisableClose");
    orvrender::State().closeEnabled = false;
}
bool ToggleVSync() {
    Record("ToggleVSync");
    // Returns the new setting, so the first toggle after a reset gives false.
    return orvrender::State().vsync = !orvrender::State().vsync;
}
void r_ReloadShader(std::string ShaderName) { Record("r_ReloadShader", ShaderName); }
void SetLightColor(Vec3 renderColor) { Record("SetLightColor", renderColor); }
void SetClearColor(Vec3 Color, float Alpha) { Record("SetClearColor", Color, Alpha); }
void SetModelColor(Vec3 color) { Record("SetModelColor", color); }
void ToggleDeformationMap() { Record("ToggleDeformationMap"); }
void DebugTest(Vec3 pos, std::string id) { Record("DebugTest", pos, id); }
void DebugTestVec2(Vec2 pos) { Record("DebugTestVec2", pos); }

void Debug_DrawGrid_ID(Vec3 pos, Vec3 color, std::string id) {
    Record("Debug_DrawGrid_ID", pos, color, id);
    Keep(id, DebugDraw{.kind = "Grid", .position = pos, .color = color});
}
void Debug_DrawCube_ID(Vec3 pos, Vec3 scale, float alpha, Vec3 color, std::string id) {
    Record("Debug_DrawCube_ID", pos, scale, alpha, color, id);
    Keep(id, DebugDraw{.kind = "Cube", .position = pos, .scale = scale, .color = color, .alpha = alpha});
}
void Debug_DrawSphere_ID(Vec3 pos, float radius, float alpha, Vec3 color, std::string id) {
    Record("Debug_DrawSphere_ID", pos, radius, alpha, color, id);
    Keep(id, DebugDraw{.kind = "Sphere", .position = pos, .color = color, .radius = radius, .alpha = alpha});
}
void Debug_DrawPlane_ID(Vec3 Position, Vec3 Scale, Vec3 Rotation, float Alpha, Vec3 Color, std::string id) {
    Record("Debug_DrawPlane_ID", Position, Scale, Rotation, Alpha, Color, id);
    // Designated initialisers must follow the field order of DebugDraw, hence color before alpha,
    // unlike the parameters. Fields not named keep their defaults.
    Keep(id, DebugDraw{.kind = "Plane",
                       .position = Position,
                       .scale = Scale,
                       .rotation = Rotation,
                       .color = Color,
                       .alpha = Alpha});
}
// The start is kept as the position, so the position setters move only that end: an arrow from {0,
// 0, 0} to {1, 0, 0} set to {0, 2, 0} still ends at {1, 0, 0}.
void Debug_DrawArrow_ID(Vec3 from, Vec3 to, Vec3 size, float alpha, Vec3 color, std::string id) {
    Record("Debug_DrawArrow_ID", from, to, size, alpha, color, id);
    Keep(id, DebugDraw{.kind = "Arrow", .position = from, .scale = size, .to = to, .color = color, .alpha = alpha});
}
void Debug_RemoveByID(std::string id) {
    Record("Debug_RemoveByID", id);
    // An id without a draw is ignored, though the call is logged.
    orvrender::State().draws.erase(id);
}
void Debug_ClearPersistentDraws() {
    Record("Debug_ClearPersistentDraws");
    orvrender::State().draws.clear();
}

// A missing id reads as 0, which is also a valid coordinate; FindDebugDraw tells the two apart.
// The getters are not logged.
float Debug_GetPositionXByID(const std::string& id) {
    const DebugDraw* draw = Find(id);
    return draw ? draw->position.x : 0.0f;
}
float Debug_GetPositionYByID(const std::string& id) {
    const DebugDraw* draw = Find(id);
    return draw ? draw->position.y : 0.0f;
}
float Debug_GetPositionZByID(const std::string& id) {
    const DebugDraw* draw = Find(id);
    return draw ? draw->position.z : 0.0f;
}

namespace {
// Applies change to the draw under id; false when there is none.
template <class Change>
bool ChangeDraw(const std::string& id, Change change) {
    DebugDraw* draw = Find(id);
    if (!draw) return false;
    change(*draw);
    return true;
}
}  // namespace

bool Debug_SetPositionByID(std::string id, float PositionX, float PositionY, float PositionZ) {
    // Logged before the lookup, so a call that returns false is in the log too.
    Record("Debug_SetPositionByID", id, PositionX, PositionY, PositionZ);
    return ChangeDraw(id, [&](DebugDraw& d) { d.position = {PositionX, PositionY, PositionZ}; });
}
bool Debug_InterpolatePositionByID(const std::string& id, float targetX, float targetY, float targetZ,
                                   float duration) {
    Record("Debug_InterpolatePositionByID", id, targetX, targetY, targetZ, duration);
    // The draw takes the target position at once; duration goes only to the log.
    return ChangeDraw(id, [&](DebugDraw& d) { d.position = {targetX, targetY, targetZ}; });
}
bool Debug_SetAlphaByID(std::string id, float newAlpha) {
    Record("Debug_SetAlphaByID", id, newAlpha);
    return ChangeDraw(id, [&](DebugDraw& d) { d.alpha = newAlpha; });
}
bool Debug_SetColorByID(std::string id, Vec3 newColor) {
    Record("Debug_SetColorByID", id, newColor);
    return ChangeDraw(id, [&](DebugDraw& d) { d.color = newColor; });
}
bool Debug_SetPositionByVec3(Vec3 newPos, std::string id) {
    Record("Debug_SetPositionByVec3", newPos, id);
    return ChangeDraw(id, [&](DebugDraw& d) { d.position = newPos; });
}
bool Debug_SetRadiusByID(std::string id, float radius) {
    Record("Debug_SetRadiusByID", id, radius);
    // The kind is not checked: a radius can be stored on a cube as well.
    return ChangeDraw(id, [&](DebugDraw& d) { d.radius = radius; });
}

Vec3 getCameraPosition() { return {camera.position.x, camera.position.y, camera.position.z}; }
void setCameraPosition(Vec3 position) {
    Record("setCameraPosition", position);
    camera.position = {position.x, position.y, position.z};
}

namespace {
// Pushes a value inside the range out to the nearer edge, a tie going to lo, and leaves values
// outside alone. With 0 and 10, 3 and 5 give 0, 7 gives 10 and 12 stays 12.
float ReverseClamp(float v, float lo, float hi) {
    if (v < lo || v > hi) return v;
    return (v - lo) <= (hi - v) ? lo : hi;
}
// Folds v back and forth between lo and hi. With 2 and 5 the period is 6: v = 6 gives t = 4, past
// the span of 3, so the result is 2 + (6 - 4) = 4.
float PingPong(float v, float lo, float hi) {
    const float span = hi - lo;
    // Written as a negation so that a NaN span is caught along with empty and reversed ranges; a
    // zero period would make fmod return NaN.
    if (!(span > 0.0f) || !std::isfinite(v)) return lo;
    const float period = 2.0f * span;
    float t = std::fmod(v - lo, period);
    // fmod keeps the sign of its first operand: with 2 and 5, v = 1 gives -1, which becomes 5 and
    // folds to 3.
    if (t < 0.0f) t += period;
    return lo + (t <= span ? t : period - t);
}
}  // namespace

Vec3 ReverseClampVec3(const Vec3& input, const Vec3& min, const Vec3& max) {
    return {ReverseClamp(input.x, min.x, max.x), ReverseClamp(input.y, min.y, max.y),
            ReverseClamp(input.z, min.z, max.z)};
}
Vec3 PingPongVec3(const Vec3& input, const Vec3& minVal, const Vec3& maxVal) {
    return {PingPong(input.x, minVal.x, maxVal.x), PingPong(input.y, minVal.y, maxVal.y),
            PingPong(input.z, minVal.z, maxVal.z)};
}
// A zero component in b means keep the one from a: {1, 2, 3} with {0, 5, 0} gives {1, 5, 3}. A
// component can therefore not be set to zero this way.
Vec3 Vec3_ConditionalSet(Vec3 a, Vec3 b) {
    return {b.x != 0.0f ? b.x : a.x, b.y != 0.0f ? b.y : a.y, b.z != 0.0f ? b.z : a.z};
}
Vec3 Math_AddVec3(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
