// The script-facing panel, element, material and statistics functions, called by name over
// a canvas built in memory, with what they print on the standard streams.
#include "orvEditor/panel_functions.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "orvCore/logger.h"
#include "orvCore/number_text.h"
#include "orvCore/time_system.h"
#include "orvEditor/canvas_ui.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/function_registry.h"
#include "orvEditor/scene_objects_element.h"
#include "orvEditor/shell_commands.h"
#include "orvEditor/ui_button.h"
#include "orvEditor/ui_editor.h"
#include "orvEditor/ui_image.h"
#include "orvEditor/value_elements.h"
#include "orvModelCreator/tool_state.h"
#include "orvRender/default_ui_context.h"
#include "orvRender/render_globals.h"
#include "orvResources/resources_globals.h"

namespace {

// A result as one text: numbers in %g, texts quoted, vectors in brackets.
std::string Show(const VariantValue& v) {
    auto g = [](float f) { return orv::FormatGeneral(f); };
    switch (v.type) {
        case VariantValue::kBool:
            return v.flag ? "true" : "false";
        case VariantValue::kString:
            return "'" + v.text + "'";
        case VariantValue::kVec3:
            return "(" + g(v.vec3.x) + ", " + g(v.vec3.y) + ", " + g(v.vec3.z) + ")";
        case VariantValue::kVec2:
            return "(" + g(v.vec2.x) + ", " + g(v.vec2.y) + ")";
        default:
            return g(v.number);
    }
}

VariantValue Call(const std::string& name, const std::vector<std::string>& args) {
    const FunctionDescriptor* d = FindFunction(name);
    if (!d) throw std::logic_error("not registered: " + name);
    return d->invoker(args);
}

// One call by name: its result and everything it wrote to either stream.
struct Row {
    const char* name;
    std::vector<std::string> args;
    std::string result;
    std::string err = "";
    std::string out = "";
};

void RunRows(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        std::string call = row.name;
        for (const auto& a : row.args) call += " [" + a + "]";
        SCOPED_TRACE(call);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const VariantValue result = Call(row.name, row.args);
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(Show(result), row.result);
        EXPECT_EQ(err, row.err);
        EXPECT_EQ(out, row.out);
    }
}

// Panel 0 "Main" holds one element of each kind the functions tell apart; panel 1
// "Second" repeats the name Value, which every lookup must find in panel 0 first.
class PanelFunctions : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        UIPanel& main = AddPanel("Main", "main_id");
        main.position = {10, 20};
        main.size = {300, 400};
        main.screenPos = {110, 220};
        main.screenSize = {310, 410};
        title = &Add<UILabel>(main, "Title");
        title->text = "Hello";
        title->position = {5, 6};
        *Add<UIDragFloat>(main, "Value").value = 1.5f;
        *Add<UISliderInt>(main, "Count").value = 3;
        *Add<UISliderFloat>(main, "Ratio").value = 0.25f;
        flag = &Add<UICheckbox>(main, "Flag");
        *flag->checked = true;
        *Add<UIDragFloat3>(main, "Pos3").value = {1, 2, 3};
        *Add<UIInputTextArea>(main, "Notes").text = " \t\n\v\f\r";
        button = &Add<UIButton>(main, "Go");
        image = &Add<UIImage>(main, "Pic");
        image->imagePaths = {"a", "b"};
        image->currentIndex = 1;
        image->previousIndex = 0;
        image->switchTimer = 2.0f;
        image->isFading = true;

        UIPanel& second = AddPanel("Second", "second_id");
        *Add<UIInputTextArea>(second, "Body").text = " x ";
        *Add<UIDragFloat>(second, "Value").value = 9.0f;
    }
    void TearDown() override { Reset(); }

    static void Reset() {
        panels.clear();
        g_scene = nullptr;
        g_SelectionManager.selectedObject = nullptr;
        publishedCanvasOrigin = {0, 0};
        publishedCanvasScale = {1, 1};
        SRV_TEXTURE::loadedTextures.erase("test_tex");
        TimeSystem::Init();  // frame time 0
    }
    static UIPanel& AddPanel(const std::string& name, const std::string& id) {
        UIPanel panel;
        panel.name = name;
        panel.id = id;
        panels.push_back(std::move(panel));
        return panels.back();
    }
    template <class E>
    static E& Add(UIPanel& panel, const std::string& name) {
        auto element = std::make_unique<E>();
        element->name = name;
        element->id = name + "_id";
        E& made = *element;
        panel.elements.push_back(std::move(element));
        return made;
    }

    UILabel* title = nullptr;
    UICheckbox* flag = nullptr;
    UIButton* button = nullptr;
    UIImage* image = nullptr;
};

