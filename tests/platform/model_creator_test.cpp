// The model-tool stand-in: its call log, the selection manager, the deformation callback,
// tool activation, the cursor ray and the reset to the load state.
#include "orvModelCreator/model_creator.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "orvModelCreator/reporters.h"
#include "orvModelCreator/tool_state.h"

namespace {

class ModelCreatorTest : public ::testing::Test {
protected:
    void SetUp() override { orvmc::ResetState(); }
    void TearDown() override { orvmc::ResetState(); }
};

TEST_F(ModelCreatorTest, CallsAreLoggedInOrderWithTheirArguments) {
    EnableCutTool();
    // The log writes floats in short form: 0.25f becomes 0.25, and 1e-7f below becomes 1e-07 with
    // a two-digit exponent.
    simplifyMesh(0.25f);
    subdivideLoopMesh(-3);
    // Text arguments are logged without quotes, so this single string reads like two arguments in
    // the expected entry.
    SetShape("a, b");
    GetSelectedObjectLowestY(true);
    ApplyPaintTool(1e-7f);
    ModelCreatorCore core;
    core.Start();
    core.UpdateTick();
    core.UpdateTick();
    UpdateTextPreview();
    SaveToFile();
    // Comparing the whole vector checks order and absence together. Eleven calls were made but
    // eight entries are expected: the two UpdateTick calls and UpdateTextPreview leave none, and
    // neither does constructing the core.
    EXPECT_EQ(orvmc::CallLog(), (std::vector<std::string>{
                                    "EnableCutTool()", "simplifyMesh(0.25)", "subdivideLoopMesh(-3)",
                                    "SetShape(a, b)", "GetSelectedObjectLowestY(true)",
                                    "ApplyPaintTool(1e-07)", "ModelCreatorCore::Start()", "SaveToFile()"}));
    // Per-frame calls are counted without growing the log.
    EXPECT_EQ(orvmc::OperationCount("ModelCreatorCore::UpdateTick"), 2);
    EXPECT_EQ(orvmc::OperationCount("UpdateTextPreview"), 1);
    // Counts are looked up by the bare operation name, without arguments, and logged calls are
    // counted too. A name that was not called gives 0.
    EXPECT_EQ(orvmc::OperationCount("simplifyMesh"), 1);
    EXPECT_EQ(orvmc::OperationCount("GenerateBaseForSelectedModel"), 0);
}

TEST_F(ModelCreatorTest, QueriesAnswerWhatWasSet) {
    orvmc::Answers answers;
    answers.lowestY = -2.5f;
    answers.buildCode = "b-42";
    answers.modelOrigin = Vec3{1, 2, 3};
    answers.hasSelectedTriangles = true;
    orvmc::SetAnswers(answers);
    // Exact comparison is fine here because -2.5 has an exact float form and comes back without
    // arithmetic.
    EXPECT_EQ(GetSelectedObjectLowestY(false), -2.5f);
    EXPECT_EQ(GetBuildCode(), "b-42");
    EXPECT_EQ(GetModelOrigin().z, 3.0f);
    EXPECT_TRUE(HasSelectedTriangles());
    // The reset covers the answers as well as the log, so both queries below fall back to their
    // defaults.
    orvmc::ResetState();
    EXPECT_FALSE(HasSelectedTriangles());
    EXPECT_EQ(GetSelectedObjectLowestY(false), 0.0f);
}

TEST_F(ModelCreatorTest, SelectionManagerKeepsPrimaryAndMultiSelectionApart) {
    // Only the addresses matter: the manager never looks inside an object.
    alignas(8) char storage[2];
    // The two pointers only need to be distinct and non-null. They must not be dereferenced, as
    // there is no ModelObject behind them.
    auto* a = reinterpret_cast<ModelObject*>(&storage[0]);
    auto* b = reinterpret_cast<ModelObject*>(&storage[1]);
    SelectionManager& s = g_SelectionManager;

    s.SelectOrToggleObject(a);
    EXPECT_EQ(s.selectedObject, a);
    // Starting a multi-selection takes the primary along: with a primary and the set empty,
    // toggling b gives {a, b} while a stays primary.
    s.ToggleMultiSelect(b);
    EXPECT_EQ(s.selectedObject, a);
    EXPECT_EQ(s.multiSelectedObjects, (std::set<ModelObject*>{a, b}));
    s.SelectOrToggleObject(b);  // b becomes primary, a stays in the multi-selection
    EXPECT_EQ(s.selectedObject, b);
    // Deselecting also takes the object out of the multi-selection, so {a, b} shrinks to {a}.
    s.SelectOrToggleObject(b);  // selecting the primary again deselects it
    EXPECT_EQ(s.selectedObject, nullptr);
    EXPECT_EQ(s.multiSelectedObjects, (std::set<ModelObject*>{a}));
    s.ToggleMultiSelect(a);
    EXPECT_TRUE(s.multiSelectedObjects.empty());
    // Null is ignored by both calls. If it were inserted like an object, the set would hold one
    // null entry and not be empty.
    s.SelectOrToggleObject(nullptr);
    s.ToggleMultiSelect(nullptr);
    EXPECT_TRUE(s.multiSelectedObjects.empty());

    s.SelectOrToggleObject(a);
    s.ToggleMultiSelect(b);
    // Clearing drops the whole set, including the primary's own entry, but leaves the primary
    // selected.
    s.ClearMultiSelection();
    EXPECT_EQ(s.selectedObject, a);
    EXPECT_TRUE(s.multiSelectedObjects.empty());
}

// Receive leaves the last delivery here for the test to inspect. It copies the points, so the
// checks do not depend on the caller's array.
std::vector<DebugDeformationPoint> g_received;
int g_receivedCount = 0;
void Receive(const DebugDeformationPoint* points, int count) {
    g_receivedCount = count;
    // A count of zero or less becomes an empty range. With a null pointer and -4 the range is null
    // to null, so nothing is read, while the raw count is still kept above.
    g_received.assign(points, points + (count > 0 ? count : 0));
}

TEST_F(ModelCreatorTest, DeformationOverlayReachesTheRegisteredCallbackAsGiven) {
    const DebugDeformationPoint points[] = {{{1, 2, 3}, 0.5f}, {{4, 5, 6}, -1.0f}};
    // With no callback registered, firing reports false. This relies on the fixture's reset
    // leaving none behind.
    EXPECT_FALSE(orvmc::FireDeformationOverlay(points, 2));
    RegisterSetDeformationOverlayCallback(&Receive);
    ASSERT_TRUE(orvmc::FireDeformationOverlay(points, 2));
    // This must be an ASSERT, because the next lines index element 1.
    ASSERT_EQ(g_received.size(), 2u);
    EXPECT_EQ(g_received[1].position.y, 5.0f);
    EXPECT_EQ(g_received[1].value, -1.0f);
    // Whatever a caller passes arrives unchanged, so the receiver's own checks can be tested.
    ASSERT_TRUE(orvmc::FireDeformationOverlay(nullptr, -4));
    EXPECT_EQ(g_receivedCount, -4);
    RegisterSetDeformationOverlayCallback(nullptr);
    EXPECT_FALSE(orvmc::FireDeformationOverlay(points, 2));
}

TEST_F(ModelCreatorTest, ActivatingAToolSetsItsModeAndResetRestoresTheLoadState) {
    Tool tool;
    // A non-null tool is planted first, so the null check after activation shows that ActivateTool
    // cleared the pointer.
    activeTool = &tool;
    ActivateTool(18);
    EXPECT_EQ(current_tool_Mode, 18);
    EXPECT_EQ(activeTool, nullptr);
    EXPECT_EQ(orvmc::CallLog().back(), "ActivateTool(18)");

    struct Reporter : IModelCreatorToastReporter {
        void Push(const std::string&, float) override {}
        void Draw() override {}
    } reporter;
    // From here several globals are moved off their load values, since a reset check on an
    // untouched value would prove nothing. The reporter is a local object, so the reset must drop
    // this pointer before the test returns.
    ms_ToastReporter = &reporter;
    g_GizmoVisibility.cubeVisible[1] = false;
    globalGuizmoScale = 3.0f;
    g_TextEngravingState.previewIndices = {0, 1, 2};
    currentPontic.scale = glm::vec3(2.0f);
    g_SelectionManager.hoveredAxis = 2;
    orvmc::SetCursorRay(glm::vec3(0), glm::vec3(1, 0, 0));

    orvmc::ResetState();
    EXPECT_EQ(current_tool_Mode, 0);
    EXPECT_EQ(ms_ToastReporter, nullptr);
    EXPECT_TRUE(g_GizmoVisibility.cubeVisible[1]);
    EXPECT_EQ(globalGuizmoScale, 1.0f);
    EXPECT_TRUE(g_TextEngravingState.previewIndices.empty());
    EXPECT_EQ(currentPontic.scale.x, 1.0f);
    EXPECT_EQ(g_SelectionManager.hoveredAxis, -1);
    EXPECT_TRUE(orvmc::CallLog().empty());
    glm::vec3 origin, direction;
    // With identity matrices and no screen area the computed ray runs along +z. A ray left over
    // from SetCursorRay would point along x and give z = 0.
    GetCameraRayFromCursor(glm::mat4(1), glm::mat4(1), {0, 0}, {0, 0}, origin, direction);
    EXPECT_NEAR(direction.z, 1.0f, 1e-5f);  // computed again, not the ray set before the reset
}

TEST_F(ModelCreatorTest, CursorRayRunsFromTheCameraThroughThePixel) {
    const glm::vec3 eye(0, 0, 5);
    const glm::mat4 view = glm::lookAt(eye, glm::vec3(0), glm::vec3(0, 1, 0));
    const glm::mat4 projection = glm::perspective(glm::radians(90.0f), 2.0f, 0.1f, 100.0f);
    // 800 by 400 matches the projection's aspect ratio of 2. Cursor y grows downwards while world
    // y grows upwards, so cursor y = 0 maps to +5 at the origin plane.
    const glm::vec2 screen(800, 400);
    struct Case {
        glm::vec2 cursor;
        glm::vec3 throughAtOrigin;  // where the ray crosses z = 0
    };
    const Case cases[] = {
        {{400, 200}, {0, 0, 0}},    // centre
        {{400, 0}, {0, 5, 0}},      // top edge: tan(45°) * 5 up
        {{800, 400}, {10, -5, 0}},  // bottom right: twice as wide as high
    };
    for (const Case& c : cases) {
        glm::vec3 origin, direction;
        GetCameraRayFromCursor(view, projection, c.cursor, screen, origin, direction);
        EXPECT_NEAR(glm::length(direction), 1.0f, 1e-5f);
        EXPECT_NEAR(origin.z, 4.9f, 1e-3f);  // on the near plane
        // Solves origin.z + t * direction.z = 0 for t. At the centre, origin.z is 4.9 and
        // direction.z is -1, so t is 4.9 and the point lands on (0, 0, 0).
        const glm::vec3 at = origin + direction * (-origin.z / direction.z);
        EXPECT_NEAR(at.x, c.throughAtOrigin.x, 1e-3f) << c.cursor.x << "," << c.cursor.y;
        EXPECT_NEAR(at.y, c.throughAtOrigin.y, 1e-3f) << c.cursor.x << "," << c.cursor.y;
    }
    glm::vec3 origin, direction;
    GetCameraRayFromCursor(view, projection, {123, 45}, {0, 0}, origin, direction);
    EXPECT_NEAR(direction.z, -1.0f, 1e-5f);  // no screen area: the centre

    // A set ray replaces the computed one whatever the matrices and cursor are, and comes back
    // unchanged, hence the exact comparisons.
    orvmc::SetCursorRay(glm::vec3(1, 2, 3), glm::vec3(0, 1, 0));
    GetCameraRayFromCursor(view, projection, {0, 0}, screen, origin, direction);
    EXPECT_EQ(origin, glm::vec3(1, 2, 3));
    EXPECT_EQ(direction, glm::vec3(0, 1, 0));
    // Clearing the ray brings back the computation from matrices and cursor.
    orvmc::ClearCursorRay();
    GetCameraRayFromCursor(view, projection, {400, 200}, screen, origin, direction);
    EXPECT_NEAR(direction.z, -1.0f, 1e-5f);
}

}  // namespace
