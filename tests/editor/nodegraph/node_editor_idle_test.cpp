// An idle Node Editor frame (no input, after warm-up) allocates nothing on the heap,
// neither in the editor nor in Dear ImGui, and edits no graph.
#include <gtest/gtest.h>

#include "counting_imgui_allocator.h"
#include "orvEditor/editor_variables.h"
#include "orvEditor/graph_execution.h"
#include "orvEditor/node_editor.h"
#include "orvRender/default_ui_context.h"
#include "sample_graph.h"

namespace {

// The Node Editor over the sample graph, a KeyPress node selected (its combos show).
class NodeEditorIdleFrame : public ::testing::Test {
protected:
    void SetUp() override {
        saved = g_UIContext;
        g_UIContext = &ui;
        ui.Create();
        orv::test::CountImGuiAllocations();
        orv::test::BuildSampleGraph(vars, 48, 4, ImVec2(160, 120));
        GetRegisteredVar<bool>("ui_editor_mode") = true;
        g_GraphExecutor.selectedNodeId = g_GraphExecutor.Nodes()[4].id;
        orvrender::HeadlessInput input;
        input.mousePos = ImVec2(200, 200);  // over the canvas, still
        ui.SetFrameInput(input);
    }
    void TearDown() override {
        ui.Destroy();
        g_UIContext = saved;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            orvrender::RunUIFrame(ui, [&] {
                DrawNodeEditor();
                ui.End();
            });
    }

    DefaultUIContext ui;
    IUIContext* saved = nullptr;
    orv::test::SampleVariables vars;
};

TEST_F(NodeEditorIdleFrame, AllocatesNothing) {
    Frames(10);
    const long before = orv::test::HeapAllocations();
    ASSERT_GT(before, 0) << "the counter sees allocations";
    Frames(5);
    EXPECT_EQ(orv::test::HeapAllocations() - before, 0) << "allocations in 5 idle frames";
}

// The editor's reads change nothing, so they are no edits: a running graph keeps its plan.
TEST_F(NodeEditorIdleFrame, LeavesARunningGraphsPlanInPlace) {
    const std::int32_t entry = g_GraphExecutor.CreateEntryNode(ImVec2(20, 700));
    const std::int32_t add = g_GraphExecutor.CreateNodeFromAutoFunction("ADD", ImVec2(200, 700));
    g_GraphExecutor.CreateLink(entry, "exec", add, "exec");
    g_GraphExecutor.running = true;
    Frames(10);
    VisitedSet first;
    ExecuteNode(g_GraphExecutor, entry, first);
    const auto* plan = g_GraphExecutor.CachedPlan().get();
    ASSERT_NE(plan, nullptr);
    const std::uint64_t edits = GraphEditCount();
    Frames(5);
    EXPECT_EQ(GraphEditCount(), edits) << "idle frames counted as edits";
    VisitedSet again;
    ExecuteNode(g_GraphExecutor, entry, again);
    EXPECT_EQ(g_GraphExecutor.CachedPlan().get(), plan) << "the plan was compiled anew";
}

}  // namespace
