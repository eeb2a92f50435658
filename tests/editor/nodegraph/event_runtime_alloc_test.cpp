// The event pass over idle event nodes allocates nothing once its first frame has added
// the properties and runtime values it keeps: counted by a replaced global operator new.
#include <gtest/gtest.h>

#include "counting_operator_new.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/event_runtime.h"
#include "orvRender/default_ui_context.h"

namespace {

// One executor of every kind the pass serves, none of them firing: keys and buttons up,
// timed nodes inactive. Key names the table lacks and unknown buttons included.
void AddIdleNodes(NodeGraphExecutor& executor) {
    executor.CreateKeyPressNode("A", "key_down", ImVec2());
    executor.CreateKeyPressNode("Left Shift", "key_held", ImVec2());
    executor.CreateKeyPressNode("Space", "key_up", ImVec2());
    executor.CreateKeyPressNode("F1", "key_down", ImVec2());
    executor.CreateMouseClickNode("Left", "mouse_down", ImVec2());
    executor.CreateMouseClickNode("Button6", "mouse_held", ImVec2());
    executor.CreateTimerNode(ImVec2());
    executor.CreateDelayInterpNode(ImVec2());
    executor.CreateMoveToNode(ImVec2());
    Node bare;  // gains "key" and "kind" on its first frame
    bare.id = executor.NextNodeId();
    bare.type = KeyPress;
    executor.AddNode(bare);
}

TEST(EventRuntimeAllocations, IdleNodesAllocateNothingInSteadyState) {
    auto& ui = dynamic_cast<DefaultUIContext&>(*g_UIContext);
    ui.Create();
    std::vector<NodeGraphExecutor> executors(20);
    for (NodeGraphExecutor& executor : executors) AddIdleNodes(executor);
    long during[3] = {};
    for (long& count : during) {
        ui.BeginFrame();
        const long before = orv::test::HeapAllocations();
        for (NodeGraphExecutor& executor : executors) UpdateEventNodes(executor);
        count = orv::test::HeapAllocations() - before;
        ui.End();
        ui.EndFrame();
    }
    EXPECT_GT(during[0], 0) << "the first frame adds properties and runtime values (and the count works)";
    EXPECT_EQ(during[1], 0);
    EXPECT_EQ(during[2], 0);
    ui.Destroy();
}

}  // namespace
