// The input callbacks called directly, as the renderer calls them: picking the gizmo's cubes and
// rings, moving and rotating one object or a multi-selection, the cursor during a rotation, which
// release clears what, and the forwarder that keeps every exception inside the callback.
#include "orvEditor/gizmo_drag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "orvCore/logger.h"
#include "orvCore/variable_registry.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/editor_variables.h"
#include "orvEditor/input_callbacks.h"
#include "orvModelCreator/model_creator.h"
#include "orvModelCreator/tool_state.h"
#include "orvRender/input_callbacks.h"
#include "orvRender/render_globals.h"
#include "recording_cursor.h"

namespace {

using glm::vec3;
constexpr int kLeft = 0, kRight = 1, kRelease = 0, kPress = 1;
constexpr float kEps = 1e-4f;

void ExpectNear(const vec3& actual, const vec3& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, kEps) << what;
    EXPECT_NEAR(actual.y, expected.y, kEps) << what;
    EXPECT_NEAR(actual.z, expected.z, kEps) << what;
}

// Same rotation (a quaternion and its negation turn alike).
void ExpectSameRotation(const glm::quat& actual, const glm::quat& expected, const std::string& what) {
    EXPECT_NEAR(std::fabs(glm::dot(actual, expected)), 1.0f, 1e-5f)
        << what << ": got (" << actual.w << "; " << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

// A camera at (3, 4, 10) looking at the origin, so that no ring plane holds the camera and every
// cube and ring can be aimed at; the distance to the origin is sqrt(125), so the cubes sit 1.118
// out along their axes and the rings have radius 1 (rotation_guizmo_scale 1).
class GizmoDragTest : public ::testing::Test {
protected:
    void SetUp() override {
        orvmc::ResetState();
        g_GizmoDrag = GizmoDragState{};
        camera.position = vec3(3, 4, 10);
        camera.front = glm::normalize(-camera.position);
        camera.right = glm::normalize(glm::cross(camera.front, vec3(0, 1, 0)));
        camera.up = glm::cross(camera.right, camera.front);
        camera.view = glm::lookAt(camera.position, vec3(0), vec3(0, 1, 0));
        camera.projection = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.1f, 100.0f);
        GetRegisteredVar<bool>("draw_guizmo") = true;
        GetRegisteredVar<float>("rotation_guizmo_scale") = 1.0f;
        LOG.ClearLogs();
    }
    void TearDown() override { orvmc::ResetState(); }

    // The cursor ray runs from the camera through target.
    void Aim(const vec3& target) {
        orvmc::SetCursorRay(camera.position, glm::normalize(target - camera.position));
    }
    void Select(ModelObject& object) {
        g_SelectionManager.selectedObject = &object;
        g_SelectionManager.multiSelectedObjects.insert(&object);
    }
    void PressAt(const vec3& target, double cursorX = 0.0) {
        Aim(target);
        cursor.posX = cursorX;
        onMouseClick(kLeft, kPress, 0);
    }
    void MoveTo(const vec3& target, double x = 0.0) {
        Aim(target);
        onMouseMove(x, 0.0);
    }

    const float cubeOffset = 0.1f * std::sqrt(125.0f);
    orv::test::RecordingCursor cursor;
};

TEST_F(GizmoDragTest, PressPicksAVisibleCubeOrRingAndHoverIgnoresTheRingFlags) {
    struct Case {
        const char* what;
        vec3 target;
        bool hideXCube, hideZRing;
        bool moving, rotating;
        int axis;     // of the move or rotation started
        int hovered;  // after a move with the button still down
    };
    // The X cube's inner corner reaches into the Z ring's band (radius 1 +- 0.1 around the origin).
    const vec3 xCubeOnZRing(0.98f, 0.1f, 0.0f);
    const vec3 onYRingOnly(0.6f, 0.0f, 0.8f);
    const vec3 onZRingOnly(0.3f, -0.954f, 0.0f);
    const Case cases[] = {
        {"X cube", vec3(cubeOffset, 0, 0), false, false, true, false, 0, 0},
        {"hidden X cube falls through to the Z ring", xCubeOnZRing, true, false, false, true, 2, 2},
        {"Y ring", onYRingOnly, false, false, false, true, 1, 1},
        {"hidden Z ring starts nothing, but hovers", onZRingOnly, false, true, false, false, -1, 2},
        {"nothing under the cursor", vec3(5, 5, 0), false, false, false, false, -1, -1},
    };
    for (const Case& c : cases) {
        SetUp();
        ModelObject object;
        Select(object);
        g_GizmoVisibility.cubeVisible[0] = !c.hideXCube;
        g_GizmoVisibility.ringVisible[2] = !c.hideZRing;
        PressAt(c.target);
        EXPECT_EQ(g_GizmoDrag.singleMoveActive, c.moving) << c.what;
        EXPECT_EQ(g_GizmoDrag.singleRotateActive, c.rotating) << c.what;
        EXPECT_EQ(c.moving ? g_GizmoDrag.moveAxis : g_GizmoDrag.rotateAxis, c.axis) << c.what;
        EXPECT_EQ(cursor.IsHidden(), c.rotating) << c.what;
        MoveTo(c.target);
        EXPECT_EQ(g_SelectionManager.hoveredAxis, c.hovered) << c.what;
        onMouseClick(kLeft, kRelease, 0);
    }
}

