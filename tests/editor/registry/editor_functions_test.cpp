// The editor's script-facing block: what it registers, in which order, and that calls by
// name reach the engine libraries with their arguments parsed in order.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "orvCore/undo_redo.h"
#include "orvEditor/function_registry.h"
#include "orvGameplay/gameplay.h"
#include "orvModelCreator/model_creator.h"
#include "orvRender/render_commands.h"

namespace {

// Full spelling of the string type as libstdc++ names it. Type texts are compared character by
// character, so even the space before the last bracket counts, and a row written with plain
// "std::string" would fail.
const std::string kString = "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >";

// One expected registration. The members are filled by position, so their order here must match
// the rows below. Entry i of params belongs to entry i of types, and both lists are empty for a
// function that takes nothing.
struct Expected {
    const char* name;
    std::vector<std::string> params;
    std::vector<std::string> types;
    std::string result;
};

// Row order is part of the expectation: row k is compared with the entry k places after the first
// "SubScale" in the registry. A new registration in the middle of the block needs its row at the
// same place, and the count of 86 has to follow here and in the totals of the function registry
// test.
const std::vector<Expected>& EditorBlock() {
    // Short name that keeps the rows readable. The table is static, so its rows copy this text on
    // the first call only, and later calls return the same table.
    const std::string s = kString;
    static const std::vector<Expected> block = {
        {"SubScale", {"variable", "scale"}, {"int", "int"}, "int"},
        {"AddScale", {"variable", "scale"}, {"int", "int"}, "int"},
        {"Undo", {}, {}, "void"},
        {"Redo", {}, {}, "void"},
        {"ShowTutorialStep", {"index"}, {"int"}, s},
        {"ShowTutorialStepText", {"index"}, {"int"}, s},
        {"GetCurrentTutorialIcon", {}, {}, s},
        {"GetCurrentTutorialStep", {}, {}, "int"},
        {"ResetTutorial", {}, {}, "void"},
        {"PrintBuildInfo", {}, {}, "void"},
        {"isDrawGuizmo", {}, {}, "bool"},
        {"SetImageTextureByName", {"panelName", "elementName", "textureName"}, {s, s, s}, "bool"},
        {"ReloadLuaConfigs", {}, {}, "void"},
        {"ChangeLanguage", {"langCode"}, {s}, "void"},
        {"FlipSelectedObjectNormals", {}, {}, "void"},
        {"LuaCall_RunScript", {"scriptName", "elementId", "safeMode"}, {s, s, "bool"}, "void"},
        {"StopLuaScript", {"scriptName"}, {s}, "void"},
        {"EnableClose", {}, {}, "void"},
        {"DisableClose", {}, {}, "void"},
        {"ToggleToolNormalsLineFlip", {}, {}, "void"},
        {"LoadState", {}, {}, "void"},
        {"SaveUIState", {}, {}, "void"},
        {"ToggleVSync", {}, {}, "bool"},
        {"TogglCameraSnap", {}, {}, "bool"},
        {"TogglWireframe", {}, {}, "bool"},
        {"AutoHideTargetPanels", {"panelName"}, {s}, "void"},
        {"SetStyle", {}, {}, "bool"},
        {"getMousePosX", {}, {}, "float"},
        {"getMousePosY", {}, {}, "float"},
        {"DownloadLatestUpdate", {}, {}, "bool"},
        {"GetSelectedObjectLowestY", {"worldCoords"}, {"bool"}, "float"},
        {"GetBuildCode", {}, {}, s},
        {"BrushMode", {}, {}, "void"},
        {"SmoothMode", {}, {}, "void"},
        {"simplifyMesh", {"ratio"}, {"float"}, "void"},
        {"subdivideLoopMesh", {"iterations"}, {"int"}, "void"},
        {"CreateProjectFile", {"projectName", "filename", "description", "modelPaths"}, {s, s, s, s}, "bool"},
        {"CuteTriangle", {}, {}, "void"},
        {"GenerateBaseWrapper", {}, {}, "void"},
        {"ClearSelectedTriangles", {}, {}, "void"},
        {"GetModelOrigin", {}, {}, "Vec3"},
        {"HasSelectedTriangles", {}, {}, "bool"},
        {"ApplyPaintTool", {"strength"}, {"float"}, "void"},
        {"DeleteSelectedObject", {}, {}, "void"},
        {"GetSelectedObjectPosition", {}, {}, "Vec3"},
        {"SetSelectedObjectPosition", {"pos"}, {"Vec3"}, "void"},
        {"GetSelectedObjectRotation", {}, {}, "Vec3"},
        {"SetSelectedObjectRotation", {"rot"}, {"Vec3"}, "void"},
        {"GetSelectedObjectScale", {}, {}, "Vec3"},
        {"SetSelectedObjectScale", {"scale"}, {"Vec3"}, "void"},
        {"GetSelectedObjectIndex", {}, {}, "int"},
        {"IsSceneObjectsEmpty", {}, {}, "bool"},
        {"SceneObjectGetID", {}, {}, "int"},
        {"GetSceneObjectByID", {"id"}, {"int"}, s},
        {"IsObjectSelected", {}, {}, "bool"},
        {"IsAnyObjectNotSelected", {}, {}, "bool"},
        {"ClearSelectedObject", {}, {}, "void"},
        {"r_ReloadShader", {"ShaderName"}, {s}, "void"},
        {"SetLightColor", {"renderColor"}, {"Vec3"}, "void"},
        {"Debug_RemoveByID", {"id"}, {s}, "void"},
        {"Debug_ClearPersistentDraws", {}, {}, "void"},
        {"SetClearColor", {"Color", "Alpha"}, {"Vec3", "float"}, "void"},
        {"SetModelColor", {"color"}, {"Vec3"}, "void"},
        {"Debug_DrawGrid_ID", {"pos", "color", "id"}, {"Vec3", "Vec3", s}, "void"},
        {"Debug_DrawCube_ID", {"pos", "scale", "alpha", "color", "id"}, {"Vec3", "Vec3", "float", "Vec3", s}, "void"},
        {"Debug_DrawSphere_ID",
         {"pos", "radius", "alpha", "color", "id"},
         {"Vec3", "float", "float", "Vec3", s},
         "void"},
        {"Debug_DrawPlane_ID",
         {"Position", "Scale", "Rotation", "Alpha", "Color", "id"},
         {"Vec3", "Vec3", "Vec3", "float", "Vec3", s},
         "void"},
        {"Debug_DrawArrow_ID",
         {"from", "to", "size", "alpha", "color", "id"},
         {"Vec3", "Vec3", "Vec3", "float", "Vec3", s},
         "void"},
        {"ReverseClampVec3", {"input", "min", "max"}, {"Vec3", "Vec3", "Vec3"}, "Vec3"},
        {"PingPongVec3", {"input", "minVal", "maxVal"}, {"Vec3", "Vec3", "Vec3"}, "Vec3"},
        {"getCameraPosition", {}, {}, "Vec3"},
        {"setCameraPosition", {"position"}, {"Vec3"}, "void"},
        {"DebugTest", {"pos", "id"}, {"Vec3", s}, "void"},
        {"Debug_GetPositionXByID", {"id"}, {s}, "float"},
        {"Debug_GetPositionYByID", {"id"}, {s}, "float"},
        {"Debug_GetPositionZByID", {"id"}, {s}, "float"},
        {"ToggleDeformationMap", {}, {}, "void"},
        {"DebugTestVec2", {"pos"}, {"Vec2"}, "void"},
        {"Vec3_ConditionalSet", {"a", "b"}, {"Vec3", "Vec3"}, "Vec3"},
        {"Debug_SetPositionByID", {"id", "PositionX", "PositionY", "PositionZ"}, {s, "float", "float", "float"}, "bool"},
        {"Debug_InterpolatePositionByID",
         {"id", "targetX", "targetY", "targetZ", "duration"},
         {s, "float", "float", "float", "float"},
         "bool"},
        {"Debug_SetAlphaByID", {"id", "newAlpha"}, {s, "float"}, "bool"},
        {"Debug_SetColorByID", {"id", "newColor"}, {s, "Vec3"}, "bool"},
        {"Debug_SetPositionByVec3", {"newPos", "id"}, {"Vec3", s}, "bool"},
        {"Debug_SetRadiusByID", {"id", "radius"}, {s, "float"}, "bool"},
        {"Math_AddVec3", {"a", "b"}, {"Vec3", "Vec3"}, "Vec3"},
    };
    return block;
}

// Runs a registered function the way a script would, by name and with each argument as text. The
// invoker does the parsing and wraps the answer in a VariantValue, from which the caller reads the
// member that fits the result: number for int and float, flag for bool, text for strings, vec3 for
// vectors.
VariantValue Call(const std::string& name, const std::vector<std::string>& args = {}) {
    const FunctionDescriptor* d = FindFunction(name);
    // Turns an unknown name into an exception carrying that name, which GoogleTest reports as a
    // failure of the running test. Without it the next line would dereference a null pointer.
    if (!d) throw std::logic_error("not registered: " + name);
    return d->invoker(args);
}

// The render, model creator and gameplay libraries keep their state outside the tests, reached
// through free functions. The fixture resets them around each test, so call logs, debug draws and
// the selection don't carry over from one test to the next.
class EditorFunctions : public ::testing::Test {
protected:
    void SetUp() override {
        orvrender::ResetState();
        orvmc::ResetState();
        orvgp::ResetState();
    }
    // Resetting afterwards as well protects tests in the same program that don't use this fixture.
    // The undo manager isn't named here, so the test that uses it does its own tidying.
    void TearDown() override { SetUp(); }
};

// Uses plain TEST because it only reads the registry and calls no function in it.
TEST(EditorFunctionsContents, TheBlockIsRegisteredOnceInOrder) {
    const auto& list = GetFunctionRegistry();
    const auto& block = EditorBlock();
    // Guards the table itself: a row lost or added here stops the test before any comparison with
    // the registry.
    ASSERT_EQ(block.size(), 86u);
    std::map<std::string, int> counts;
    // The list size stands for "not found". If "SubScale" is missing, start + 86 exceeds the size
    // and the ASSERT_LE below ends the test before anything is indexed.
    std::size_t start = list.size();
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The increment must stay on the left of &&, so that it runs for every entry; on the right
        // it would count just the entries that match the first name. The comparison with 1 makes
        // start keep the first match when the name occurs again.
        if (++counts[list[i].name] == 1 && list[i].name == block.front().name) start = i;
    }
    // Keeps list[start + k] in range. With 343 entries and 86 rows, the last start that passes is
    // 257.
    ASSERT_LE(start + block.size(), list.size());
    for (std::size_t k = 0; k < block.size(); ++k) {
        const FunctionDescriptor& d = list[start + k];
        SCOPED_TRACE(block[k].name);
        // The counts cover the whole registry, not just this stretch, so 1 also means that no
        // other block registers the same name.
        EXPECT_EQ(counts[block[k].name], 1);
        EXPECT_EQ(d.name, block[k].name);
        EXPECT_EQ(d.paramNames, block[k].params);
        EXPECT_EQ(d.paramTypes, block[k].types);
        EXPECT_EQ(d.returnType, block[k].result);
        // paramCount is a value of its own in the descriptor, so it is checked apart from the two
        // lists.
        EXPECT_EQ(d.paramCount, block[k].params.size());
        // Shows only that an invoker is set. What it does when called is left to the fixture tests
        // below.
        EXPECT_TRUE(static_cast<bool>(d.invoker));
    }
}

