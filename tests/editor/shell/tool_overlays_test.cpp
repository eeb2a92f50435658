// The model-tool overlays drawn in headless frames, read back from the draw lists by colour:
// normal lines and how many, the engraving preview, the view cube's front face, the text gizmo.
#include "orvEditor/tool_overlays.h"

#include <cmath>
#include <memory>

#include "orvEditor/editor_variables.h"
#include "overlay_fixture.h"

namespace {

using glm::vec3;
using orv::test::CentreOf;
using orv::test::CountColour;
using OverlayTest = orv::test::OverlayTest;

// ImGui packs colours as alpha, blue, green, red from the high byte down, so this is opaque blue
// plus green. The tests count vertices of exactly these values, so they must match what the
// overlays draw.
constexpr ImU32 kCyan = 0xffffff00;
constexpr ImU32 kPreview = 0x5000ffff;
constexpr ImU32 kFrontFace = 0xff3c3c3c;
// The same grey as the front face; only the lower alpha tells the two apart when counting.
constexpr ImU32 kOtherFace = 0x503c3c3c;
constexpr ImU32 kCubeEdge = 0x96000000;

// The members are public because the case table below changes them through a NormalLinesTest
// reference from inside a derived test class, where protected access would not compile.
class NormalLinesTest : public orv::test::OverlayTest {
public:
    void SetUp() override {
        OverlayTest::SetUp();
        current_tool_Mode = 15;
        mesh = std::make_shared<StaticMesh>();
        // Ten vertices but only three indices: the expected counts show that lines are drawn per
        // vertex, whether or not a triangle uses it.
        for (int i = 0; i < 10; ++i) {
            orvgeom::nsVertex v;
            v.position = vec3(static_cast<float>(i) * 0.1f, 0, 0);
            mesh->vertices.push_back(v);
        }
        mesh->indices = {0, 1, 2};
        object.mesh = mesh;
        g_SelectionManager.selectedObject = &object;
    }
    // Registered variables outlive the test, so those changed here go back to fixed values.
    void TearDown() override {
        GetRegisteredVar<float>("tool_normals_line_maxLines") = 5000.0f;
        GetRegisteredVar<float>("tool_normals_scale") = 0.02f;
        GetRegisteredVar<bool>("tool_normals_line_flip") = false;
        OverlayTest::TearDown();
    }
    // Runs one frame and sets lines. Each line is a quad of four cyan vertices, hence the division
    // by 4.
    const ImDrawList* DrawNormals() {
        const ImDrawList* list = nullptr;
        Frame([&] {
            DrawN();
            list = g_UIContext->GetBackgroundDrawList();
            lines = CountColour(list, kCyan) / 4;
        });
        return list;
    }