TEST_F(GizmoDragTest, SingleMoveFollowsTheAxisAndAParallelRayLeavesTheObject) {
    ModelObject object;
    object.set_Position(vec3(0));
    Select(object);
    PressAt(vec3(cubeOffset, 0, 0));
    ASSERT_TRUE(g_GizmoDrag.singleMoveActive);

    MoveTo(vec3(cubeOffset + 0.5f, 0.0f, -0.2f));  // on the drag plane y = 0; only the part along X counts
    ExpectNear(object.component.getPosition(), vec3(0.5f, 0, 0), "along X");
    EXPECT_EQ(object.modelMatrix, object.component.getTransform());

    // A ray along the drag plane meets it nowhere: the object stays for that move.
    orvmc::SetCursorRay(vec3(0, 0, 5), glm::cross(DragPlaneNormal(0), vec3(0, 0, 1)));
    onMouseMove(0, 0);
    ExpectNear(object.component.getPosition(), vec3(0.5f, 0, 0), "parallel ray");

    // With draw_guizmo off the drag freezes.
    GetRegisteredVar<bool>("draw_guizmo") = false;
    MoveTo(vec3(cubeOffset + 2.0f, 0, 0));
    ExpectNear(object.component.getPosition(), vec3(0.5f, 0, 0), "frozen");

    onMouseClick(kLeft, kRelease, 0);
    GetRegisteredVar<bool>("draw_guizmo") = true;
    MoveTo(vec3(cubeOffset + 2.0f, 0, 0));
    ExpectNear(object.component.getPosition(), vec3(0.5f, 0, 0), "released");
}

TEST_F(GizmoDragTest, RotationDeltaIsThePartsQuaternionProduct) {
    const float tenDegrees = 10.0f * 0.017453292f;
    const float turn = 2.0f * std::atan(tenDegrees);  // about 19.8 degrees
    struct Case {
        const char* what;
        vec3 degrees;
        glm::quat expected;
    };
    const Case cases[] = {
        {"no angle", vec3(0), glm::quat(1, 0, 0, 0)},
        {"X turns forwards", vec3(10, 0, 0), glm::angleAxis(turn, vec3(1, 0, 0))},
        {"Y turns backwards", vec3(0, 10, 0), glm::angleAxis(-turn, vec3(0, 1, 0))},
        {"Z turns backwards", vec3(0, 0, 10), glm::angleAxis(-turn, vec3(0, 0, 1))},
        {"never beyond 180 degrees", vec3(0, 1000, 0),
         glm::angleAxis(-2.0f * std::atan(1000 * 0.017453292f), vec3(0, 1, 0))},
    };
    const glm::quat start = glm::angleAxis(0.7f, glm::normalize(vec3(1, 2, 3)));
    for (const Case& c : cases)
        ExpectSameRotation(ApplyRotationDelta(c.degrees, start), c.expected * start, c.what);
}