// Calling SubScale and SUB with the same input shows that they agree: 7 - 2 = 5 for both, and
// AddScale gives 7 + 2 = 9. The int results are read from number, which is compared as a float.
TEST_F(EditorFunctions, ScaleNamesAreTheIntegerBuiltinsUnderSecondNames) {
    EXPECT_EQ(Call("SubScale", {"7", "2"}).number, 5.0f);
    EXPECT_EQ(Call("SUB", {"7", "2"}).number, 5.0f);
    EXPECT_EQ(Call("AddScale", {"7", "2"}).number, 9.0f);
    // Capturing starts after the successful calls, so the text compared below comes from the
    // failing call alone. GetCapturedStdout also ends the capture.
    testing::internal::CaptureStdout();
    // "x" can't be read as an int. The call doesn't throw: it returns the text "error" and prints
    // one line, so a script caller has to look at the text to notice the failure.
    EXPECT_EQ(Call("SubScale", {"x", "2"}).text, "error");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[AutoFunctionAny] error parsing args\n");
}

// Each row: a call by name and the line the engine library recorded for it.
TEST_F(EditorFunctions, CallsReachTheEngineLibrariesWithArgumentsInOrder) {
    struct Row {
        const char* name;
        std::vector<std::string> args;
        const char* logged;
        bool render;  // orvRender's log, else orvModelCreator's
    };
    // Vectors are passed as comma-separated text and logged in braces, so "0.1,0.2,0.3" becomes
    // {0.1, 0.2, 0.3}. The Debug_DrawPlane_ID row gives position, scale and rotation different
    // numbers; with equal ones, two swapped arguments would leave the logged line unchanged.
    const Row rows[] = {
        {"r_ReloadShader", {"basic"}, "r_ReloadShader(basic)", true},
        {"SetClearColor", {"0.1,0.2,0.3", "0.5"}, "SetClearColor({0.1, 0.2, 0.3}, 0.5)", true},
        {"Debug_DrawPlane_ID",
         {"1,2,3", "4,5,6", "7,8,9", "0.25", "1,0,0", "p"},
         "Debug_DrawPlane_ID({1, 2, 3}, {4, 5, 6}, {7, 8, 9}, 0.25, {1, 0, 0}, p)",
         true},
        {"DebugTestVec2", {"1.5,-2"}, "DebugTestVec2({1.5, -2})", true},
        {"DisableClose", {}, "DisableClose()", true},
        {"simplifyMesh", {"0.5"}, "simplifyMesh(0.5)", false},
        {"subdivideLoopMesh", {"3"}, "subdivideLoopMesh(3)", false},
        {"ApplyPaintTool", {"0.75"}, "ApplyPaintTool(0.75)", false},
        {"CuteTriangle", {}, "CuteTriangle()", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Call(row.name, row.args);
        const auto& log = row.render ? orvrender::CallLog() : orvmc::CallLog();
        // Must be fatal, because back() on an empty log is undefined behaviour.
        ASSERT_FALSE(log.empty());
        // Looks at the newest entry only. The logs aren't reset between rows, so lines from
        // earlier rows are still in front of it.
        EXPECT_EQ(log.back(), row.logged);
    }
    // Relies on the DisableClose row having run in the loop above: it checks the effect of that
    // call, not just its log line.
    EXPECT_FALSE(orvrender::CloseEnabled());
}

TEST_F(EditorFunctions, QueriesAnswerWhatTheLibrariesReport) {
    // Sets the values the model creator library will report, which has to happen before the calls
    // that read them. Fields not assigned here keep their defaults.
    orvmc::Answers answers;
    answers.lowestY = -2.5f;
    answers.buildCode = "mc-7";
    answers.modelOrigin = {1.0f, 2.0f, 3.0f};
    orvmc::SetAnswers(answers);
    EXPECT_EQ(Call("GetSelectedObjectLowestY", {"true"}).number, -2.5f);
    EXPECT_EQ(orvmc::CallLog().back(), "GetSelectedObjectLowestY(true)");
    EXPECT_EQ(Call("GetBuildCode").text, "mc-7");
    // Checking z, the last component, shows that the whole vector came through and not just its
    // start.
    EXPECT_EQ(Call("GetModelOrigin").vec3.z, 3.0f);

    Component object;
    // The result of AddSceneObject goes straight into SelectSceneObject. The selection has to
    // exist first, since the position calls below work on the selected object.
    orvgp::SelectSceneObject(orvgp::AddSceneObject(object));
    Call("SetSelectedObjectPosition", {"4,5,6"});
    const VariantValue position = Call("GetSelectedObjectPosition");
    // The type tag is checked before the vector is read, so that vec3 is known to be the member
    // that holds the answer.
    EXPECT_EQ(position.type, VariantValue::kVec3);
    EXPECT_EQ(position.vec3.y, 5.0f);
    EXPECT_TRUE(Call("IsObjectSelected").flag);
    // Asking before and after the clear shows that the answer follows the current selection: true
    // turns into false.
    Call("ClearSelectedObject");
    EXPECT_FALSE(Call("IsObjectSelected").flag);
}

// The steps build on each other and must stay in this order. The box starts at 1,2,3, its y then
// goes from 2 to 8, and its z from 3 through 9 to -3, so each value read can only come from the
// change just before it.
TEST_F(EditorFunctions, DebugDrawsAreKeptAndChangedById) {
    Call("Debug_DrawCube_ID", {"1,2,3", "1,1,1", "0.5", "1,0,0", "box"});
    EXPECT_TRUE(Call("Debug_SetPositionByID", {"box", "7", "8", "9"}).flag);
    EXPECT_EQ(Call("Debug_GetPositionYByID", {"box"}).number, 8.0f);
    // This function takes the vector first and the id second, the reverse of
    // Debug_SetPositionByID.
    EXPECT_TRUE(Call("Debug_SetPositionByVec3", {"-1,-2,-3", "box"}).flag);
    EXPECT_EQ(Call("Debug_GetPositionZByID", {"box"}).number, -3.0f);
    EXPECT_TRUE(Call("Debug_SetAlphaByID", {"box", "0.25"}).flag);
    EXPECT_EQ(orvrender::FindDebugDraw("box")->alpha, 0.25f);

    // An unknown id makes a setter answer false, while the position getter answers 0. That 0 looks
    // the same as a draw that really sits at x = 0, so the getter can't be used to test whether an
    // id exists.
    EXPECT_FALSE(Call("Debug_SetRadiusByID", {"none", "2"}).flag);
    EXPECT_EQ(Call("Debug_GetPositionXByID", {"none"}).number, 0.0f);
    // The sphere is still there after the box is removed by id, which gives the clear below
    // something to remove. Without it a count of 0 would prove nothing about the clear.
    Call("Debug_DrawSphere_ID", {"0,0,0", "2", "1", "0,1,0", "ball"});
    Call("Debug_RemoveByID", {"box"});
    EXPECT_FALSE(orvrender::FindDebugDraw("box"));
    Call("Debug_ClearPersistentDraws");
    EXPECT_EQ(orvrender::DebugDrawCount(), 0u);
}

TEST_F(EditorFunctions, VectorOperations) {
    // Expected values by component. ReverseClampVec3 moves a value inside the range to the nearer
    // bound, 0.2 to 0 and 0.8 to 1, and leaves 5 outside it alone. PingPongVec3 folds a value back
    // and forth in the range: 1.5 is 0.5 past the top and comes back to 0.5, 2.5 has turned twice,
    // and -0.5 mirrors to 0.5. Vec3_ConditionalSet takes the 9 from b and keeps a where b is 0.
    const struct {
        const char* name;
        std::vector<std::string> args;
        Vec3 expected;
    } rows[] = {
        {"Math_AddVec3", {"1,2,3", "0.5,0.5,-3"}, {1.5f, 2.5f, 0.0f}},
        {"Vec3_ConditionalSet", {"1,2,3", "0,9,0"}, {1.0f, 9.0f, 3.0f}},
        {"ReverseClampVec3", {"0.2,0.8,5", "0,0,0", "1,1,1"}, {0.0f, 1.0f, 5.0f}},
        {"PingPongVec3", {"1.5,2.5,-0.5", "0,0,0", "1,1,1"}, {0.5f, 0.5f, 0.5f}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Vec3 v = Call(row.name, row.args).vec3;
        // EXPECT_FLOAT_EQ allows a few units of rounding, as these results are computed and not
        // just passed through.
        EXPECT_FLOAT_EQ(v.x, row.expected.x);
        EXPECT_FLOAT_EQ(v.y, row.expected.y);
        EXPECT_FLOAT_EQ(v.z, row.expected.z);
    }
    Call("setCameraPosition", {"1,2,3"});
    EXPECT_EQ(Call("getCameraPosition").vec3.y, 2.0f);
}

TEST_F(EditorFunctions, UndoRedoAndVSyncThroughTheRenderer) {
    // A minimal command whose effect can be counted. It doesn't own the int but points at the
    // test's local, so it may only run while that local exists.
    struct Counter : IUndoableCommand {
        int* value;
        explicit Counter(int* v) : value(v) {}
        void execute() override { ++*value; }
        void undo() override { --*value; }
    };
    int value = 0;
    // Running the command through the manager raises value to 1, which is why the first Undo is
    // expected to give 0. Had the command not been executed, the undo would leave -1.
    g_undoManager.execute(std::make_shared<Counter>(&value));
    Call("Undo");
    EXPECT_EQ(value, 0);
    Call("Redo");
    EXPECT_EQ(value, 1);
    Call("Undo");  // leave the manager empty for other tests

    // The answers alternate, false and then true, and the second toggle puts the setting back to
    // where it was.
    EXPECT_FALSE(Call("ToggleVSync").flag);
    EXPECT_TRUE(Call("ToggleVSync").flag);
}

TEST_F(EditorFunctions, StopLuaScriptDoesNothing) {
    testing::internal::CaptureStdout();
    // A function registered as void still returns a VariantValue, here with type kNumber. The type
    // alone therefore doesn't tell a void call from one that returned a number.
    EXPECT_EQ(Call("StopLuaScript", {"any.lua"}).type, VariantValue::kNumber);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