    ModelObject object;
    std::shared_ptr<StaticMesh> mesh;
    // Starts at -1 so that a frame whose body did not run is not taken for one that drew zero
    // lines.
    int lines = -1;
};

TEST_F(NormalLinesTest, MaxLinesSetsTheVertexStep) {
    // With ten vertices, a limit of 5 gives step 2 and vertices 0, 2, 4, 6, 8. A limit of 3 gives
    // step 3 and vertices 0, 3, 6, 9, so four lines, one above the limit. For 1e-30 the quotient
    // is far beyond an int, and just the first vertex is drawn.
    const struct {
        const char* what;
        float maxLines;
        int lines;
    } cases[] = {
        {"more allowed than there are vertices", 20, 10},
        {"half the vertex count: every second one", 5, 5},
        {"a third: step 3", 3, 4},
        {"one", 1, 1},
        {"zero draws every vertex", 0, 10},
        {"negative draws every vertex", -3, 10},
        {"NaN draws every vertex", NAN, 10},
        {"a tiny count keeps the step in range", 1e-30f, 1},
    };
    for (const auto& c : cases) {
        GetRegisteredVar<float>("tool_normals_line_maxLines") = c.maxLines;
        DrawNormals();
        EXPECT_EQ(lines, c.lines) << c.what;
    }
}

TEST_F(NormalLinesTest, DrawsOnlyForASelectedIndexedMeshInTheNormalsTool) {
    const struct {
        const char* what;
        std::function<void(NormalLinesTest&)> change;
        int lines;
    } cases[] = {
        {"all there", [](NormalLinesTest&) {}, 10},
        {"another tool", [](NormalLinesTest&) { current_tool_Mode = 14; }, 0},
        {"lines flipped off",
         [](NormalLinesTest&) { GetRegisteredVar<bool>("tool_normals_line_flip") = true; }, 0},
        {"nothing selected", [](NormalLinesTest&) { g_SelectionManager.selectedObject = nullptr; }, 0},
        {"no mesh", [](NormalLinesTest& t) { t.object.mesh.reset(); }, 0},
        {"no indices", [](NormalLinesTest& t) { t.mesh->indices.clear(); }, 0},
        {"a zero-length normal is skipped", [](NormalLinesTest& t) { t.mesh->vertices[3].normal = vec3(0); },
         9},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh fixture, since the changes would otherwise add up. The
        // calls stay paired: the first TearDown answers gtest's own SetUp, and the last SetUp is
        // answered by gtest's TearDown.
        TearDown();
        SetUp();
        c.change(*this);
        DrawNormals();
        EXPECT_EQ(lines, c.lines) << c.what;
    }
}

TEST_F(NormalLinesTest, LinesLeaveWorldPositionsAlongTransformedNormals) {
    // Identity camera: world (x, y) shows at (640 + 640x, 360 - 360y).
    camera.view = camera.projection = glm::mat4(1.0f);
    mesh->vertices.resize(2);
    mesh->vertices[0].normal = glm::normalize(vec3(1, 1, 0));
    // Stretches the bounding box to (1, 1), which the matrix below makes (2, 1) with a diagonal of
    // sqrt(5).
    mesh->vertices[1].position = vec3(1, 1, 0);
    mesh->vertices[1].normal = vec3(0);  // in the box, but drawn as nothing
    object.modelMatrix = glm::scale(glm::mat4(1.0f), vec3(2, 1, 1));
    // The direction (0.5, 1) has the unit vector (1, 2) / sqrt(5), so a length of sqrt(5) ends
    // exactly at (1, 2).
    GetRegisteredVar<float>("tool_normals_scale") = 1.0f;  // as long as the diagonal, sqrt(5)

    const ImDrawList* list = DrawNormals();
    // Stops here when no line was drawn, as the centre below would then mean nothing.
    ASSERT_EQ(lines, 1);
    // The normal matrix (inverse transpose) turns (1, 1) into (0.5, 1): the line runs from the
    // origin to (1, 2), whose midpoint shows at (960, 0). The model matrix itself would give (2, 1).
    const ImVec2 middle = CentreOf(list, kCyan);
    EXPECT_NEAR(middle.x, 960.0f, 1.0f);  // ImGui puts lines on pixel centres
    EXPECT_NEAR(middle.y, 0.0f, 1.0f);
}

TEST_F(OverlayTest, PreviewFillsEachWholeTriangleInRange) {
    TextEngravingState& text = g_TextEngravingState;
    int triangles = -1;
    auto draw = [&] {
        Frame([&] {
            DrawPreview();
            // A filled triangle has three vertices of exactly this colour.
            triangles = CountColour(g_UIContext->GetForegroundDrawList(), kPreview) / 3;
        });
    };
    draw();
    EXPECT_EQ(triangles, 0) << "empty preview";
    text.previewIndices = {0, 1, 2};
    draw();
    EXPECT_EQ(triangles, 0) << "indices without vertices";
    text.previewVertices = {vec3(0, 0, 0), vec3(1, 0, 0), vec3(1, 1, 0), vec3(0, 1, 0)};
    // Eleven indices make three whole triangles, and the third names vertex 9 of only four, so two
    // remain to be drawn.
    text.previewIndices = {0, 1, 2, 0, 2, 3, 0, 1, 9, 0, 1};  // one index out of range, two left over
    draw();
    EXPECT_EQ(triangles, 2);
}

TEST_F(OverlayTest, ViewCubeShadesTheFaceTheCameraLooksAt) {
    // The factors differ so that a swapped axis shows. The position takes each axis's own factor,
    // but the size takes 1.5 for both, so the cube is 120 wide and high and its centre lies at
    // (220, 180).
    const ImVec2 scale(1.5f, 2.0f), origin(10, 20);
    GetRegisteredVar<float>("baseGizmoSize") = 80;
    GetRegisteredVar<float>("baseGizmoX") = 100;
    GetRegisteredVar<float>("baseGizmoY") = 50;
    const float size = 1.5f * 80;
    const ImVec2 centre(100 * 1.5f + 10 + size / 2, 50 * 2.0f + 20 + size / 2);
    const struct {
        const char* what;
        vec3 eye;
        vec3 face;  // the normal of the face turned to the camera
    } cases[] = {
        {"FRONT from +Z", {0.5f, 0.3f, 5}, {0, 0, 1}},
        {"TOP from above", {1, 6, 2}, {0, 1, 0}},
        {"RIGHT from +X", {6, 1, -1}, {1, 0, 0}},
    };
    // The eyes are off the axes, so the face's centre is shifted from the cube's centre and the
    // shift can be checked.
    for (const auto& c : cases) {
        LookFrom(c.eye, vec3(0));
        // The 3x3 part of the view matrix turns the normal without moving it. The face's centre
        // lies half a cube size along that direction, with y negated because screen y runs down.
        const vec3 turned = glm::mat3(camera.view) * c.face;
        const ImDrawList* list = nullptr;
        Frame([&] {
            DrawViewCubeGizmo(scale, origin);
            list = g_UIContext->GetBackgroundDrawList();
        });
        EXPECT_EQ(CountColour(list, kFrontFace), 4) << c.what;
        EXPECT_EQ(CountColour(list, kOtherFace), 5 * 4) << c.what;
        EXPECT_EQ(CountColour(list, kCubeEdge), 12 * 4) << c.what;
        const ImVec2 shown = CentreOf(list, kFrontFace);
        EXPECT_NEAR(shown.x, centre.x + turned.x * size / 2, 0.01f) << c.what;
        EXPECT_NEAR(shown.y, centre.y - turned.y * size / 2, 0.01f) << c.what;
    }

    // Despite its name, true hides the cube.
    GetRegisteredVar<bool>("isDrawbaseGizmoSize") = true;
    int drawn = -1;
    Frame([&] {
        DrawViewCubeGizmo(scale, origin);
        drawn = g_UIContext->GetBackgroundDrawList()->VtxBuffer.Size;
    });
    EXPECT_EQ(drawn, 0) << "hidden cube";
    GetRegisteredVar<bool>("isDrawbaseGizmoSize") = false;
}

// The engraving plane z = 0 seen from (0, 0, 50): axes of length 5 along x (u) and y (v), pick
// radius 0.75, ring radius 6.5 with a tolerance of 5.
class TextGizmoTest : public orv::test::OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        LookFrom(vec3(0, 0, 50), vec3(0));
        g_TextGizmo.visible = true;
        g_TextEngravingState.active = true;
        // Deliberately not of unit length; the drags below must still come out in plain world
        // units.
        g_TextEngravingState.normal = vec3(0, 0, 3);
    }
    // A frame with the cursor ray aimed at a point of the plane, the left button as given.
    const ImDrawList* FrameAt(const vec3& target, bool down) {
        // The ray starts at the camera and passes through target, so it meets the plane exactly
        // there and the drag distances can be read off the coordinates.
        orvmc::SetCursorRay(camera.position, glm::normalize(target - camera.position));
        input.mouseDown[0] = down;
        const ImDrawList* list = nullptr;
        Frame([&] {
            DrawTextGizmo();
            list = g_UIContext->GetForegroundDrawList();
        });
        return list;
    }
    // The handle is hovered before the button goes down, then held at the start, moved and
    // released, so the press begins on a known handle.
    void Drag(const vec3& from, const vec3& to) {
        FrameAt(from, false);
        FrameAt(from, true);
        FrameAt(to, true);
        FrameAt(to, false);
    }
};