TEST_F(GizmoDragTest, YRingDragTurnsFromTheRotationAtTheFirstMove) {
    ModelObject object;
    object.component.setRotation(vec3(30, 0, 0));
    Select(object);
    const glm::quat pressed = object.component.getQuatRotation();
    const glm::quat yTurn = glm::angleAxis(-2.0f * std::atan(10.0f * 0.017453292f), vec3(0, 1, 0));

    PressAt(vec3(0.6f, 0, 0.8f), 100.0);
    ASSERT_TRUE(g_GizmoDrag.singleRotateActive);
    object.component.setQuatRotation(glm::angleAxis(0.5f, vec3(0, 0, 1)) *
                                     pressed);  // a tool turned it since
    const glm::quat firstMove = object.component.getQuatRotation();
    MoveTo(vec3(0.6f, 0, 0.8f), 100.0);
    ExpectSameRotation(object.component.getQuatRotation(), firstMove, "no offset yet");
    MoveTo(vec3(0.6f, 0, 0.8f), 300.0);  // 200 pixels = 10 degrees
    ExpectSameRotation(object.component.getQuatRotation(), yTurn * firstMove, "200 pixels");
    EXPECT_EQ(object.modelMatrix, object.component.getTransform());

    // A second rotation straight after the first starts from where the first left the object.
    onMouseClick(kLeft, kRelease, 0);
    const glm::quat afterFirst = object.component.getQuatRotation();
    PressAt(vec3(0.6f, 0, 0.8f), 100.0);
    MoveTo(vec3(0.6f, 0, 0.8f), 300.0);
    ExpectSameRotation(object.component.getQuatRotation(), yTurn * afterFirst, "second rotation");
}

TEST_F(GizmoDragTest, RightReleaseRestoresTheCursorAndKeepsTheLeftState) {
    ModelObject object;
    Select(object);
    cursor.posY = 50.75;
    PressAt(vec3(0.6f, 0, 0.8f), 120.6);
    ASSERT_TRUE(cursor.IsHidden());
    cursor.posX = 400;  // the hidden cursor wandered off
    cursor.posY = 300;
    isGizmoActive = true;
    isTranslating = true;
    g_SelectionManager.hoveredAxis = 1;
    g_SelectionManager.activeAxis = 1;

    onMouseClick(kRight, kRelease, 0);
    EXPECT_FALSE(cursor.IsHidden());
    EXPECT_EQ(cursor.posX, 120.0);  // saved as whole pixels
    EXPECT_EQ(cursor.posY, 50.0);
    EXPECT_FALSE(g_GizmoDrag.singleRotateActive);
    EXPECT_EQ(g_GizmoDrag.rotateAxis, -1);
    EXPECT_TRUE(isGizmoActive);
    EXPECT_TRUE(isTranslating);
    EXPECT_EQ(g_SelectionManager.hoveredAxis, 1);
    EXPECT_EQ(g_SelectionManager.activeAxis, 1);

    onMouseClick(kLeft, kRelease, 0);
    EXPECT_EQ(cursor.calls, (std::vector<std::string>{"Hide", "Show", "SetPosition"}));  // shown once
    EXPECT_FALSE(isGizmoActive);
    EXPECT_FALSE(isTranslating);
    EXPECT_EQ(g_SelectionManager.hoveredAxis, -1);
    EXPECT_EQ(g_SelectionManager.activeAxis, -1);
}

TEST_F(GizmoDragTest, MultiSelectionMovesFromItsGizmoWithoutAJump) {
    ModelObject a, b;
    a.set_Position(vec3(0, 0, 0));
    b.set_Position(vec3(2, 1, 0));
    g_SelectionManager.selectedObject = &a;
    g_SelectionManager.multiSelectedObjects = {&a, &b};
    const vec3 gizmo(1, 0.5f, 0);
    g_GizmoVisibility.position = gizmo;
    g_GizmoDrag.moveOrigin = vec3(7, 7, 7);  // what an earlier single move left behind
    g_GizmoDrag.dragStart = vec3(9, 9, 9);
    const float offset = 0.1f * glm::length(camera.position - gizmo);

    PressAt(gizmo + vec3(offset, 0, 0));
    ASSERT_TRUE(g_GizmoDrag.multiMoveActive);
    EXPECT_FALSE(g_GizmoDrag.singleMoveActive);
    MoveTo(gizmo + vec3(offset, 0, 0));
    ExpectNear(a.component.getPosition(), vec3(0, 0, 0), "a without a jump");
    ExpectNear(b.component.getPosition(), vec3(2, 1, 0), "b without a jump");
    MoveTo(gizmo + vec3(offset + 0.5f, 0, 0));
    ExpectNear(a.component.getPosition(), vec3(0.5f, 0, 0), "a moved");
    ExpectNear(b.component.getPosition(), vec3(2.5f, 1, 0), "b moved");
    onMouseClick(kLeft, kRelease, 0);
    EXPECT_FALSE(g_GizmoDrag.multiMoveActive);

    // A multi rotation turns each object from its own rotation at the press, cursor shown.
    b.component.setRotation(vec3(0, 0, 45));
    const glm::quat bStart = b.component.getQuatRotation();
    PressAt(gizmo + vec3(0, 0.6f, 0.8f), 10.0);  // on the X ring only
    ASSERT_TRUE(g_GizmoDrag.multiRotateActive);
    EXPECT_EQ(g_GizmoDrag.rotateAxis, 0);
    MoveTo(gizmo, 210.0);
    const vec3 degrees(10, 0, 0);
    ExpectSameRotation(b.component.getQuatRotation(), ApplyRotationDelta(degrees, bStart), "b turned");
    ExpectSameRotation(a.component.getQuatRotation(), ApplyRotationDelta(degrees, glm::quat(1, 0, 0, 0)),
                       "a turned");
    EXPECT_FALSE(cursor.IsHidden());
}