TEST_F(PanelFunctions, LookupsAndElementValues) {
    RunRows({
        {"FindPanelByName_Wrapper", {"Second"}, "1"},
        {"FindPanelByName_Wrapper", {"main"}, "-1"},         // case-sensitive
        {"FindElementByName_Wrapper", {"Value", "1"}, "1"},  // panel 0's, whatever the index
        {"FindElementByName_Wrapper", {"Body", "0"}, "0"},
        {"FindElementByName_Wrapper", {"None", "0"}, "-1"},
        {"FindPanelByID_Wrapper", {"main_id"}, "0"},
        {"GetElementValue_Wrapper", {"Value", "-1"}, "1.5"},  // not range-checked
        {"GetElementValue_Wrapper", {"Count", "0"}, "3"},
        {"GetElementValue_Wrapper", {"Ratio", "0"}, "0.25"},
        {"GetElementValue_Wrapper", {"Flag", "0"}, "1"},
        {"GetElementValue_Wrapper", {"Go", "0"}, "-9999"},
        {"GetElementValue_Wrapper", {"None", "0"}, "-9999"},
        {"GetElementInt_Wrapper", {"Count", "0"}, "3"},
        {"GetElementInt_Wrapper", {"Value", "0"}, "-9999"},
        // Float into the integer slider: truncated toward zero.
        {"SetElementValue_Wrapper", {"Count", "0", "2.9"}, "true"},
        {"GetElementInt_Wrapper", {"Count", "0"}, "2"},
        {"SetElementValue_Wrapper", {"Count", "0", "-2.9"}, "true"},
        {"GetElementInt_Wrapper", {"Count", "0"}, "-2"},
        {"SetElementValue_Wrapper", {"Value", "1", "7.5"}, "true"},  // no clamping to min and max
        {"GetElementValue_Wrapper", {"Value", "0"}, "7.5"},
        {"SetElementValue_Wrapper", {"Flag", "0", "0"}, "true"},
        {"GetElementValue_Wrapper", {"Flag", "0"}, "0"},
        {"SetElementValue_Wrapper", {"Flag", "0", "nan"}, "true"},  // NaN is not 0
        {"GetElementValue_Wrapper", {"Flag", "0"}, "1"},
        {"SetElementValue_Wrapper", {"Go", "0", "1"}, "false"},
        {"SetElementValue_Wrapper", {"None", "0", "1"}, "false"},
        {"SetElementInt_Wrapper", {"Ratio", "0", "2"}, "true"},
        {"GetElementValue_Wrapper", {"Ratio", "0"}, "2"},
        {"SetElementInt_Wrapper", {"Count", "0", "5"}, "true"},
        {"GetElementInt_Wrapper", {"Count", "0"}, "5"},
        {"SetElementInt_Wrapper", {"Flag", "0", "0"}, "true"},
        {"GetElementValue_Wrapper", {"Flag", "0"}, "0"},
        {"SetElementInt_Wrapper", {"Notes", "0", "1"}, "false"},
        {"GetElementValue_Vec3", {"Pos3", "5"}, "(1, 2, 3)"},
        {"GetElementValue_Vec3",
         {"Title", "0"},
         "(-9999, -9999, -9999)",
         "[GetElementValue_Vec3] Element is not a UIDragFloat3: Title\n"},
        {"GetElementValue_Vec3",
         {"None", "0"},
         "(-9999, -9999, -9999)",
         "[GetElementValue_Vec3] Element not found: None\n"},
        {"SetElementValue_DragFloat3", {"4,5,6", "Pos3", "0"}, "0"},
        {"GetElementValue_Vec3", {"Pos3", "0"}, "(4, 5, 6)"},
        {"SetElementValue_DragFloat3", {"4,5,6", "Title", "0"}, "0"},  // silently nothing
    });
    // NaN and values outside the int range give INT_MIN, as FLOAT_TO_INT does, which the
    // slider then holds within Dear ImGui's half range.
    for (const char* value : {"nan", "1e10", "-inf"}) {
        SetElementInt_Wrapper("Count", 0, 1);
        EXPECT_TRUE(Call("SetElementValue_Wrapper", {"Count", "0", value}).flag);
        EXPECT_EQ(GetElementInt_Wrapper("Count", 0), INT_MIN / 2) << value;
    }
}

