// The event runtime over scripted headless frames: key and mouse edges, timers,
// interpolations and moves advanced by the context's frame time, the order of the
// sub-passes, firings that add and remove nodes, and bad nodes that must not stop a frame.
#include "orvEditor/event_runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "orvEditor/auto_function.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/frame_time.h"
#include "orvEditor/graph_execution.h"
#include "orvRender/default_ui_context.h"

namespace {

using orvrender::HeadlessInput;

std::vector<std::string> g_marks;
void EventTestMark(std::string tag) {
    g_marks.push_back(tag);
}
AutoFunctionN<std::string> regMark("EVENT_TEST_MARK", &EventTestMark, {"tag"});

// A graph built for one test; marks record firings in g_marks.
struct Graph {
    NodeGraphExecutor executor;

    Node& At(std::int32_t id) { return *executor.GetNodeById(id); }
    void Link(std::int32_t from, const char* fromPort, std::int32_t to, const char* toPort = "exec") {
        executor.CreateLink(from, fromPort, to, toPort);
    }
    // A function node that appends tag to g_marks whenever it runs.
    std::int32_t Mark(const char* tag) {
        const std::int32_t id = executor.CreateNodeFromAutoFunction("EVENT_TEST_MARK", ImVec2());
        At(id).set_property("value", tag);
        return id;
    }
    // Fires a mark named tag from the node's pin.
    void MarkOn(std::int32_t from, const char* pin, const char* tag) { Link(from, pin, Mark(tag)); }
    // A node whose "out" pin carries text as a float, linked into the target's pin.
    void Feed(std::int32_t target, const char* pin, const char* text) {
        Node node;
        node.id = executor.NextNodeId();
        node.type = Behavior;
        node.name = std::string("feed_") + pin;
        node.inputs.push_back(NodePort{"x", 0, {}, {}, {}, 0});
        node.set_property("output_expr_out", "x");
        node.set_property("input_type_x", "float");
        node.set_property("value", text);
        Link(executor.AddNode(node).id, "out", target, pin);
    }
    // Starts a timed node as a graph does: an Entry whose exec reaches it.
    void Start(std::int32_t id) {
        const std::int32_t entry = executor.CreateEntryNode(ImVec2());
        Link(entry, "exec", id);
        VisitedSet visited;
        ExecuteNode(executor, entry, visited);
    }
    const RuntimeValue* Runtime(const std::string& key) const {
        const auto it = executor.runtimeValues.find(key);
        return it == executor.runtimeValues.end() ? nullptr : &it->second;
    }
    // "1" when the node's trigger flag is true, "0" when false, "-" when unset.
    char Triggered(std::int32_t id) const {
        const RuntimeValue* value = Runtime("triggered_" + std::to_string(id));
        return value == nullptr ? '-' : (value->scalar.b ? '1' : '0');
    }
};

DefaultUIContext& Headless() {
    return dynamic_cast<DefaultUIContext&>(*g_UIContext);
}

HeadlessInput Input(float dt, std::vector<int> keys = {}, std::vector<int> buttons = {}) {
    HeadlessInput input;
    input.deltaTime = dt;
    input.keysDown = std::move(keys);
    for (int button : buttons) input.mouseDown[button] = true;
    return input;
}

class EventRuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_marks.clear();
        g_MouseButtonWasDown.clear();
    }
    void TearDown() override { Headless().Destroy(); }

    // One editor frame: the input, then each executor's event pass in list order.
    static void Frame(const HeadlessInput& input, std::initializer_list<Graph*> graphs) {
        DefaultUIContext& ui = Headless();
        ui.Create();
        ui.SetFrameInput(input);
        ui.BeginFrame();
        for (Graph* graph : graphs) UpdateEventNodes(graph->executor);
        ui.End();  // the root window, as the editor frame closes it
        ui.EndFrame();
    }
};

constexpr int kA = 546, kZ = 571, kSpace = 524, kLeftCtrl = 527, kRightAlt = 533, kUp = 515;

