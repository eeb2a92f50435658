// The scene-object list: name scrolling, plain and Ctrl clicks on a row's bar, dragging the
// fraction, hiding objects through their checkbox, the 3D view's block variables, and the
// cross-section element drawing the model tool's section.
#include "orvEditor/scene_objects_element.h"

#include <gtest/gtest.h>

#include "canvas_fixture.h"
#include "orvModelCreator/model_creator.h"
#include "orvModelCreator/tool_state.h"
#include "orvRender/render_globals.h"

namespace {

using orv::test::CanvasTest;

// The offset moves by speed times frame time towards a limit while hovered and towards zero
// otherwise. The fourth step would reach 60 but stops at 56, the 40 pixels of overhang plus 16
// more.
TEST(NameStripTest, ScrollsAWideNameWhileHoveredAndBackAfter) {
    const float dt = 0.1f;  // 15 pixels a frame at 150 per second
    float offset = 0.0f;
    std::vector<float> seen;
    for (int frame = 0; frame < 5; ++frame)
        seen.push_back(offset = NextNameOffset(offset, 140, 100, true, 150, dt));
    EXPECT_EQ(seen, (std::vector<float>{15, 30, 45, 56, 56})) << "40 wider than the bar: up to 56";
    offset = NextNameOffset(offset, 140, 100, false, 150, dt);
    EXPECT_FLOAT_EQ(offset, 41.0f);
    // From 41 the offset falls to 26 and 11. The next step would give -4 and is held at 0, and the
    // fourth frame checks that it stays there.
    for (int frame = 0; frame < 4; ++frame) offset = NextNameOffset(offset, 140, 100, false, 150, dt);
    EXPECT_FLOAT_EQ(offset, 0.0f);
    // One step back from 30 would leave 15, so the expected 0 means that a name narrower than its
    // bar resets at once, even while hovered.
    EXPECT_FLOAT_EQ(NextNameOffset(30.0f, 90, 100, true, 150, dt), 0.0f) << "a name that fits never scrolls";
}

class SceneObjectsTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        orvmc::ResetState();
        for (const char* name : {"Upper jaw", "Lower jaw", "Hidden"}) {
            objects.emplace_back();
            objects.back().component.setObjectName(name);
        }
        objects[2].hideFromList = true;
        // The scene holds raw pointers into the vector, so they are taken only once it is full.
        // Another emplace_back could move the objects and leave the pointers dangling.
        for (ModelObject& object : objects) scene.objects.push_back(&object);
        g_scene = &scene;
        UIPanel& panel = AddPanel("Scene", ImVec2(0, 0), ImVec2(400, 300));
        panel.isStatic = true;
        panel.elements.push_back(CreateSceneObjectsElement());
        Frame();
    }
    void TearDown() override {
        // g_scene points at a member of this fixture, so it is cleared before the fixture is
        // destroyed and the next test starts.
        g_scene = nullptr;
        orvmc::ResetState();
        CanvasTest::TearDown();
    }

    // Screen rectangles of the rows' bars, top to bottom, read from their background colour.
    std::vector<ImRect> Bars() {
        // Bars are found by an exact match on the packed colour, so this value must change
        // together with the background colour the element draws with.
        const ImU32 background = ImGui::ColorConvertFloat4ToU32(ImVec4(0.08f, 0.10f, 0.12f, 1.0f));
        std::vector<ImRect> bars;
        for (const ImDrawVert& v : Window("Scene")->DrawList->VtxBuffer) {
            if (v.col != background) continue;
            // A vertex more than 10 pixels below the current bar's bottom starts a new rectangle;
            // others extend the last one. This relies on the rows being drawn from top to bottom.
            if (bars.empty() || v.pos.y > bars.back().Max.y + 10.0f)
                bars.emplace_back(v.pos, v.pos);  // rows lie ~30 apart
            bars.back().Add(v.pos);
        }
        return bars;
    }
    static ImVec2 Centre(const ImRect& r) { return r.GetCenter(); }
    // The visibility checkbox left of a bar.
    static ImVec2 CheckboxOf(const ImRect& bar) {
        return ImVec2(bar.Min.x - 6.0f - ImGui::GetFrameHeight() / 2.0f, bar.Min.y + 7.0f);
    }

    std::vector<ModelObject> objects = std::vector<ModelObject>();
    Scene scene;
};