TEST_F(PanelFunctions, TextsOpacityAndPanelIndexChecks) {
    const std::string text = "%s %n {}";  // never a format
    RunRows({
        {"SetLabelText", {"0", "Title", text}, "0"},
        {"GetLabelText", {"1", "Title"}, "'" + text + "'"},  // found in panel 0
        {"SetLabelText", {"2", "Title", "ignored"}, "0"},    // index == panel count
        {"GetLabelText", {"-1", "Title"}, "''"},
        {"GetLabelText", {"0", "Value"}, "''"},
        {"GetTextFromTextArea", {"0", "Body"}, "' x '"},
        {"GetTextFromTextArea", {"0", "Title"}, "''"},
        {"GetTextFromTextArea", {"2", "Body"}, "''"},
        {"HasAnyText", {"0", "Notes"}, "false"},  // every kind of white space
        {"HasAnyText", {"0", "Body"}, "true"},
        {"HasAnyText", {"0", "Title"}, "false"},
        {"HasAnyText", {"-1", "Body"}, "false"},
        {"SetElementVisible", {"0", "Go", "1.7"}, "0"},
        {"SetElementVisible", {"0", "Title", "-0.3"}, "0"},
        {"SetElementVisible", {"0", "Flag", "0.5"}, "0"},
        {"SetElementVisible", {"2", "Go", "0.5"}, "0"},
    });
    EXPECT_EQ(title->text, text);
    EXPECT_EQ(button->style.alpha, 1.0f);
    EXPECT_EQ(title->alpha, 0.0f);
    EXPECT_EQ(flag->alpha, 1.0f);
    Call("SetElementVisible", {"0", "Go", "nan"});
    EXPECT_EQ(button->style.alpha, 0.0f);
}