TEST_F(EventRuntimeTest, KeyEdgesOverScriptedFrames) {
    // Held keys per frame; each case has an executor of its own, so no previous states
    // are shared between cases.
    const std::vector<std::vector<int>> frames = {{}, {kA, kLeftCtrl}, {kA, kLeftCtrl}, {}, {}};
    const struct {
        const char* key;
        const char* kind;
        const char* fired;  // per frame
    } cases[] = {{"A", "key_down", "01000"},         {"A", "key_held", "01100"}, {"A", "key_up", "00010"},
                 {"Left Ctrl", "key_held", "01100"}, {"A", "pressed", "00000"},  {"a", "key_held", "00000"},
                 {"F1", "key_down", "00000"}};
    std::vector<Graph> graphs(std::size(cases));
    std::vector<std::int32_t> ids;
    for (std::size_t i = 0; i < graphs.size(); ++i) {
        ids.push_back(graphs[i].executor.CreateKeyPressNode(cases[i].key, cases[i].kind, ImVec2()));
        graphs[i].MarkOn(ids[i], "exec", cases[i].key);
    }
    std::vector<std::string> fired(graphs.size()), flags(graphs.size());
    for (const std::vector<int>& keys : frames) {
        for (std::size_t i = 0; i < graphs.size(); ++i) {
            g_marks.clear();
            Frame(Input(0.016f, keys), {&graphs[i]});
            fired[i] += g_marks.empty() ? '0' : '1';
            flags[i] += graphs[i].Triggered(ids[i]);
        }
    }
    for (std::size_t i = 0; i < graphs.size(); ++i) {
        EXPECT_EQ(fired[i], cases[i].fired) << cases[i].key << " " << cases[i].kind;
        EXPECT_EQ(flags[i], cases[i].fired) << "triggered_ flag of " << cases[i].key << " " << cases[i].kind;
    }
}

TEST_F(EventRuntimeTest, KeyNamesReadTheirOneEightNineCodes) {
    EXPECT_EQ(KeyNameTable().size(), 40u);
    const struct {
        const char* name;
        int code;
    } cases[] = {{"A", kA}, {"Z", kZ}, {"Space", kSpace}, {"Right Alt", kRightAlt}, {"Up", kUp}};
    for (const auto& c : cases) {
        Graph g;
        const std::int32_t id = g.executor.CreateKeyPressNode(c.name, "key_held", ImVec2());
        Frame(Input(0.016f, {c.code}), {&g});
        EXPECT_EQ(g.Triggered(id), '1') << c.name;
        Frame(Input(0.016f, {c.code == kA ? kZ : kA}), {&g});
        EXPECT_EQ(g.Triggered(id), '0') << c.name << " with another key down";
    }
}

TEST_F(EventRuntimeTest, OnlyTheFirstNodeOfAnExecutorSeesAKeyEdge) {
    Graph one, other;
    const std::int32_t first = one.executor.CreateKeyPressNode("Space", "key_down", ImVec2());
    const std::int32_t second = one.executor.CreateKeyPressNode("Space", "key_down", ImVec2());
    const std::int32_t own = other.executor.CreateKeyPressNode("Space", "key_down", ImVec2());
    // A node without "key" gains an empty one and watches code 0, which is never down.
    Node bare;
    bare.id = one.executor.NextNodeId();
    bare.type = KeyPress;
    bare.set_property("kind", "key_held");
    const std::int32_t keyless = one.executor.AddNode(bare).id;
    Frame(Input(0.016f, {kSpace}), {&one, &other});
    EXPECT_EQ(one.Triggered(first), '1');
    EXPECT_EQ(one.Triggered(second), '0');
    EXPECT_EQ(other.Triggered(own), '1') << "previous key states are per executor";
    EXPECT_EQ(one.Triggered(keyless), '0');
    EXPECT_TRUE(one.At(keyless).has_property("key"));
}

TEST_F(EventRuntimeTest, MouseEdgesAreSharedAcrossExecutors) {
    // Left, Right and Middle pressed in frames 2 and 3.
    Graph g, later;
    const std::int32_t down = g.executor.CreateMouseClickNode("Left", "mouse_down", ImVec2());
    const std::int32_t held = g.executor.CreateMouseClickNode("Right", "mouse_held", ImVec2());
    const std::int32_t up = g.executor.CreateMouseClickNode("Middle", "mouse_up", ImVec2());
    const std::int32_t unknown = g.executor.CreateMouseClickNode("Button6", "mouse_held", ImVec2());
    const std::int32_t fifth = g.executor.CreateMouseClickNode("Button5", "mouse_down", ImVec2());
    const std::int32_t second = later.executor.CreateMouseClickNode("Left", "mouse_down", ImVec2());
    const std::int32_t ids[] = {down, held, up, unknown, fifth};
    const std::vector<std::vector<int>> frames = {{}, {0, 1, 2, 4}, {0, 1, 2}, {}, {}};
    std::string flags[6];
    for (const std::vector<int>& buttons : frames) {
        Frame(Input(0.016f, {}, buttons), {&g, &later});
        for (int i = 0; i < 5; ++i) flags[i] += g.Triggered(ids[i]);
        flags[5] += later.Triggered(second);
    }
    EXPECT_EQ(flags[0], "01000");
    EXPECT_EQ(flags[1], "01100");
    EXPECT_EQ(flags[2], "00010");
    EXPECT_EQ(flags[3], "-----") << "an unknown button makes the node inert";
    EXPECT_EQ(flags[4], "01000");
    EXPECT_EQ(flags[5], "00000") << "the first executor's node took the edge of the shared table";
    EXPECT_EQ(g_MouseButtonWasDown.size(), 4u);
}