// While a text field takes the keyboard, presses and repeats are typing, not tool keys;
// releases still reach the tool.
TEST_F(GizmoDragTest, KeysTypedIntoATextFieldDoNotReachTheTool) {
    constexpr int kRepeat = 2;
    std::vector<int> actions;
    Tool tool;
    tool.enabled = true;
    tool.onKey = [&](int, int, int action, int) { actions.push_back(action); };
    activeTool = &tool;
    g_UIContext->Create();
    g_UIContext->GetIO()->WantTextInput = true;
    for (int action : {kPress, kRepeat, kRelease}) onKey(261, 0, action, 0);
    g_UIContext->GetIO()->WantTextInput = false;
    onKey(261, 0, kPress, 0);
    g_UIContext->Destroy();
    onKey(261, 0, kRepeat, 0);  // no context: nothing is typing
    activeTool = nullptr;
    EXPECT_EQ(actions, (std::vector<int>{kRelease, kPress, kRepeat}));
}

TEST_F(GizmoDragTest, ToolSeesEventsFirstAndNothingThrownLeavesACallback) {
    ModelObject object;
    Select(object);
    std::vector<std::string> seen;
    Tool tool;
    tool.enabled = true;
    tool.onMouseClick = [&](int button, int action, int) {
        seen.push_back("click " + std::to_string(button) + " " + std::to_string(action) +
                       (g_GizmoDrag.singleMoveActive ? " after the gizmo" : " before the gizmo"));
        throw std::runtime_error("tool failed");
    };
    tool.onKey = [&](int key, int, int, int) {
        seen.push_back("key " + std::to_string(key));
        throw 42;
    };
    activeTool = &tool;

    EXPECT_NO_THROW(PressAt(vec3(cubeOffset, 0, 0)));
    EXPECT_TRUE(g_GizmoDrag.singleMoveActive);  // the gizmo still ran
    EXPECT_NO_THROW(onKey(65, 38, kPress, 0));
    EXPECT_NO_THROW(onMouseMove(1, 2));  // no move handler: skipped
    tool.enabled = false;
    EXPECT_NO_THROW(onKey(66, 56, kPress, 0));
    EXPECT_EQ(seen, (std::vector<std::string>{"click 0 1 before the gizmo", "key 65"}));

    GetVarRegistry().erase("draw_guizmo");
    EXPECT_NO_THROW(onMouseMove(1, 2));
    RegisterEditorVariables();
    std::vector<std::string> errors;
    for (const auto& entry : LOG.GetLogs())
        if (entry.level == LogLevel::ERROR) errors.push_back(entry.message);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("tool failed"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("non-standard"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("Variable not found: draw_guizmo"), std::string::npos) << errors[2];
}

TEST(InputCallbacksTest, InitToolRegistersTheThreeCallbacks) {
    RegisterInputCallbacks({});
    InitTool();
    EXPECT_EQ(GetInputCallbacks().onMouseMove, &onMouseMove);
    EXPECT_EQ(GetInputCallbacks().onMouseClick, &onMouseClick);
    EXPECT_EQ(GetInputCallbacks().onKey, &onKey);
}

}  // namespace