TEST_F(TextGizmoTest, AxesSlideTheTextAndTheRingTurnsIt) {
    // About 14.1 from the centre, beyond the ring's outer reach of 6.5 + 5 = 11.5, so no handle is
    // hovered and all show their own colours.
    const ImDrawList* list = FrameAt(vec3(10, 10, 0), false);
    EXPECT_EQ(CountColour(list, 0xff6464ff), 4) << "u axis in red";
    EXPECT_EQ(CountColour(list, 0xff64ff64), 4) << "v axis in green";
    // A closed line through 65 points has 65 segments, each with four vertices like a single axis.
    EXPECT_EQ(CountColour(list, 0xb4ffffff), 65 * 4) << "65-point closed ring";
    // This point is 0.2 from the u axis, inside the pick radius, but 3.5 from the ring is also
    // within its tolerance, so the axis has to win over the ring.
    list = FrameAt(vec3(3, 0.2f, 0), false);
    EXPECT_EQ(CountColour(list, 0xff6464ff), 0) << "hovered u axis is highlighted";
    EXPECT_EQ(CountColour(list, 0xff64ff64), 4);

    const int previews = orvmc::OperationCount("UpdateTextPreview");
    // Moves 1 along u; the 0.3 along v must be dropped.
    Drag(vec3(3, 0, 0), vec3(4, 0.3f, 0));
    EXPECT_NEAR(g_TextEngravingState.offsetU, 1.0f, 1e-4f);
    EXPECT_NEAR(g_TextEngravingState.offsetV, 0.0f, 1e-4f);
    // One update for four frames: the press without movement and the release do not rebuild the
    // preview.
    EXPECT_EQ(orvmc::OperationCount("UpdateTextPreview"), previews + 1);
    FrameAt(vec3(6, 0, 0), false);
    EXPECT_NEAR(g_TextEngravingState.offsetU, 1.0f, 1e-4f) << "released";

    // The centre is now (1, 0, 0): a quarter turn on the ring, from below it to its right.
    Drag(vec3(1, -6.5f, 0), vec3(7.5f, 0, 0));
    const glm::quat quarter = glm::angleAxis(glm::radians(90.0f), vec3(0, 0, 1));
    // The absolute value is taken because a quaternion and its negative are the same rotation.
    EXPECT_NEAR(std::fabs(glm::dot(g_TextEngravingState.rotation, quarter)), 1.0f, 1e-5f);
    EXPECT_NEAR(g_TextEngravingState.offsetU, 1.0f, 1e-4f) << "the ring does not slide";
}

TEST_F(TextGizmoTest, DrawsNothingWhileHiddenInactiveOrWithoutAPlane) {
    const struct {
        const char* what;
        bool visible, active;
        vec3 normal;
    } cases[] = {{"hidden", false, true, {0, 0, 1}},
                 {"inactive", true, false, {0, 0, 1}},
                 {"no normal", true, true, {0, 0, 0}}};
    // Each case sets all three fields, so nothing carries over from the one before.
    for (const auto& c : cases) {
        g_TextGizmo.visible = c.visible;
        g_TextEngravingState.active = c.active;
        g_TextEngravingState.normal = c.normal;
        // The cursor is on the u axis, so a hovered handle must not bring the gizmo up either.
        EXPECT_EQ(FrameAt(vec3(3, 0, 0), false)->VtxBuffer.Size, 0) << c.what;
    }
}

}  // namespace