TEST_F(EventRuntimeTest, WithoutIoKeysAreSkippedAndTimeIsTheFallback) {
    Graph g;  // the context is not created: no IO record, no frame
    const std::int32_t key = g.executor.CreateKeyPressNode("A", "key_held", ImVec2());
    const std::int32_t mouse = g.executor.CreateMouseClickNode("Left", "mouse_held", ImVec2());
    const std::int32_t timer = g.executor.CreateTimerNode(ImVec2());
    g.At(timer).set_property("duration", "0.04");
    g.Start(timer);
    EXPECT_FLOAT_EQ(GetFrameDeltaTime(), 0.016f);
    UpdateEventNodes(g.executor);
    EXPECT_EQ(g.Triggered(key), '-');
    EXPECT_EQ(g.Triggered(mouse), '0') << "the context exists, its mouse reads up";
    EXPECT_EQ(g.At(timer).get_property("remaining_time"), "0.024000");
}

TEST_F(EventRuntimeTest, TimerFiresWhileTimeRemains) {
    Graph g;
    const std::int32_t timer = g.executor.CreateTimerNode(ImVec2());
    g.At(timer).set_property("duration", "0.04");
    g.MarkOn(timer, "then", "then");
    g.Start(timer);
    const char* remaining[] = {"0.024000", "0.008000", "0.008000", "0.008000"};
    const std::size_t marks[] = {1, 2, 2, 2};
    const char* active[] = {"true", "true", "false", "false"};
    for (int frame = 0; frame < 4; ++frame) {
        Frame(Input(0.016f), {&g});
        EXPECT_EQ(g.At(timer).get_property("remaining_time"), remaining[frame]) << frame;
        EXPECT_EQ(g_marks.size(), marks[frame]) << frame;
        EXPECT_EQ(g.At(timer).get_property("active"), active[frame]) << frame;
    }
}

TEST_F(EventRuntimeTest, DelayInterpProgressesByTheFrameTime) {
    const struct {
        const char* duration;
        float dt;
        std::vector<float> progress;  // per frame until it finishes
    } cases[] = {{"0", 0.016f, {1.0f}},
                 {"0.5", 0.25f, {0.5f, 1.0f}},
                 {"1", 0.3f, {0.3f, 0.6f, 0.9f, 1.0f}},
                 {"-1", 0.25f, {0.0f}}};
    for (const auto& c : cases) {
        Graph g;
        const std::int32_t delay = g.executor.CreateDelayInterpNode(ImVec2());
        g.Feed(delay, "duration", c.duration);
        g.MarkOn(delay, "then", "then");
        g.Start(delay);
        const std::string key = "progress_" + std::to_string(delay);
        for (std::size_t frame = 0; frame < c.progress.size(); ++frame) {
            EXPECT_TRUE(g_marks.empty()) << c.duration << " fired early, frame " << frame;
            Frame(Input(c.dt), {&g});
            ASSERT_NE(g.Runtime(key), nullptr);
            EXPECT_NEAR(g.Runtime(key)->scalar.f, c.progress[frame], 1e-5)
                << c.duration << " frame " << frame;
        }
        EXPECT_EQ(g_marks.size(), 1u) << c.duration;
        EXPECT_EQ(g.At(delay).get_property("active"), "false");
        EXPECT_EQ(g.At(delay).get_property("elapsed"), "0.0");
        Frame(Input(c.dt), {&g});
        EXPECT_EQ(g_marks.size(), 1u) << c.duration << " fires once";
        g_marks.clear();
    }
}

