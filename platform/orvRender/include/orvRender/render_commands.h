// The renderer's commands that scripts call: undo and redo, the window's close lock,
// vsync, shaders and colours, the camera, debug draws kept by id and small vector
// operations. Nothing is drawn: calls are recorded in a call log and draws kept as data.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "orvCore/vec_types.h"

namespace orvrender {

// One persistent debug draw as its last call left it.
struct DebugDraw {
    std::string kind;  // "Grid", "Cube", "Sphere", "Plane" or "Arrow"
    Vec3 position{};
    Vec3 scale{};     // cube, plane and arrow size
    Vec3 rotation{};  // plane
    Vec3 to{};        // arrow end
    Vec3 color{};
    float radius = 0.0f;
    float alpha = 1.0f;
};

// Every recorded call since the last reset, in order, as "Name(arg, arg)": numbers in their
// shortest C-locale form, bools as true/false, texts as given, vectors as {x, y, z}.
const std::vector<std::string>& CallLog();
// The draw kept under id, if any.
std::optional<DebugDraw> FindDebugDraw(const std::string& id);
// The number of kept draws.
std::size_t DebugDrawCount();
// Whether closing the window is allowed (true at load) and whether vsync is on (true at load).
bool CloseEnabled();
bool VSyncEnabled();
// Back to the load state: empty log, no draws, close allowed, vsync on, camera at its
// load position.
void ResetState();

}  // namespace orvrender

// g_undoManager's undo and redo; an operation that throws is logged and dropped.
void Undo();
void Redo();
// Allow or forbid closing the window.
void EnableClose();
void DisableClose();
// Flips vsync; the new state.
bool ToggleVSync();
// Recorded only.
void r_ReloadShader(std::string ShaderName);
void SetLightColor(Vec3 renderColor);
void SetClearColor(Vec3 Color, float Alpha);
void SetModelColor(Vec3 color);
void ToggleDeformationMap();
void DebugTest(Vec3 pos, std::string id);
void DebugTestVec2(Vec2 pos);

// Debug draws: each keeps (or replaces) the draw under id.
void Debug_DrawGrid_ID(Vec3 pos, Vec3 color, std::string id);
void Debug_DrawCube_ID(Vec3 pos, Vec3 scale, float alpha, Vec3 color, std::string id);
void Debug_DrawSphere_ID(Vec3 pos, float radius, float alpha, Vec3 color, std::string id);
void Debug_DrawPlane_ID(Vec3 Position, Vec3 Scale, Vec3 Rotation, float Alpha, Vec3 Color, std::string id);
void Debug_DrawArrow_ID(Vec3 from, Vec3 to, Vec3 size, float alpha, Vec3 color, std::string id);
// Removes the draw under id; removes every draw.
void Debug_RemoveByID(std::string id);
void Debug_ClearPersistentDraws();
// The kept draw's position component; 0 when there is no draw under id.
float Debug_GetPositionXByID(const std::string& id);
float Debug_GetPositionYByID(const std::string& id);
float Debug_GetPositionZByID(const std::string& id);
// Change the kept draw; false when there is no draw under id. The interpolation lands at
// once (the stand-in has no frames).
bool Debug_SetPositionByID(std::string id, float PositionX, float PositionY, float PositionZ);
bool Debug_InterpolatePositionByID(const std::string& id, float targetX, float targetY, float targetZ,
                                   float duration);
bool Debug_SetAlphaByID(std::string id, float newAlpha);
bool Debug_SetColorByID(std::string id, Vec3 newColor);
bool Debug_SetPositionByVec3(Vec3 newPos, std::string id);
bool Debug_SetRadiusByID(std::string id, float radius);

// The camera's position, and moving it.
Vec3 getCameraPosition();
void setCameraPosition(Vec3 position);

// Per component: a value inside [min, max] goes to the nearer bound, others stay.
Vec3 ReverseClampVec3(const Vec3& input, const Vec3& min, const Vec3& max);
// Per component: input folded back and forth into [minVal, maxVal] (minVal when empty).
Vec3 PingPongVec3(const Vec3& input, const Vec3& minVal, const Vec3& maxVal);
// Per component: b's value where it is not zero, else a's.
Vec3 Vec3_ConditionalSet(Vec3 a, Vec3 b);
// a + b.
Vec3 Math_AddVec3(Vec3 a, Vec3 b);
