// The pontic's gizmo: picking is done on screen (pixels), dragging on a plane through the gizmo.
#include "orvEditor/primitive_gizmo.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "../registry/clear_triangles_registration.h"
#include "orvEditor/editor_variables.h"
#include "overlay_projection.h"

// Runs the gizmo for one frame in a fixed order: sizes from the camera distance, then input,
// drawing and publishing, so what is drawn and published already includes this frame's drag. The
// state that outlives a frame sits in the PrimitiveGizmo: position, axes, scale, drag flags and
// the last reference on the drag plane. A running drag applies just the change since that
// reference and then renews it, so no start transform is kept. The result goes to currentPontic
// and to registered variables.
PrimitiveGizmo g_PrimitiveGizmo;

namespace {

constexpr int kPonticToolMode = 18;
constexpr int kRingSegments = 64;
constexpr ImU32 kAxisColours[3] = {0xff3232ff, 0xff32ff32, 0xffff3232};  // X red, Y green, Z blue
constexpr ImU32 kActiveColour = 0xff00ffff;

enum Mode { kMove = 0, kRotate = 1, kScale = 2 };

// The variables' names, made once so that a frame's lookups allocate nothing.
const std::string kGizmoScale = "gizmoGlobalScale_pontic";
// Same order as the values array in Publish, which pairs the two by index; the rotation goes out
// as x, y, z, w.
const std::string kOutputs[10] = {
    "prim_guizmo_posX", "prim_guizmo_posY", "prim_guizmo_posZ",   "prim_guizmo_rotX",   "prim_guizmo_rotY",
    "prim_guizmo_rotZ", "prim_guizmo_rotW", "prim_guizmo_scaleX", "prim_guizmo_scaleY", "prim_guizmo_scaleZ"};

// This frame's sizes, in world units and pixels.
struct Sizes {
    float axisLength, headSize, linePick, headPick;
};

Sizes MakeSizes(const PrimitiveGizmo& gizmo, float scale) {
    const float distance = glm::length(camera.position - gizmo.position);
    // Growing with distance keeps the handles at about the same size on screen under a perspective
    // camera, from 0.4 to 30 units away. At distance 10 and scale 1, h is 0.5 and the axis 0.6
    // long. The scale comes after the clamp, so it can take h past the limits.
    const float h = std::clamp(0.05f * distance, 0.02f, 1.5f) * scale;
    return {1.2f * h, 1.5f * h, 25.0f * scale, 60.0f * scale};
}

float Distance(const ImVec2& a, const ImVec2& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

float DistanceToSegment(const ImVec2& p, const ImVec2& a, const ImVec2& b) {
    const ImVec2 ab(b.x - a.x, b.y - a.y);
    const float lengthSqr = ab.x * ab.x + ab.y * ab.y;
    // A segment of zero length counts as the point a. From (0,0) to (10,0), the point (14,3) has t
    // = 1.4, clamped to 1, and so a distance of 5.
    float t = lengthSqr > 0.0f ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / lengthSqr : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return Distance(p, ImVec2(a.x + ab.x * t, a.y + ab.y * t));
}

// The ring of axis i: kRingSegments + 1 screen points around the gizmo in the plane normal to it.
void RingPoints(const PrimitiveGizmo& gizmo, int i, float radius, const OverlayProjection& projection,
                ImVec2 (&points)[kRingSegments + 1]) {
    glm::vec3 u, v;
    orvgeom::buildPlaneBasis(gizmo.axes[i], u, v);
    for (int k = 0; k <= kRingSegments; ++k) {
        const float a = 2.0f * static_cast<float>(M_PI) * static_cast<float>(k) / kRingSegments;
        points[k] = projection.ToScreen(gizmo.position + (u * std::cos(a) + v * std::sin(a)) * radius);
    }
}

// How far the mouse is from handle i in pixels, or a negative value when it is out of reach.
float HandleDistance(const PrimitiveGizmo& gizmo, int i, const Sizes& sizes,
                     const OverlayProjection& projection, const ImVec2& mouse) {
    if (gizmo.mode == kRotate) {
        ImVec2 ring[kRingSegments + 1];
        RingPoints(gizmo, i, sizes.axisLength, projection, ring);
        float nearest = INFINITY;
        for (int k = 0; k < kRingSegments; ++k)
            nearest = std::min(nearest, DistanceToSegment(mouse, ring[k], ring[k + 1]));
        return nearest <= sizes.linePick ? nearest : -1.0f;
    }
    const ImVec2 centre = projection.ToScreen(gizmo.position);
    const ImVec2 tip = projection.ToScreen(gizmo.position + gizmo.axes[i] * sizes.axisLength);
    const float line = DistanceToSegment(mouse, centre, tip);
    const float head = Distance(mouse, tip);
    // Either range is enough. With scale 1, a mouse 40 pixels straight past the tip is outside the
    // line's 25 but inside the head's 60, so the result is 40.
    if (line > sizes.linePick && head > sizes.headPick) return -1.0f;
    return std::min(line, head);
}

int NearestHandle(const PrimitiveGizmo& gizmo, const Sizes& sizes, const OverlayProjection& projection,
                  const ImVec2& mouse) {
    int best = -1;
    float bestDistance = INFINITY;
    for (int i = 0; i < 3; ++i) {
        const float distance = HandleDistance(gizmo, i, sizes, projection, mouse);
        if (distance >= 0.0f && distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// Moving and scaling drag on the plane that holds the axis and faces the camera; turning drags
// on the plane normal to the axis.
glm::vec3 PonticDragNormal(const PrimitiveGizmo& gizmo, int i) {
    const glm::vec3& axis = gizmo.axes[i];
    if (gizmo.mode == kRotate) return axis;
    // For a unit axis this is camera.front with its part along the axis removed: axis (1,0,0) and
    // front (0.6,0,-0.8) give (0,0,-0.8). When the camera looks along the axis nothing is left,
    // and camera.front itself is used.
    const glm::vec3 n = glm::cross(axis, glm::cross(camera.front, axis));
    return glm::length(n) > 1e-4f ? n : camera.front;
}

bool PlaneHit(const PrimitiveGizmo& gizmo, int i, const OverlayProjection& projection, glm::vec3& hit) {
    glm::vec3 origin, direction;
    return projection.CursorRay(origin, direction) &&
           orvgeom::IntersectWithPlane(origin, direction, gizmo.position, PonticDragNormal(gizmo, i), hit);
}

bool DirectionFromCentre(const PrimitiveGizmo& gizmo, const glm::vec3& hit, glm::vec3& direction) {
    const glm::vec3 offset = hit - gizmo.position;
    if (!(glm::length(offset) > 0.0f)) return false;
    direction = glm::normalize(offset);
    return true;
}

void Drag(PrimitiveGizmo& gizmo, int i, const glm::vec3& hit) {
    if (gizmo.mode == kRotate) {
        glm::vec3 direction;
        if (!DirectionFromCentre(gizmo, hit, direction)) return;
        // Rounding can push the dot product of two unit vectors just past 1, where acos returns
        // NaN; the clamp prevents that.
        float angle = std::acos(std::clamp(glm::dot(gizmo.dragStartDir, direction), -1.0f, 1.0f));
        // acos gives no sign, so the cross product supplies it: from (1,0,0) to (0,1,0) about
        // (0,0,1) is +90 degrees, the reverse -90.
        if (glm::dot(glm::cross(gizmo.dragStartDir, direction), gizmo.axes[i]) < 0.0f) angle = -angle;
        const glm::quat turn = glm::angleAxis(angle, gizmo.axes[i]);
        // The three axes turn together, which keeps the angles between them as Publish needs;
        // normalizing stops their lengths drifting over many frames.
        for (glm::vec3& axis : gizmo.axes) axis = glm::normalize(turn * axis);
        gizmo.dragStartDir = direction;
        return;
    }
    // Hits at (1,0,0) and then (1.5,0.2,0) on axis (1,0,0) give 0.5, added to the position along
    // the axis or straight to that scale component.
    const float delta = glm::dot(hit - gizmo.lastPlaneHit, gizmo.axes[i]);
    gizmo.lastPlaneHit = hit;
    if (gizmo.mode == kMove)
        gizmo.position += gizmo.axes[i] * delta;
    else
        gizmo.scale[i] += delta;
}

void StartDrag(PrimitiveGizmo& gizmo, int i, const OverlayProjection& projection) {
    glm::vec3 hit;
    if (!PlaneHit(gizmo, i, projection, hit)) return;
    // Turning needs a valid start direction, so a hit exactly at the centre starts nothing.
    if (gizmo.mode == kRotate && !DirectionFromCentre(gizmo, hit, gizmo.dragStartDir)) return;
    gizmo.lastPlaneHit = hit;
    gizmo.dragging[i] = true;
}

void Interact(PrimitiveGizmo& gizmo, const Sizes& sizes, const OverlayProjection& projection) {
    // Release comes first, so the frame in which the button goes up no longer moves the gizmo.
    if (g_UIContext->IsMouseReleased(0))
        std::fill(std::begin(gizmo.dragging), std::end(gizmo.dragging), false);
    for (int i = 0; i < 3; ++i) {
        glm::vec3 hit;
        if (gizmo.dragging[i] && PlaneHit(gizmo, i, projection, hit)) Drag(gizmo, i, hit);
    }
    const bool dragging =
        std::find(std::begin(gizmo.dragging), std::end(gizmo.dragging), true) != std::end(gizmo.dragging);
    // While a handle is dragged none is hovered, which also keeps a second drag from starting.
    const int hovered = dragging ? -1 : NearestHandle(gizmo, sizes, projection, g_UIContext->GetMousePos());
    for (int i = 0; i < 3; ++i) gizmo.hovered[i] = i == hovered;
    if (hovered >= 0 && g_UIContext->IsMouseClicked(0)) StartDrag(gizmo, hovered, projection);
}

// An arrow head (move) or a square (scale) at the tip, sized by the head size at the tip's depth.
void DrawHead(ImDrawList* drawList, const PrimitiveGizmo& gizmo, int i, const Sizes& sizes,
              const OverlayProjection& projection, ImU32 colour) {
    const glm::vec3 tip = gizmo.position + gizmo.axes[i] * sizes.axisLength;
    const ImVec2 tipScreen = projection.ToScreen(tip);
    // Projecting a short step along camera.up at the tip turns a world size into pixels, so a head
    // shrinks with depth as the axis does.
    const float pixels = Distance(projection.ToScreen(tip + camera.up * (0.1f * sizes.headSize)), tipScreen);
    if (gizmo.mode == kScale) {
        drawList->AddRectFilled(ImVec2(tipScreen.x - pixels, tipScreen.y - pixels),
                                ImVec2(tipScreen.x + pixels, tipScreen.y + pixels), colour);
        return;
    }
    const ImVec2 centre = projection.ToScreen(gizmo.position);
    const float length = Distance(centre, tipScreen);
    if (!(length > 0.0f)) return;  // the axis points at the camera: no direction to draw
    const ImVec2 along((tipScreen.x - centre.x) / length, (tipScreen.y - centre.y) / length);
    const ImVec2 apex(tipScreen.x + along.x * 2.0f * pixels, tipScreen.y + along.y * 2.0f * pixels);
    drawList->AddTriangleFilled(apex, ImVec2(tipScreen.x - along.y * pixels, tipScreen.y + along.x * pixels),
                                ImVec2(tipScreen.x + along.y * pixels, tipScreen.y - along.x * pixels),
                                colour);
}

void Draw(ImDrawList* drawList, const PrimitiveGizmo& gizmo, const Sizes& sizes,
          const OverlayProjection& projection) {
    const ImVec2 centre = projection.ToScreen(gizmo.position);
    for (int i = 0; i < 3; ++i) {
        const ImU32 colour = gizmo.hovered[i] || gizmo.dragging[i] ? kActiveColour : kAxisColours[i];
        drawList->AddLine(centre, projection.ToScreen(gizmo.position + gizmo.axes[i] * sizes.axisLength),
                          colour, 8.0f);
        if (gizmo.mode != kRotate) {
            DrawHead(drawList, gizmo, i, sizes, projection, colour);
            continue;
        }
        ImVec2 ring[kRingSegments + 1];
        RingPoints(gizmo, i, sizes.axisLength, projection, ring);
        // The last point repeats the first, so it is left out and the closed flag draws the final
        // segment.
        drawList->AddPolyline(ring, kRingSegments, colour, ImDrawFlags_Closed, 4.5f);
    }
}

// Runs on each frame the gizmo is drawn, dragged or not, so values written to these outputs
// elsewhere are replaced.
void Publish(const PrimitiveGizmo& gizmo) {
    currentPontic.position = gizmo.position;
    // The axes become the matrix columns. quat_cast expects a pure rotation, so they must be
    // perpendicular unit vectors.
    currentPontic.rotation =
        glm::normalize(glm::quat_cast(glm::mat3(gizmo.axes[0], gizmo.axes[1], gizmo.axes[2])));
    currentPontic.scale = gizmo.scale;
    const glm::vec3& p = currentPontic.position;
    const glm::quat& r = currentPontic.rotation;
    const glm::vec3& s = currentPontic.scale;
    const float values[10] = {p.x, p.y, p.z, r.x, r.y, r.z, r.w, s.x, s.y, s.z};
    for (int i = 0; i < 10; ++i) GetRegisteredVar<float>(kOutputs[i]) = values[i];
}

}  // namespace

void DrawPrimitiveGizmo(PrimitiveGizmo& gizmo, ImDrawList* drawList, const ImVec2& displaySize) {
    // In any other tool mode the gizmo neither reads input nor publishes.
    if (current_tool_Mode != kPonticToolMode || drawList == nullptr) return;
    const Sizes sizes = MakeSizes(gizmo, GetRegisteredVar<float>(kGizmoScale));
    const OverlayProjection projection(glm::vec2(displaySize.x, displaySize.y));
    Interact(gizmo, sizes, projection);
    Draw(drawList, gizmo, sizes, projection);
    Publish(gizmo);
}