TEST_F(EventRuntimeTest, MoveToStepsTowardsBAndFiresDoneOnArrival) {
    const struct {
        const char *a, *b, *duration;
        const char* startValue;  // replaces the start value A when set
        float dt;
        std::vector<const char*> values;  // per frame
        std::size_t thens, dones;
    } cases[] = {
        {"0", "10", "1", nullptr, 0.25f, {"2.500000", "5.000000", "7.500000", "10.000000"}, 3, 1},
        {"10", "0", "1", nullptr, 0.3f, {"7.000000", "4.000000", "1.000000", "0.000000"}, 3, 1},
        {"5", "5", "1", "2", 0.25f, {"2.000000", "2.000000", "2.000000"}, 3, 0},  // step 0: never arrives
        {"0", "10", "0", nullptr, 0.016f, {"10.000000"}, 0, 1},                   // raised to 0.001 s
        {"0", "10", "-1", nullptr, 0.016f, {"10.000000"}, 0, 1},                  // raised as well
    };
    for (const auto& c : cases) {
        Graph g;
        const std::int32_t move = g.executor.CreateMoveToNode(ImVec2());
        g.Feed(move, "A", c.a);
        g.Feed(move, "B", c.b);
        g.Feed(move, "duration", c.duration);
        g.MarkOn(move, "then", "then");
        g.MarkOn(move, "done", "done");
        testing::internal::CaptureStdout();
        g.Start(move);
        testing::internal::GetCapturedStdout();
        if (c.startValue) g.At(move).set_property("value", c.startValue);
        const std::string key = "result_" + std::to_string(move);
        for (std::size_t frame = 0; frame < c.values.size(); ++frame) {
            Frame(Input(c.dt), {&g});
            EXPECT_EQ(g.At(move).get_property("value"), c.values[frame])
                << c.a << "->" << c.b << " " << frame;
            EXPECT_FLOAT_EQ(g.Runtime(key)->scalar.f, std::stof(c.values[frame]));
        }
        const std::size_t thens = std::count(g_marks.begin(), g_marks.end(), "then");
        EXPECT_EQ(thens, c.thens) << c.a << "->" << c.b;
        EXPECT_EQ(g_marks.size() - thens, c.dones) << c.a << "->" << c.b;
        if (c.dones) {
            EXPECT_EQ(g_marks.back(), "done");
        }
        EXPECT_EQ(g.At(move).get_property("active"), c.dones ? "false" : "true");
        g_marks.clear();
    }
}

TEST_F(EventRuntimeTest, SubPassesRunInOrderWhateverTheNodeOrder) {
    Graph g;
    const std::int32_t move = g.executor.CreateMoveToNode(ImVec2());
    const std::int32_t delay = g.executor.CreateDelayInterpNode(ImVec2());
    const std::int32_t tick = g.executor.CreateTickNode(ImVec2());
    const std::int32_t timer = g.executor.CreateTimerNode(ImVec2());
    const std::int32_t mouse = g.executor.CreateMouseClickNode("Left", "mouse_held", ImVec2());
    const std::int32_t key = g.executor.CreateKeyPressNode("A", "key_held", ImVec2());
    const std::int32_t entry = g.executor.CreateEntryNode(ImVec2());
    const std::int32_t condition = g.executor.CreateConditionalPassNode(ImVec2());
    g.At(move).set_property("active", "true");
    g.At(delay).set_property("active", "true");
    g.Feed(delay, "duration", "0");
    g.At(timer).set_property("active", "true");
    g.At(timer).set_property("remaining_time", "1.0");
    g.MarkOn(move, "then", "move");
    g.MarkOn(move, "done", "move");  // unlinked inputs read the node's "value": it arrives at once
    g.MarkOn(delay, "then", "delay");
    g.MarkOn(tick, "exec", "tick");
    g.MarkOn(timer, "then", "timer");
    g.MarkOn(mouse, "exec", "mouse");
    g.MarkOn(key, "exec", "key");
    g.MarkOn(entry, "exec", "entry");
    g.MarkOn(condition, "then0", "condition");
    const std::size_t properties = g.At(entry).properties.size() + g.At(condition).properties.size();
    Frame(Input(0.016f, {kA}, {0}), {&g});
    EXPECT_EQ(g_marks, (std::vector<std::string>{"key", "mouse", "timer", "tick", "delay", "move"}));
    EXPECT_EQ(g.At(entry).properties.size() + g.At(condition).properties.size(), properties)
        << "other kinds are untouched";
}

