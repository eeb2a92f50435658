// An idle Node Editor frame (no input, after warm-up) allocates nothing on the heap,
// neither in the editor nor in Dear ImGui.
#include <gtest/gtest.h>

#include "counting_imgui_allocator.h"
#include "orvEditor/editor_variables.h"
#include "orvEditor/node_editor.h"
#include "orvRender/default_ui_context.h"
#include "sample_graph.h"

namespace {

TEST(NodeEditorIdleFrame, AllocatesNothing) {
    DefaultUIContext ui;
    IUIContext* saved = g_UIContext;
    g_UIContext = &ui;
    ui.Create();
    orv::test::CountImGuiAllocations();
    orv::test::SampleVariables vars;
    orv::test::BuildSampleGraph(vars, 48, 4, ImVec2(160, 120));
    GetRegisteredVar<bool>("ui_editor_mode") = true;
    g_GraphExecutor.selectedNodeId = g_GraphExecutor.Nodes()[4].id;  // a KeyPress: its combos show
    orvrender::HeadlessInput input;
    input.mousePos = ImVec2(200, 200);  // over the canvas, still
    ui.SetFrameInput(input);
    auto frame = [&] {
        orvrender::RunUIFrame(ui, [&] {
            DrawNodeEditor();
            ui.End();
        });
    };
    for (int i = 0; i < 10; ++i) frame();
    const long before = orv::test::HeapAllocations();
    ASSERT_GT(before, 0) << "the counter sees allocations";
    for (int i = 0; i < 5; ++i) frame();
    const long made = orv::test::HeapAllocations() - before;
    ui.Destroy();
    g_UIContext = saved;
    EXPECT_EQ(made, 0) << "allocations in 5 idle frames";
}

}  // namespace