TEST_F(PanelFunctions, ElementPositionsAndPanelGeometry) {
    RunRows({
        {"GetElementPosition_Wrapper", {"0", "Title"}, "(5, 6)"},
        {"GetElementPosition_Wrapper",
         {"2", "Title"},
         "(-9999, -9999)",
         "[GetElementPosition_Wrapper] Invalid panel index: 2\n"},
        {"GetElementPosition_Wrapper",
         {"1", "None"},
         "(-9999, -9999)",
         "[GetElementPosition_Wrapper] Element not found: None in panel 1\n"},
        // Frame time 0: a step of 0 leaves the element where it is.
        {"SetElementPosition_Wrapper", {"0", "Title", "50,60", "5"}, "0"},
        {"GetElementPosition_Wrapper", {"0", "Title"}, "(5, 6)"},
        {"SetElementPosition_Wrapper", {"1", "Title", "50,60", "0"}, "0"},  // speed 0 jumps
        {"GetElementPosition_Wrapper", {"0", "Title"}, "(50, 60)"},
        {"SetElementPosition_Wrapper", {"0", "Title", "50.0005,60", "5"}, "0"},  // within 0.001
        {"GetElementPosition_Wrapper", {"0", "Title"}, "(50.0005, 60)"},
        {"SetElementPosition_Wrapper",
         {"-1", "Title", "0,0", "1"},
         "0",
         "[SetElementPosition_Wrapper] Invalid panel index: -1\n"},
        {"SetElementPosition_Wrapper",
         {"0", "None", "0,0", "1"},
         "0",
         "[SetElementPosition_Wrapper] Element not found: None in panel 0\n"},
        {"GetPanelPosX", {"Main"}, "10"},
        {"GetPanelPosY", {"Main"}, "20"},
        {"GetPanelWidth", {"Main"}, "300"},
        {"GetPanelHeight", {"Main"}, "400"},
        {"GetPanelPosX", {"main_id"}, "0"},  // looked up by name
        {"SetPanelVisibleByName", {"Second", "false"}, "false"},
        {"IsPanelVisibleByName", {"Second"}, "false"},
        {"SetPanelVisibleByName", {"Second", "true"}, "true"},
        {"IsPanelVisibleByName", {"Second"}, "true"},
        {"SetPanelVisibleByName", {"None", "true"}, "false"},
        {"IsPanelVisibleByName", {"None"}, "false"},
        {"SetPanelPositionByName", {"None", "1", "2"}, "false"},
    });
    const Vec2 pos = GetPanelPositionByName("Main");
    const Vec2 size = GetPanelSizeByName("Main");
    EXPECT_EQ(pos.x, 110.0f);
    EXPECT_EQ(size.y, 410.0f);
    EXPECT_EQ(GetPanelSizeByName("None").x, 0.0f);

    // A step shorter than the distance moves along the line; a longer one stops on the target.
    TimeSystem::Init();
    TimeSystem::Update();
    const float dt = static_cast<float>(TimeSystem::DeltaTime());
    ASSERT_GT(dt, 0.0f);
    title->position = {0, 0};
    SetElementPosition_Wrapper(0, "Title", {3, 4}, 1.0f / dt);
    EXPECT_NEAR(title->position.x, 0.6f, 1e-4f);
    EXPECT_NEAR(title->position.y, 0.8f, 1e-4f);
    SetElementPosition_Wrapper(0, "Title", {3, 4}, 100.0f / dt);
    EXPECT_EQ(title->position.x, 3.0f);
    EXPECT_EQ(title->position.y, 4.0f);
    // The distance between far-apart floats does not overflow into a NaN position, and the
    // position stays within what the canvas draws.
    title->position = {-3e38f, 0};
    SetElementPosition_Wrapper(0, "Title", {3e38f, 0}, 1.0f / dt);
    EXPECT_EQ(title->position.x, -1e5f);
}

TEST_F(PanelFunctions, SetPanelPositionPutsThePanelUnderTheMouse) {
    publishedCanvasOrigin = {100, 50};  // as the last canvas pass published them
    publishedCanvasScale = {2, 2};
    auto& context = *static_cast<DefaultUIContext*>(g_UIContext);
    context.Create();
    orvrender::HeadlessInput input;
    input.mousePos = {300, 150};
    context.SetFrameInput(input);
    VariantValue result;
    orvrender::RunUIFrame(context, [&] { result = Call("SetPanelPositionByName", {"Main", "7", "8"}); });
    context.Destroy();
    EXPECT_TRUE(result.flag);
    EXPECT_EQ(panels[0].position.x, 100.0f);
    EXPECT_EQ(panels[0].position.y, 50.0f);
    EXPECT_TRUE(panels[0].needsPlacement);

    // Without a frame or without a context the mouse reads as (0, 0).
    EXPECT_TRUE(SetPanelPositionByName("Second", 0, 0));
    EXPECT_EQ(panels[1].position.x, -50.0f);
    IUIContext* saved = g_UIContext;
    g_UIContext = nullptr;
    EXPECT_TRUE(SetPanelPositionByName("Second", 0, 0));
    Call("AutoHideTargetPanels", {"Second"});
    g_UIContext = saved;
    EXPECT_EQ(panels[1].position.y, -25.0f);
    EXPECT_TRUE(panels[1].visible);
}