// Grows the graph in g_growTarget by 40 Tick nodes and removes the node g_removeId.
Graph* g_growTarget = nullptr;
std::int32_t g_removeId = 0;
void EventTestGrow() {
    Graph& g = *g_growTarget;
    g.executor.RemoveNode(g_removeId);
    for (int i = 0; i < 40; ++i) g.MarkOn(g.executor.CreateTickNode(ImVec2()), "exec", "new");
}
AutoFunctionN<> regGrow("EVENT_TEST_GROW", &EventTestGrow, {});

TEST_F(EventRuntimeTest, FiringsThatAddAndRemoveNodesKeepThePassSound) {
    Graph g;
    const std::int32_t grower = g.executor.CreateTickNode(ImVec2());
    const std::int32_t removed = g.executor.CreateTickNode(ImVec2());
    const std::int32_t after = g.executor.CreateTickNode(ImVec2());
    const std::int32_t delay = g.executor.CreateDelayInterpNode(ImVec2());
    const std::int32_t grow = g.executor.CreateNodeFromAutoFunction("EVENT_TEST_GROW", ImVec2());
    g.Link(grower, "exec", grow);
    g.MarkOn(removed, "exec", "removed");
    g.MarkOn(after, "exec", "after");
    g.Feed(delay, "duration", "0");
    g.MarkOn(delay, "then", "delay");
    g.At(delay).set_property("active", "true");
    g_growTarget = &g;
    g_removeId = removed;
    Frame(Input(0.016f), {&g});
    EXPECT_EQ(g_marks, (std::vector<std::string>{"after", "delay"})) << "new nodes wait for the next frame";
    EXPECT_EQ(g.executor.GetNodeById(removed), nullptr);

    g.executor.RemoveNode(grower);
    g_marks.clear();
    Frame(Input(0.016f), {&g});
    EXPECT_EQ(std::count(g_marks.begin(), g_marks.end(), "new"), 40);
    EXPECT_EQ(g_marks.front(), "after");
}

TEST_F(EventRuntimeTest, BadNodesAndTextsDoNotStopThePass) {
    Graph g;
    // A MoveTo whose A reads a source value that is not a vector: evaluation throws.
    const std::int32_t broken = g.executor.CreateMoveToNode(ImVec2());
    Node source;
    source.id = g.executor.NextNodeId();
    source.type = Behavior;
    source.name = "bad_vector";
    source.set_property("value", "abc");
    source.set_property("output_type_p", "vec3");
    const std::int32_t sourceId = g.executor.AddNode(source).id;
    Node relay;
    relay.id = g.executor.NextNodeId();
    relay.type = Behavior;
    relay.name = "relay";
    relay.inputs.push_back(NodePort{"v", 0, {}, {}, {}, 0});
    relay.set_property("output_expr_out", "v");
    const std::int32_t relayId = g.executor.AddNode(relay).id;
    g.Link(sourceId, "p", relayId, "v");
    g.Link(relayId, "out", broken, "A");
    g.At(broken).set_property("active", "true");

    // Texts that do not read as numbers count as 0.
    const std::int32_t timer = g.executor.CreateTimerNode(ImVec2());
    g.At(timer).set_property("active", "true");
    g.At(timer).set_property("remaining_time", "soon");
    g.MarkOn(timer, "then", "timer");
    const std::int32_t delay = g.executor.CreateDelayInterpNode(ImVec2());
    g.At(delay).set_property("active", "true");
    g.At(delay).set_property("elapsed", "later");
    g.Feed(delay, "duration", "xyz");  // string input: duration 0
    g.MarkOn(delay, "then", "delay");
    const std::int32_t move = g.executor.CreateMoveToNode(ImVec2());
    g.At(move).set_property("active", "true");
    g.At(move).set_property("value", "here");
    g.Feed(move, "A", "5");
    g.Feed(move, "B", "10");
    g.Feed(move, "duration", "1");

    testing::internal::CaptureStderr();
    Frame(Input(0.25f), {&g});
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[UpdateEventNodes] node " + std::to_string(broken) + ": Invalid vec3 format"),
              std::string::npos)
        << err;
    EXPECT_EQ(g.At(timer).get_property("active"), "false");
    EXPECT_EQ(g_marks, (std::vector<std::string>{"delay"}));
    EXPECT_EQ(g.At(move).get_property("value"), "1.250000") << "from 0 (not A) by 5 per s";
}

}  // namespace
