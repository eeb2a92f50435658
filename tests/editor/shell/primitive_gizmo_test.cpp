// The pontic gizmo in headless frames: a left drag on a handle moves, scales or turns it, and the
// result reaches currentPontic and the prim_guizmo_* variables; outside its tool it does nothing.
#include "orvEditor/primitive_gizmo.h"

#include <cmath>

#include "orvEditor/editor_variables.h"
#include "overlay_fixture.h"

namespace {

using glm::vec3;
using orv::test::CountColour;

// The gizmo at the origin seen from (0, 0, 10): axes 0.6 long; the cursor ray is the camera's
// own, through the mouse pixel, which ImGui rounds down (a pixel is about 0.016 there).
constexpr float kPixel = 0.02f;

class PrimitiveGizmoTest : public orv::test::OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        current_tool_Mode = 18;
        gizmo = PrimitiveGizmo{};
    }
    const ImDrawList* FrameAt(const vec3& world, bool down) {
        input.mousePos = Screen(world);
        input.mouseDown[0] = down;
        const ImDrawList* list = nullptr;
        Frame([&] {
            list = g_UIContext->GetBackgroundDrawList();
            ImVec2 display(1280, 720);
            DrawPrimitiveGizmo(gizmo, g_UIContext->GetBackgroundDrawList(), display);
        });
        return list;
    }
    void Drag(const vec3& from, const vec3& to) {
        FrameAt(from, false);
        FrameAt(from, true);
        FrameAt(to, true);
        FrameAt(to, false);
    }
    static float Var(const char* name) { return GetRegisteredVar<float>(name); }

    PrimitiveGizmo gizmo;
};

TEST_F(PrimitiveGizmoTest, MoveAndScaleFollowTheDraggedAxis) {
    gizmo.mode = 0;
    Drag(vec3(0.3f, 0, 0), vec3(0.5f, 0.2f, 0));  // only the part along X counts
    EXPECT_NEAR(gizmo.position.x, 0.2f, kPixel);
    EXPECT_NEAR(gizmo.position.y, 0.0f, 1e-6f);
    EXPECT_NEAR(currentPontic.position.x, gizmo.position.x, 1e-6f);
    EXPECT_NEAR(Var("prim_guizmo_posX"), gizmo.position.x, 1e-6f);
    EXPECT_FALSE(gizmo.dragging[0]) << "released";

    gizmo = PrimitiveGizmo{};
    gizmo.mode = 2;
    Drag(vec3(0, 0.3f, 0), vec3(0, 0.45f, 0));
    EXPECT_NEAR(gizmo.scale.y, 1.15f, kPixel);
    EXPECT_NEAR(gizmo.position.y, 0.0f, 1e-6f);
    EXPECT_NEAR(Var("prim_guizmo_scaleY"), gizmo.scale.y, 1e-6f);
    EXPECT_NEAR(Var("prim_guizmo_scaleX"), 1.0f, 1e-6f);
}

TEST_F(PrimitiveGizmoTest, RotateModeTurnsTheFrameAboutTheRingsAxis) {
    gizmo.mode = 1;
    const float r = 0.6f * std::sqrt(0.5f);
    Drag(vec3(r, r, 0), vec3(-r, r, 0));  // a quarter turn on the Z ring
    const glm::quat quarter = glm::angleAxis(glm::radians(90.0f), vec3(0, 0, 1));
    EXPECT_NEAR(std::fabs(glm::dot(currentPontic.rotation, quarter)), 1.0f, 1e-3f);
    EXPECT_NEAR(gizmo.axes[0].y, 1.0f, 1e-3f);
    EXPECT_NEAR(Var("prim_guizmo_rotZ"), currentPontic.rotation.z, 1e-6f);
    EXPECT_NEAR(Var("prim_guizmo_rotW"), currentPontic.rotation.w, 1e-6f);
    EXPECT_NEAR(Var("prim_guizmo_rotX"), 0.0f, 1e-3f);
}

TEST_F(PrimitiveGizmoTest, HoverHighlightsAndOtherToolsSeeNothing) {
    const ImDrawList* list = FrameAt(vec3(10, 10, 0), false);
    EXPECT_GT(CountColour(list, 0xff3232ff), 0) << "X in red";
    list = FrameAt(vec3(0.3f, 0, 0), false);
    EXPECT_EQ(CountColour(list, 0xff3232ff), 0) << "hovered X is highlighted";
    EXPECT_GT(CountColour(list, 0xff00ffff), 0);
    EXPECT_GT(CountColour(list, 0xff32ff32), 0) << "Y keeps its colour";

    current_tool_Mode = 17;
    gizmo.position = vec3(1, 2, 3);
    EXPECT_EQ(FrameAt(vec3(0.3f, 0, 0), false)->VtxBuffer.Size, 0);
    EXPECT_NE(currentPontic.position, gizmo.position);
}

}  // namespace