TEST_F(PanelFunctions, ShellHooksReachTheCanvas) {
    const ShellCanvasHooks& hooks = GetShellCanvasHooks();
    ASSERT_TRUE(hooks.setLabelText && hooks.setImageTextureByName && hooks.hidePanelsOnOutsideClick);
    hooks.setLabelText("Second", "Title", "Done!");  // the panel must exist; the label is found anywhere
    EXPECT_EQ(title->text, "Done!");
    hooks.setLabelText("None", "Title", "no");
    EXPECT_EQ(title->text, "Done!");

    SRV_TEXTURE::loadedTextures["test_tex"] = reinterpret_cast<void*>(0x1234);
    RunRows({
        {"SetImageTextureByName", {"Main", "Pic", "missing_tex"}, "false"},
        {"SetImageTextureByName",
         {"Main", "Title", "test_tex"},
         "false",
         "[SetImageTextureByName] Element is not UIImage: Title\n"},
        {"SetImageTextureByName", {"None", "Pic", "test_tex"}, "false"},
        {"SetImageTextureByName", {"Main", "None", "test_tex"}, "false"},
    });
    EXPECT_EQ(image->currentIndex, 1);  // unchanged by the misses
    RunRows({{"SetImageTextureByName", {"Second", "Pic", "test_tex"}, "true"}});
    EXPECT_EQ(image->currentTexture, reinterpret_cast<void*>(0x1234));
    EXPECT_EQ(image->currentIndex, -1);
    EXPECT_EQ(image->previousIndex, -1);
    EXPECT_EQ(image->switchTimer, 0.0f);
    EXPECT_FALSE(image->isFading);
}

TEST_F(PanelFunctions, SceneObjectsPanelsAreAppended) {
    addSceneObjectsPanel();
    addSceneObjectsPanel();
    ASSERT_EQ(panels.size(), 4u);
    EXPECT_EQ(FindPanelByName_Wrapper("Scene Objects"), 2);
    const UIPanel& p = panels[3];
    EXPECT_EQ(p.id, "scene_objects_panel");
    EXPECT_EQ(p.position.x, 20.0f);
    EXPECT_EQ(p.size.y, 500.0f);
    EXPECT_EQ(p.minSize.x, 200.0f);
    EXPECT_EQ(p.maxSize.y, 1000.0f);
    EXPECT_TRUE(p.borderless && p.noResize && p.noMove && p.noScrollbar && p.noCollapse && p.visible);
    EXPECT_FALSE(p.isStatic || p.noTitleBar || p.noBackground);
    EXPECT_EQ(p.padding, 6.0f);
    ASSERT_EQ(p.elements.size(), 1u);
    EXPECT_NE(dynamic_cast<SceneObjectsElement*>(p.elements[0].get()), nullptr);
}

