// Node editor geometry: node sizes and pin offsets, pin screen positions, the curve
// distance, and links hovered and deleted with the middle button.
#include <gtest/gtest.h>

#include <cmath>

#include "node_editor_fixture.h"
#include "orvRender/render_globals.h"

namespace {

using orv::test::NodeEditorTest;
using orv::test::Properties;

std::string Pins(const std::vector<PinLayout>& pins) {
    std::string text;
    for (const PinLayout& p : pins)
        text += std::string(p.name) + "(" + std::to_string(int(p.offset.x)) + "," +
                std::to_string(int(p.offset.y)) + ")" + std::string(p.type) + " ";
    return text;
}

TEST_F(NodeEditorTest, LayoutPlacesExecPinsFirstAndSizesTheNode) {
    const struct {
        std::initializer_list<const char*> inputs, outputs;
        Properties properties;
        const char* inputPins;
        const char* outputPins;
        float height;
    } cases[] = {
        {{"a", "exec", "b"},
         {"then0"},
         {{"input_type_a", "float"}},
         "exec(0,33)exec a(0,73)float b(0,98)auto ",
         "then0(120,33)exec ",
         143},
        {{}, {}, {}, "", "", 60},
        // Only "then0" is the execution output: "then" is laid out as data.
        {{},
         {"then", "result"},
         {{"output_type_then", "exec"}},
         "",
         "then(120,48)exec result(120,73)auto ",
         118},
        // Ports named "exec" after the first are not drawn.
        {{"exec", "exec"}, {}, {}, "exec(0,33)exec ", "", 93},
    };
    for (const auto& c : cases) {
        Node& node = AddNode("Go", Behavior, ImVec2(0, 0), c.properties, c.inputs, c.outputs);
        const std::size_t before = node.properties.size();
        const NodeLayout layout = ComputeNodeLayout(node, ui_Font);
        EXPECT_EQ(layout.width, 120.0f);
        EXPECT_EQ(Pins(layout.inputs), c.inputPins);
        EXPECT_EQ(Pins(layout.outputs), c.outputPins);
        EXPECT_EQ(layout.height, c.height) << c.inputPins << c.outputPins;
        EXPECT_EQ(node.properties.size(), before) << "layout lookups never insert";
    }
}

TEST_F(NodeEditorTest, LongTitlesWidenTheNodeAndItsOutputs) {
    Node& node = AddNode("A rather long node title for a node", Behavior, ImVec2(0, 0), {}, {}, {"out"});
    const NodeLayout layout = ComputeNodeLayout(node, ui_Font);
    const float title = ui_Font->CalcTextSizeA(ui_Font->FontSize, FLT_MAX, 0.0f, node.name.c_str()).x;
    ASSERT_GT(title, 120.0f);
    EXPECT_FLOAT_EQ(layout.width, title + 72.0f);
    EXPECT_FLOAT_EQ(layout.outputs.at(0).offset.x, layout.width);
    EXPECT_NEAR(ComputeNodeLayout(node, nullptr).width, layout.width, 1.0f) << "the context measures alike";
}

TEST_F(NodeEditorTest, PinScreenPositionsAndMisses) {
    const std::int32_t id = AddNode("N", Behavior, ImVec2(10, 20), {}, {"exec", "x"}, {"out"}).id;
    const ImVec2 origin(100, 200);
    const struct {
        std::int32_t id;
        const char* pin;
        bool output;
        float x, y;
    } cases[] = {{id, "x", false, 110, 293}, {id, "out", true, 230, 268}, {id, "exec", false, 110, 253},
                 {id, "out", false, 0, 0},   {id, "none", true, 0, 0},    {id + 1, "x", false, 0, 0}};
    for (const auto& c : cases) {
        const ImVec2 p = GetPinScreenPos(c.id, c.pin, c.output, origin);
        EXPECT_EQ(p.x, c.x) << c.pin;
        EXPECT_EQ(p.y, c.y) << c.pin;
    }
}

TEST(BezierDistance, SampledDistanceToTheCurve) {
    // A straight curve along the x axis from 0 to 96 with evenly spaced controls.
    const ImVec2 p0(0, 0), p1(32, 0), p2(64, 0), p3(96, 0);
    const struct {
        ImVec2 point;
        float distance;
    } cases[] = {{{48, 0}, 0.0f}, {{48, 5}, 5.0f}, {{0, -7}, 7.0f}, {{100, 3}, 5.0f}, {{-30, -40}, 50.0f}};
    for (const auto& c : cases) {
        float distance = -1.0f;
        EXPECT_TRUE(BezierDistance(p0, p1, p2, p3, c.point, distance));
        EXPECT_NEAR(distance, c.distance, 1e-4f) << c.point.x << "," << c.point.y;
    }
}

// Two links over each other (B and C lie on top of each other): the later one in link
// order is the hovered one, and a middle click removes exactly it. Links to a missing
// node or pin stay.
TEST_F(NodeEditorTest, MiddleClickDeletesTheLaterOfTwoHoveredLinks) {
    const std::int32_t a =
        AddNode("A", Behavior, ImVec2(40, 60), {{"output_type_out", "float"}}, {}, {"out"}).id;
    const std::int32_t b = AddNode("B", Behavior, ImVec2(360, 60), {}, {"in"}).id;
    const std::int32_t c = AddNode("C", Behavior, ImVec2(360, 60), {}, {"in"}).id;
    g_GraphExecutor.CreateLink(a, "missing", b, "in");  // starts at the screen's (0, 0)
    g_GraphExecutor.CreateLink(a, "out", b, "in");
    g_GraphExecutor.CreateLink(a, "out", c, "in");
    g_GraphExecutor.CreateLink(a, "out", c + 7, "in");  // its target is gone: never drawn
    Frame();
    const ImVec2 from = Pin(a, "out", true), to = Pin(b, "in", false);
    MoveTo(ImVec2(0.5f * (from.x + to.x), 0.5f * (from.y + to.y)));
    Press(2);
    Release(2);
    ASSERT_EQ(g_GraphExecutor.Links().size(), 3u);
    EXPECT_EQ(g_GraphExecutor.Links()[1].toNodeId, b);
    EXPECT_EQ(g_GraphExecutor.Links()[2].toNodeId, c + 7);
    Press(2);
    Release(2);
    ASSERT_EQ(g_GraphExecutor.Links().size(), 2u);
    EXPECT_EQ(g_GraphExecutor.Links()[0].fromPort, "missing");
    // Far from every curve a middle click deletes nothing.
    MoveTo(ImVec2(from.x, from.y + 200));
    Press(2);
    Release(2);
    EXPECT_EQ(g_GraphExecutor.Links().size(), 2u);
}

}  // namespace