TEST_F(SceneObjectsTest, ClicksSelectAndCtrlClicksToggleTheMultiSelection) {
    const std::vector<ImRect> bars = Bars();
    ASSERT_EQ(bars.size(), 2u) << "the hidden-from-list object has no row";

    Click(Centre(bars[1]));
    EXPECT_EQ(g_SelectionManager.selectedObject, &objects[1]);
    EXPECT_EQ(g_SelectionManager.currentIndex, 1);
    EXPECT_EQ(g_SelectionManager.multiSelectedObjects, (std::set<ModelObject*>{&objects[1]}));

    input.keysDown = {527};  // left Ctrl
    Click(Centre(bars[0]));
    EXPECT_EQ(g_SelectionManager.selectedObject, &objects[0]) << "a Ctrl-click still makes it current";
    EXPECT_EQ(g_SelectionManager.currentIndex, 0);
    EXPECT_EQ(g_SelectionManager.multiSelectedObjects, (std::set<ModelObject*>{&objects[0], &objects[1]}));
    // The second Ctrl-click on this row takes it out of the set but leaves it current, which is
    // the state the plain click below starts from.
    Click(Centre(bars[1]));
    EXPECT_EQ(g_SelectionManager.multiSelectedObjects, (std::set<ModelObject*>{&objects[0]}));

    // A plain click on the current object toggles it out of the selection manager's choice,
    // yet the row still makes it current.
    input.keysDown.clear();
    Click(Centre(bars[1]));
    EXPECT_TRUE(g_SelectionManager.multiSelectedObjects.empty());
    EXPECT_EQ(g_SelectionManager.selectedObject, &objects[1]);
}

TEST_F(SceneObjectsTest, DraggingHalfTheBarAddsAHalf) {
    const ImRect bar = Bars()[0];
    // The drag starts 10 pixels in and ends 10 pixels past the middle. A fraction taken from the
    // pointer's position would exceed one half, so the result shows that only the distance moved
    // counts, divided by the bar's width.
    const ImVec2 start(bar.Min.x + 10.0f, Centre(bar).y);
    MoveTo(start, 2);
    Press();
    MoveTo(ImVec2(start.x + bar.GetWidth() / 2.0f, start.y));
    Release();
    EXPECT_NEAR(objects[0].fraction, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(objects[1].fraction, 0.0f);
}

TEST_F(SceneObjectsTest, HidingTheCurrentObjectClearsTheSelectionHidingAnotherDoesNot) {
    g_SelectionManager.selectedObject = &objects[0];
    g_SelectionManager.currentIndex = 0;
    const std::vector<ImRect> bars = Bars();
    // The other object goes first, while there is still a selection to lose. Hiding through the
    // checkbox keeps the row in the list, so the rectangles read before it still serve for the
    // second click.
    Click(CheckboxOf(bars[1]));
    EXPECT_FALSE(objects[1].visible);
    EXPECT_EQ(g_SelectionManager.selectedObject, &objects[0]);
    Click(CheckboxOf(bars[0]));
    EXPECT_FALSE(objects[0].visible);
    EXPECT_EQ(g_SelectionManager.selectedObject, nullptr);
    EXPECT_EQ(g_SelectionManager.currentIndex, -1);
}

TEST_F(SceneObjectsTest, HoverBlocksTheViewAndScrollsAWideName) {
    bool& scroll = GetRegisteredVar<bool>("block_mouse_scroll");
    bool& rotation = GetRegisteredVar<bool>("block_mouse_rotation");
    objects[0].component.setObjectName(std::string(60, 'W'));
    MoveTo(Centre(Bars()[0]), 3);
    EXPECT_TRUE(scroll && rotation);
    EXPECT_GT(SceneRowScrollOffset(0), 0.0f);
    EXPECT_FLOAT_EQ(SceneRowScrollOffset(1), 0.0f);
    MoveTo(ImVec2(700, 500));
    EXPECT_FALSE(scroll || rotation);

    g_scene = nullptr;  // no scene: nothing drawn, the variables still follow the hover
    MoveTo(ImVec2(200, 200), 2);
    EXPECT_TRUE(scroll);
}

TEST_F(SceneObjectsTest, CrossSectionDrawsTheSectionCentredAndScaled) {
    GetRegisteredVar<float>("g_Cross_scale_2D") = 10.0f;
    // The centre is that of the bounding box, not the mean of the points. The mean, about (2.33,
    // 1.33), would shift the drawing by some 3.3 pixels across at scale 10, beyond the tolerance
    // below.
    g_Cross.points = {{1, 1}, {3, 1}, {3, 2}};  // centre (2, 1.5)
    auto cross = CreateCross2DWindow();
    cross->id = "cross";
    cross->position = ImVec2(100, 100);
    cross->size = ImVec2(200, 100);  // centre (200, 150) in the window at the display corner
    cross->textColor = 0xff0000ff;
    panels[0].elements.push_back(std::move(cross));
    Frame();
    // The rectangle starts inside out, so the first vertex added sets both corners. With no
    // matching vertex its centre comes out at 0 and the checks fail.
    ImRect drawn(ImVec2(FLT_MAX, FLT_MAX), ImVec2(-FLT_MAX, -FLT_MAX));
    for (const ImDrawVert& v : Window("Scene")->DrawList->VtxBuffer)
        if (v.col == 0xff0000ff) drawn.Add(v.pos);
    EXPECT_NEAR(drawn.GetCenter().x, 200.0f, 1.5f);
    EXPECT_NEAR(drawn.GetCenter().y, 150.0f, 1.5f);
    // The section spans 2 by 1 units, which scale 10 turns into 20 by 10 pixels.
    EXPECT_NEAR(drawn.GetWidth(), 20.0f, 2.0f);
    EXPECT_NEAR(drawn.GetHeight(), 10.0f, 2.0f);
}

}  // namespace