TEST_F(PanelFunctions, MaterialsAndModelFigures) {
    for (const char* name : {"panel_test_steel", "panel_test_wood"}) {
        M_Material material;
        material.name = name;
        materialManager.addMaterial(material);
    }
    const int wood = materialManager.getMaterialIndex("panel_test_wood");
    StaticMesh mesh, part;
    mesh.vertices.resize(4);
    mesh.indices.resize(6);
    part.vertices.resize(3);
    part.indices.resize(3);
    ModelObject a, b, c;
    a.mesh = std::make_shared<StaticMesh>(mesh);
    a.meshGroups = {{&part, nullptr}, {&part}};
    Scene scene;
    scene.objects = {&a, nullptr, &b, &c};

    // No scene, then nothing selected: nothing changes.
    Call("SetMaterialIndex", {"7"});
    g_scene = &scene;
    Call("SetMaterialByName", {"panel_test_wood"});
    EXPECT_EQ(a.materialIndex + b.materialIndex + c.materialIndex, 0);
    Call("SetMaterialForAllExceptSelected", {"panel_test_wood"});
    EXPECT_TRUE(a.materialIndex == wood && b.materialIndex == wood && c.materialIndex == wood);

    g_SelectionManager.selectedObject = &a;
    Call("SetMaterialIndex", {"7"});
    EXPECT_EQ(a.materialIndex, 7);
    Call("SetMaterialForAllExceptSelected", {"unknown material"});
    Call("SetMaterialForAllObjectsByName", {"unknown material"});
    EXPECT_EQ(b.materialIndex, wood);
    Call("SetMaterialForAllExceptSelected", {"panel_test_steel"});
    EXPECT_EQ(a.materialIndex, 7);
    EXPECT_NE(b.materialIndex, wood);
    Call("SetMaterialForAllObjectsByName", {"panel_test_wood"});
    EXPECT_EQ(a.materialIndex, wood);
    Call("SetMaterialByName", {"panel_test_steel"});
    EXPECT_EQ(a.materialIndex, materialManager.getMaterialIndex("panel_test_steel"));
    EXPECT_EQ(b.materialIndex, wood);

    RunRows({
        {"GetVertexCount", {}, "10"},  // 3 + 3 over the groups (null skipped), then 4
        {"GetIndexCount", {}, "12"},
        {"GetPolygonCount", {}, "4"},
    });
    g_SelectionManager.selectedObject = nullptr;
    RunRows({{"GetVertexCount", {}, "0"}, {"GetIndexCount", {}, "0"}, {"GetPolygonCount", {}, "0"}});
}

TEST_F(PanelFunctions, SmallHelpersAndStatistics) {
    RunRows({
        {"FloatToString", {"1.5", "3"}, "'1.500'"},
        {"FloatToString", {"2", "100000000"}, "'2.00000000000000000000'"},  // at most 20 digits
        {"FloatToString", {"1.75", "-3"}, "'2'"},
        {"FadeOut", {"1", "0.5", "4"}, "0"},
        {"FadeOut", {"1", "0.1", "2"}, "0.8"},
        {"InvertFloat", {"0"}, "-0"},
        {"InvertFloat", {"-2.5"}, "2.5"},
        {"ReturnVec3OnlyY", {"2.5"}, "(0, 2.5, 0)"},
        {"ReturnString", {"a b"}, "'a b'"},
        {"LerpFloat", {"0", "10", "0.25"}, "2.5"},
        {"IntToString", {"42"}, "'42'"},
        {"PerformanceMonitor", {"true"}, "0"},
        {"PrintAny", {"", "false", "0", "7"}, "0", "", "[Print] 7\n"},
        {"PrintAny", {"", "false", "2.5", "7"}, "0", "", "[Print] 2.5\n"},
        {"PrintAny", {"", "true", "2.5", "7"}, "0", "", "[Print] true\n"},
        {"PrintAny", {"", "false", "0.1234567", "7"}, "0", "", "[Print] 0.123457\n"},
        {"ReturnFPS_Stat", {}, "1e+06"},  // frame time 0
    });
    EXPECT_EQ(Call("ReturnFPS_Stat", {}).number, 1000000.0f);
    EXPECT_GE(Call("ReturnRam_Stat", {}).number, 0.0f);
    EXPECT_GE(Call("ReturnCPU_Stat", {}).number, 0.0f);
    EXPECT_GE(Call("ReturnVRAM_Stat", {}).number, 0.0f);

    // Only a text is logged, and it prints before the logger's own line.
    testing::internal::CaptureStdout();
    Call("PrintAny", {"hi %s", "true", "1", "1"});
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("[Print] hi %s\n", 0), 0u) << out;
    EXPECT_EQ(LOG.GetLogs().back().message, "hi %s");
}

}  // namespace
