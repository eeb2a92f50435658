// Graph execution: control along exec links, every node kind, setters, function calls,
// and errors ending a run at its boundary.
#include "orvEditor/graph_execution.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "orvCore/variable_registry.h"
#include "orvEditor/auto_function.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/value_conversions.h"

namespace {

using Properties = std::initializer_list<std::pair<const char*, const char*>>;

struct Output {
    std::string out, err;
};

// A graph built node by node, run with captured output.
struct Graph {
    NodeGraphExecutor executor;

    std::int32_t Add(std::int32_t id, NodeType type, const char* name, Properties properties = {},
                     std::initializer_list<const char*> inputs = {}) {
        // Ids are chosen by the caller, which lets a test write down its links and expected keys
        // such as "result_3" beforehand; they must be distinct within one graph.
        Node node;
        node.id = id;
        node.name = name;
        node.type = type;
        for (const auto& [key, value] : properties) node.set_property(key, value);
        // Pins get a name and otherwise empty or zero fields, so the types that matter to a test
        // come from "input_type_" properties instead.
        for (const char* pin : inputs) node.inputs.push_back(NodePort{pin, 0, {}, {}, {}, 0});
        return executor.AddNode(node).id;
    }
    void Link(std::int32_t from, const char* fromPort, std::int32_t to, const char* toPort = "exec") {
        executor.CreateLink(from, fromPort, to, toPort);
    }
    Output Run(std::int32_t id) {
        // A new visited set makes each call a run of its own, so nodes that ran in an earlier call
        // can run again.
        VisitedSet visited;
        return Run(id, visited);
    }
    Output Run(std::int32_t id, VisitedSet& visited) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        // Capturing surrounds this one call, so the two strings hold what the run itself printed.
        // A failing node does not throw out of here; its error arrives as text in err.
        ExecuteNode(executor, id, visited);
        Output o;
        o.out = testing::internal::GetCapturedStdout();
        o.err = testing::internal::GetCapturedStderr();
        return o;
    }
    const Node& At(std::int32_t id) { return *executor.GetNodeById(id); }
    bool Has(const std::string& name) const { return executor.runtimeValues.count(name) > 0; }
    std::string Value(const std::string& name) const { return executor.GetVariable(name); }
};

// A Variable node announces each run on standard output and follows "exec".
std::int32_t AddAnnouncer(Graph& g, std::int32_t id, const char* name) {
    // The printed line contains the node's name in single quotes, so counting 'name' in the output
    // tells how often control reached this node.
    return g.Add(id, Variable, name, {{"type", "int"}, {"initial", "1"}});
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    // The search goes on one character after the last match, so overlapping matches count too:
    // "aa" is found twice in "aaa".
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Control goes 1, 2, 3, 9 and then back to 2, which is in the visited set by then, so the run ends
// instead of circling. The reserved type does nothing of its own but still passes control along
// "exec".
TEST(GraphExecution, ExecLinksRunEachNonBehaviorNodeOncePerVisitedSet) {
    Graph g;
    g.Add(1, Entry, "start");
    AddAnnouncer(g, 2, "a");
    AddAnnouncer(g, 3, "b");
    g.Add(9, static_cast<NodeType>(9), "reserved");
    g.Link(1, "exec", 2);
    g.Link(2, "exec", 3);
    g.Link(3, "exec", 9);
    g.Link(9, "exec", 2);   // back to a: a cycle
    g.Link(1, "then0", 3);  // Entry only follows "exec"
    const Output first = g.Run(1);
    EXPECT_EQ(first.out,
              "[ExecuteNode] Variable 'a' := 1.000000 (type: Number)\n"
              "[ExecuteNode] Variable 'b' := 1.000000 (type: Number)\n");
    EXPECT_EQ(g.At(2).get_property("value"), "1.000000");
    EXPECT_EQ(g.At(2).get_property("output_type_value"), "Number");
    EXPECT_EQ(g.Value("a"), "1.000000");
    // The word appears once per announcement, so 2 means that both variables ran a single time
    // each in the new run.
    EXPECT_EQ(Count(g.Run(1).out, "Variable"), 2u);  // a new set runs them again
    EXPECT_EQ(g.Run(77).out, "");                    // unknown ids end silently
}

// The trigger is a runtime value whose key is "triggered_" plus the node's id. A missing key and a
// false one both hold control back; the event node itself prints nothing in either case.
TEST(GraphExecution, EventNodesFollowExecOnlyWhenTriggered) {
    Graph g;
    g.Add(1, KeyPress, "key");
    AddAnnouncer(g, 2, "hit");
    g.Link(1, "exec", 2);
    EXPECT_EQ(g.Run(1).out, "");
    g.executor.runtimeValues["triggered_1"] = RuntimeValue::FromBool(false);
    EXPECT_EQ(g.Run(1).out, "");
    g.executor.runtimeValues["triggered_1"] = RuntimeValue::FromBool(true);
    EXPECT_EQ(Count(g.Run(1).out, "'hit'"), 1u);
}

// The constant is read by the type in "input_type_condition", and the result has to be a boolean
// that is true. "1" passes as bool but not as int, and "true" as a string is still a string.
TEST(GraphExecution, ConditionPassesOnlyATrueBoolean) {
    const struct {
        const char* value;  // the Condition's own constant, nullptr for none
        const char* type;
        bool passes;
    } cases[] = {
        {"true", "bool", true},    {"1", "bool", true}, {"false", "bool", false}, {"yes", "bool", false},
        {"true", "string", false}, {"1", "int", false}, {nullptr, "bool", false},
    };
    for (const auto& c : cases) {
        Graph g;
        g.Add(1, Entry, "start");
        g.Add(2, Condition, "if", {{"input_type_condition", c.type}});
        // The nullptr row leaves the property off altogether, which is a different case from
        // setting it to an empty text.
        if (c.value) g.executor.GetNodeById(2)->set_property("value", c.value);
        AddAnnouncer(g, 3, "then");
        g.Link(1, "exec", 2);
        g.Link(2, "then0", 3);
        EXPECT_EQ(Count(g.Run(1).out, "'then'"), c.passes ? 1u : 0u)
            << (c.value ? c.value : "none") << " " << c.type;
        // Starting at the Condition itself does not count as reaching it, so even the rows that
        // pass above must stay quiet here.
        EXPECT_EQ(g.Run(2).out, "") << "not reached by exec";
    }
}

TEST(GraphExecution, TimerStartsWhenReachedAndFiresWhileTimeRemains) {
    Graph g;
    g.Add(1, Entry, "start");
    g.Add(2, Timer, "timer", {{"active", "false"}});
    // The expression names nothing that has a value, but its key is stored all the same, so the
    // presence of "ticks" shows that the timer fired. The key is erased between runs to make each
    // firing visible.
    g.Add(3, Behavior, "tick", {{"kind", "execution"}, {"output_expr_ticks", "ticks"}});
    g.Link(1, "exec", 2);
    g.Link(2, "then", 3);
    EXPECT_EQ(g.Run(2).out, "");  // not reached: stays off
    EXPECT_EQ(g.At(2).get_property("active"), "false");
    g.Run(1);
    EXPECT_EQ(g.At(2).get_property("active"), "true");
    EXPECT_EQ(g.At(2).get_property("remaining_time"), "1.0");  // no "duration"
    EXPECT_FALSE(g.Has("ticks"));                              // starting fires nothing

    // Running an active timer directly moves it on by one step of 0.016. From 0.04 it goes to
    // 0.024 and fires, then to 0.008 and fires again; the third step would fall below zero, so the
    // timer turns off and leaves 0.008 in place.
    g.executor.GetNodeById(2)->set_property("remaining_time", "0.04");
    g.Run(2);
    EXPECT_EQ(g.At(2).get_property("remaining_time"), "0.024000");
    EXPECT_TRUE(g.Has("ticks"));
    g.executor.runtimeValues.erase("ticks");
    g.Run(2);
    EXPECT_TRUE(g.Has("ticks"));
    g.executor.runtimeValues.erase("ticks");
    g.Run(2);  // 0.008 - 0.016 <= 0: ends without firing
    EXPECT_FALSE(g.Has("ticks"));
    EXPECT_EQ(g.At(2).get_property("active"), "false");
    EXPECT_EQ(g.At(2).get_property("remaining_time"), "0.008000");

    // The duration is copied as text when the timer starts, hence "2.5" and not "2.500000".
    g.executor.GetNodeById(2)->set_property("duration", "2.5");
    g.Run(1);
    EXPECT_EQ(g.At(2).get_property("remaining_time"), "2.5");
}

// Both nodes reset their progress when control arrives: the delay's elapsed time goes back from
// 0.7 to "0.0", and the mover takes its starting value from pin A.
TEST(GraphExecution, TimedNodesActivateWhenReachedByExec) {
    Graph g;
    g.Add(1, Entry, "start");
    g.Add(2, DelayInterp, "delay", {{"elapsed", "0.7"}, {"active", "false"}});
    g.Add(3, MoveTo, "move", {{"active", "false"}, {"input_type_A", "float"}});
    // This node is on no exec link. The mover gets 3.5 from it through the data link: "a_out" is
    // worked out from x, which takes the node's own "value".
    g.Add(4, Behavior, "a", {{"output_expr_a_out", "x"}}, {"x"});
    g.executor.GetNodeById(3)->inputs.push_back(NodePort{"A", 0, {}, {}, {}, 0});
    g.executor.GetNodeById(4)->set_property("value", "3.5");
    g.Link(1, "exec", 2);
    g.Link(1, "exec", 3);
    g.Link(4, "a_out", 3, "A");
    // Run directly while inactive, the mover does not treat itself as reached, so the activation
    // message must not appear.
    EXPECT_EQ(g.Run(3).out, "");
    const Output o = g.Run(1);
    EXPECT_EQ(o.out, "[MoveTo] Activation triggered for node 3, resetting value.\n");
    EXPECT_EQ(g.At(2).get_property("elapsed"), "0.0");
    EXPECT_EQ(g.At(2).get_property("active"), "true");
    EXPECT_EQ(g.At(3).get_property("value"), "3.500000");
    EXPECT_EQ(g.Value("result_3"), "3.500000");
    EXPECT_EQ(g.At(3).get_property("active"), "true");
    EXPECT_EQ(g.Run(1).out, "");  // already moving
}

// A setter writes when control comes to it over an exec link within the same run. Having such a
// link is not enough: starting at node 3 skips the write although node 1 links to it, and the two
// reasons for skipping print different messages.
TEST(GraphExecution, SetterSkipsWithoutAnExecLinkFromTheRun) {
    Graph g;
    g.Add(1, Tick, "tick");
    g.Add(2, Behavior, "lonely", {{"behavior", "variable_set"}, {"var", "x"}, {"value", "1"}});
    g.Add(3, Behavior, "unreached", {{"behavior", "variable_set"}, {"var", "x"}, {"value", "1"}});
    g.Link(1, "exec", 3);
    EXPECT_EQ(g.Run(2).out, "[SETTER SKIPPED] no exec connected: lonely\n");
    EXPECT_EQ(g.Run(3).out, "[SETTER SKIPPED] has exec, but not triggered: unreached\n");
    EXPECT_FALSE(g.Has("x"));
    g.Run(1);
    EXPECT_EQ(g.Value("x"), "1.000000");
}

TEST(GraphExecution, SetterWritesRuntimeVariableNodesAndTheRegistries) {
    static int localCount = 0;
    // This one is static because its registration is not taken back at the end of the test, so the
    // registry keeps the address after the test returns.
    static float globalSpeed = 0;
    g_GraphVariables.RegisterVariable("exec_count", &localCount, VarType::Int);
    RegisterVariable("exec_speed", &globalSpeed, VarType::Float);
    Graph g;
    g.Add(1, Entry, "start");
    g.Add(2, Behavior, "set count",
          {{"behavior", "variable_set"}, {"var", "exec_count"}, {"value", "4"}, {"input_type_value", "int"}});
    g.Add(3, Behavior, "set speed",
          {{"behavior", "variable_set"}, {"var", "exec_speed"}, {"value", ""}, {"default_value", "0.5"}});
    // With no constant and no declared type, the value comes over the data link from node 5, and
    // it stays the string it was there.
    g.Add(4, Behavior, "set from link", {{"behavior", "variable_set"}, {"var", "linked"}}, {"value"});
    g.Add(5, Variable, "source", {{"type", "string"}, {"initial", "hello"}});
    // An empty "value" without a "default_value" leaves nothing to write, so the key must not come
    // into being.
    g.Add(6, Behavior, "set nothing", {{"behavior", "variable_set"}, {"var", "empty"}, {"value", ""}});
    g.Add(7, Behavior, "exec_count", {{"kind", "variable"}});      // a variable-get node
    g.Add(8, Behavior, "exec_count", {{"kind", "variable_get"}});  // as older graphs name it
    g.Link(1, "exec", 5);
    // Node 5 comes first on the exec path, so its "hello" is already there when node 4 reads it
    // three nodes later.
    g.Link(5, "exec", 2);
    g.Link(2, "then0", 3);
    g.Link(3, "then0", 4);
    g.Link(5, "value", 4, "value");
    g.Link(4, "then0", 6);
    g.Run(1);
    EXPECT_EQ(localCount, 4);
    EXPECT_EQ(g.Value("exec_count"), "4.000000");
    // Nodes 7 and 8 have no links at all; they show the new value because the write also goes to
    // the variable nodes that carry the name.
    EXPECT_EQ(g.At(7).get_property("value"), "4.000000");
    EXPECT_EQ(g.At(8).get_property("value"), "4.000000");
    EXPECT_EQ(globalSpeed, 0.5f);  // "value" empty: "default_value" read as float
    EXPECT_EQ(g.Value("linked"), "hello");
    EXPECT_FALSE(g.Has("empty"));
    g_GraphVariables.UnregisterVariable("exec_count");
}

float g_voidCalls = 0;
void ExecTestVoid(float amount) {
    g_voidCalls += amount;
}
int ExecTestTwice(int value) {
    return value * 2;
}
// These objects sit at namespace scope so that their constructors register the functions before
// any test runs. The list names the input pins in the order of the parameters.
AutoFunctionN<float> regVoid("EXEC_TEST_VOID", &ExecTestVoid, {"amount"});
AutoFunctionAny regTwice("EXEC_TEST_TWICE", &ExecTestTwice, {"value"});

TEST(GraphExecution, FunctionNodesCallByNameAndPassTheirResultOn) {
    Graph g;
    g.executor.CreateEntryNode(ImVec2());  // id 1; function nodes take nextId as it stands
    const std::int32_t twice = g.executor.CreateNodeFromAutoFunction("EXEC_TEST_TWICE", ImVec2());
    // Pin and constant meet here: the function's one input has no link, so it takes 21 from
    // "value" and the call returns 42.
    g.executor.GetNodeById(twice)->set_property("value", "21");
    const std::int32_t after =
        g.Add(50, Behavior, "after", {{"kind", "execution"}}, {"exec", "value", "free"});
    // For node 50 the result skips "exec", which carries control, and "value", which the call has
    // as an input too, and lands in "free". For this node "taken" is fed by a Variable, so "open"
    // gets it, even though the link names a pin that does not exist.
    const std::int32_t fed = g.Add(51, Behavior, "fed", {}, {"taken", "open"});
    g.Add(52, Variable, "var", {{"type", "int"}});
    g.Link(1, "exec", twice);
    g.Link(twice, "then0", after);
    g.Link(twice, "then0", fed, "none");
    g.Link(52, "value", fed, "taken");
    g.Run(1);
    EXPECT_EQ(g.Value("result_EXEC_TEST_TWICE"), "42.000000");
    EXPECT_EQ(g.Value("out_EXEC_TEST_TWICE"), "42.000000");
    EXPECT_EQ(g.At(twice).get_property("output_type_result"), "Number");
    // The first data pin of each next node that the call's inputs lack and no Variable feeds.
    EXPECT_EQ(g.Value("free"), "42.000000");
    EXPECT_EQ(g.Value("open"), "42.000000");
    EXPECT_FALSE(g.Has("taken"));

    Graph v;
    v.executor.CreateEntryNode(ImVec2());
    const std::int32_t call = v.executor.CreateNodeFromAutoFunction("EXEC_TEST_VOID", ImVec2());
    v.executor.GetNodeById(call)->set_property("value", "1.5");
    v.Link(1, "exec", call);
    // The total is global and outlives a test run, so it is cleared for the exact comparison
    // below.
    g_voidCalls = 0;
    v.Run(1);
    EXPECT_EQ(g_voidCalls, 1.5f);
    EXPECT_TRUE(v.Has("result_EXEC_TEST_VOID"));
    // A function without a result still leaves its "result_" key, as a sign that it ran, but no
    // "out_" key and nothing on the next node's pins.
    EXPECT_EQ(v.executor.runtimeValues.size(), 1u);  // nothing but "result_" + name
}

TEST(GraphExecution, AnUnknownFunctionOnlyContinues) {
    static float localLevel = 6;
    g_GraphVariables.RegisterVariable("exec_level", &localLevel, VarType::Float);
    Graph g;
    g.Add(1, Entry, "start");
    g.Add(2, Behavior, "missing", {{"behavior", "call_func"}, {"func", "EXEC_TEST_NOWHERE"}});
    AddAnnouncer(g, 3, "next");
    // No function is named here. The call reads the registered local through "varName" instead and
    // stores its 6 under the runtime key "value".
    g.Add(4, Behavior, "reader",
          {{"behavior", "call_func"}, {"kind", "variable"}, {"varName", "exec_level"}});
    g.Link(1, "exec", 2);
    g.Link(2, "then0", 3);
    g.Link(3, "exec", 4);
    g.Link(4, "then0", 3);  // a variable node's call does not go on
    EXPECT_EQ(Count(g.Run(1).out, "'next'"), 1u);
    EXPECT_EQ(g.Value("value"), "6.000000");
    g_GraphVariables.UnregisterVariable("exec_level");
}

TEST(GraphExecution, ExpressionNodesStoreTheirOutputs) {
    Graph g;
    g.Add(1, Entry, "start");
    // Neither pin has a link, so the node's "value" of 2 serves both, and sum is 2 + 2 = 4. An
    // expression that names nothing known still stores its key, with a value of kind None, while
    // an empty expression is passed over and stores none.
    g.Add(2, Behavior, "expr",
          {{"kind", "execution"},
           {"output_expr_sum", "a + b"},
           {"output_expr_copy", "a"},
           {"output_expr_none", "zzz"},
           {"output_expr_skip", ""},
           {"value", "2"},
           {"input_type_a", "float"},
           {"input_type_b", "float"}},
          {"a", "b"});
    g.Add(3, Behavior, "other", {{"output_expr_flag", "a"}});  // no "execution": follows "exec"
    g.Link(1, "exec", 2);
    g.Link(2, "then0", 3);
    // The link is made before node 4 exists. Links hold ids, which are looked up during the run,
    // so this order works.
    g.Link(3, "exec", 4);
    AddAnnouncer(g, 4, "end");
    EXPECT_EQ(Count(g.Run(1).out, "'end'"), 1u);
    EXPECT_EQ(g.Value("sum"), "4.000000");
    EXPECT_EQ(g.Value("copy"), "2.000000");
    EXPECT_EQ(g.executor.runtimeValues.at("none").code, RuntimeValue::None);
    EXPECT_FALSE(g.Has("skip"));
}

TEST(GraphExecution, ErrorsEndTheRunAtItsBoundary) {
    // Descriptors go into a registry shared by the whole process, so the static initializer adds
    // this one a single time, even if the test is repeated.
    static bool registered = [] {
        FunctionDescriptor failing;
        failing.name = "EXEC_TEST_THROWS";
        failing.returnType = "int";
        failing.invoker = [](const std::vector<std::string>&) -> VariantValue {
            throw std::runtime_error("device lost");
        };
        orv::registry::AppendDescriptor(failing);
        return true;
    }();
    ASSERT_TRUE(registered);
    const struct {
        const char* what;
        Properties properties;
        const char* error;
    } cases[] = {
        {"bad remaining time",
         {{"active", "true"}, {"remaining_time", "soon"}},
         "[ExecuteNode] Run stopped at an error: invalid stof argument\n"},
        {"failing function",
         {{"behavior", "call_func"}, {"func", "EXEC_TEST_THROWS"}},
         "[ExecuteNode] Run stopped at an error: device lost\n"},
        {"bad variable text",
         {{"type", "int"}, {"initial", "many"}},
         "[ExecuteNode] Run stopped at an error: invalid stoi argument\n"},
        {"text into an int local",
         {{"behavior", "variable_set"},
          {"var", "exec_int"},
          {"value", "abc"},
          {"input_type_value", "string"}},
         "[ExecuteNode] Run stopped at an error: invalid stoi argument\n"},
    };
    // Types and cases are paired by index, so a row added or moved above needs the same change
    // here.
    const NodeType types[] = {Timer, Behavior, Variable, Behavior};
    static int localInt = 3;
    g_GraphVariables.RegisterVariable("exec_int", &localInt, VarType::Int);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        Graph g;
        g.Add(1, Entry, "start");
        g.Add(2, types[i], "failing", cases[i].properties);
        AddAnnouncer(g, 3, "never");
        g.Link(1, "exec", 2);
        // The next node hangs on three different ports because node kinds follow different ones;
        // whichever the failing node would take, continuing would show in the output.
        g.Link(2, "then", 3);
        g.Link(2, "then0", 3);
        g.Link(2, "exec", 3);
        const Output o = g.Run(1);
        EXPECT_EQ(o.err, cases[i].error) << cases[i].what;
        EXPECT_EQ(o.out, "") << cases[i].what;
        // The error ended that one run and nothing more: the same executor can start another, here
        // at the node that was not reached.
        EXPECT_EQ(Count(g.Run(3).out, "'never'"), 1u) << "the executor still runs";
    }
    // The text "abc" fails in stoi before anything is stored, so the local keeps its 3.
    EXPECT_EQ(localInt, 3);
    g_GraphVariables.UnregisterVariable("exec_int");
}

TEST(GraphExecution, AFunctionThatAddsNodesDoesNotLoseTheRun) {
    // The registered function outlives this test and captures nothing, so it finds its executor
    // through this static pointer.
    static NodeGraphExecutor* target = nullptr;
    static bool registered = [] {
        FunctionDescriptor grower;
        grower.name = "EXEC_TEST_GROWS";
        grower.returnType = "int";
        grower.invoker = [](const std::vector<std::string>&) {
            // Any pointer or reference to a node that the run held across the call would now point
            // at freed memory, so the run has to look its nodes up again by id.
            for (int i = 0; i < 300; ++i) target->CreateNodeOfKind(Tick, ImVec2());  // moves every node
            return VariantValue::FromNumber(5);
        };
        orv::registry::AppendDescriptor(grower);
        return true;
    }();
    ASSERT_TRUE(registered);
    Graph g;
    target = &g.executor;
    g.Add(1, Entry, "start");
    g.Add(2, Behavior, "grow",
          {{"behavior", "call_func"}, {"func", "EXEC_TEST_GROWS"}, {"kind", "execution"}});
    AddAnnouncer(g, 3, "after");
    g.Link(1, "exec", 2);
    g.Link(2, "then0", 3);
    EXPECT_EQ(Count(g.Run(1).out, "'after'"), 1u);
    // This property is written after the function returns, so finding it on node 2 shows that the
    // result reached the node's new place.
    EXPECT_EQ(g.At(2).get_property("output_type_result"), "Number");
    // Three nodes of the test and 300 added ones: the function was called exactly once.
    EXPECT_EQ(g.executor.Nodes().size(), 303u);
    // The executor is destroyed with the graph, and the function stays registered, so the pointer
    // must not keep its address.
    target = nullptr;
}

// An ADD node fed from the nodes before it (0 for none: its "value" 1 serves both pins).
std::int32_t AddCall(Graph& g, std::int32_t after, std::int32_t a = 0, std::int32_t b = 0) {
    const std::int32_t id = g.executor.CreateNodeFromAutoFunction("ADD", ImVec2());
    g.executor.GetNodeById(id)->set_property("value", "1");
    // Id 1 is taken to be the Entry, which hands control on by "exec", while function nodes use
    // "then0". A graph built with this helper therefore has to create its Entry first.
    g.Link(after, after == 1 ? "exec" : "then0", id);
    // A link takes precedence over the node's constant for its pin, so with a alone linked the
    // node computes a's result plus 1.
    if (a) g.Link(a, "out_ADD", id, "A");
    if (b) g.Link(b, "out_ADD", id, "B");
    return id;
}

// A node's own constant for one pin, named by "input_prop_".
void SetConstant(Graph& g, std::int32_t id, const char* pin, const char* value) {
    Node& node = *g.executor.GetNodeById(id);
    // The constant is found in two steps: "input_prop_A" holds the name of another property,
    // "const_A", and that one holds the value. It wins over the general "value", which would
    // otherwise serve the pin.
    node.set_property(std::string("input_prop_") + pin, std::string("const_") + pin);
    node.set_property(std::string("const_") + pin, value);
}

int g_secondCalls = 0;
int ExecTestSecond() {
    // Returning the count makes a double call visible, since the result would then be 2.
    return ++g_secondCalls;
}

TEST(GraphExecution, EachFunctionNodeKeepsItsOwnResult) {
    static bool registered = [] {
        FunctionDescriptor bare;  // registered first, without an invoker: calls pass it over
        bare.name = "EXEC_TEST_SECOND";
        bare.returnType = "int";
        orv::registry::AppendDescriptor(bare);
        // Static again, so that the registration object lives on after the lambda returns. It has
        // to come after the bare descriptor, or the lookup would meet the working one first and
        // prove nothing.
        static AutoFunctionAny second("EXEC_TEST_SECOND", &ExecTestSecond, {});
        return true;
    }();
    ASSERT_TRUE(registered);
    const struct {
        const char* what;
        std::int32_t (*build)(Graph&);  // the node whose result counts
        const char* result;
    } cases[] = {
        {"X = ADD(1, 1), Y = ADD(10, 10), Z = ADD(X, Y)",
         [](Graph& g) {
             // X is 1 + 1 = 2 and Y is 10 + 10 = 20, so Z is 22. If the nodes shared one result
             // under the function's name, Z would read Y's 20 on both pins and give 40.
             const std::int32_t x = AddCall(g, 1);
             const std::int32_t y = AddCall(g, x);
             SetConstant(g, y, "A", "10");
             SetConstant(g, y, "B", "10");
             return AddCall(g, y, x, y);
         },
         "22.000000"},
        {"a chain of 2,500 nodes, each adding 1",
         [](Graph& g) {
             // The first node gives 1 + 1 = 2 and the other 2,499 add 1 each, which makes 2,501. A
             // node that was skipped or ran twice would change the sum.
             std::int32_t last = AddCall(g, 1);
             for (int i = 1; i < 2500; ++i) last = AddCall(g, last, last);
             return last;
         },
         "2501.000000"},
        {"the first registration with an invoker",
         [](Graph& g) {
             const std::int32_t id = g.executor.CreateNodeFromAutoFunction("EXEC_TEST_SECOND", ImVec2());
             g.Link(1, "exec", id);
             return id;
         },
         "1.000000"},
    };
    for (const auto& c : cases) {
        Graph g;
        g.executor.CreateEntryNode(ImVec2());
        g_secondCalls = 0;
        const std::int32_t id = c.build(g);
        // The id at the end of the key is what keeps the results of nodes with the same function
        // apart.
        const std::string key = g.At(id).get_property("output_var") + "_" + std::to_string(id);
        for (int run = 0; run < 2; ++run) {  // the second run goes over the cached plan
            EXPECT_EQ(g.Run(1).err, "") << c.what;
            EXPECT_EQ(g.Value(key), c.result) << c.what << ", run " << run;
            // The counter goes back to zero so that the second run has to give 1 as well, from one
            // fresh call.
            g_secondCalls = 0;
        }
    }
}

// Whatever changes between runs reaches the next run, though runs reuse what they compiled.
TEST(GraphExecution, ChangesBetweenRunsReachTheNextRun) {
    // Before the change each graph computes 1 + 1 = 2. The constant 5 then serves both pins and
    // gives 10, while a runtime value B of 7 replaces the constant on that pin alone and gives 1 +
    // 7 = 8.
    const struct {
        const char* what;
        void (*change)(Graph&);  // on Entry -> ADD (node 2, "value" 1), after one run
        const char* key;
        const char* result;
    } cases[] = {
        {"a new constant", [](Graph& g) { g.executor.GetNodeById(2)->set_property("value", "5"); },
         "out_ADD_2", "10.000000"},
        {"a runtime value named after a pin",
         [](Graph& g) { g.executor.runtimeValues["B"] = RuntimeValue::FromInt(7); }, "out_ADD_2", "8.000000"},
        {"an erased result", [](Graph& g) { g.executor.runtimeValues.erase("out_ADD_2"); }, "out_ADD_2",
         "2.000000"},
        {"a rename",
         [](Graph& g) {
             g.executor.GetNodeById(2)->name = "sum";
             // The name is assigned directly on the node, so the edit is announced by hand; the
             // result key must then follow the new name.
             NoteGraphEdit();
         },
         "result_sum", "2.000000"},
        {"a node added behind",
         [](Graph& g) {
             // The new node takes node 2's result on A and its own 1 on B, so it gives 2 + 1 = 3,
             // and "output_var" makes that result readable under the plain key "last".
             const std::int32_t next = AddCall(g, 2, 2);
             g.executor.GetNodeById(next)->set_property("output_var", "last");
         },
         "last", "3.000000"},
    };
    for (const auto& c : cases) {
        Graph g;
        g.executor.CreateEntryNode(ImVec2());
        AddCall(g, 1);
        // This run is what leaves something to reuse; without it the change would be part of the
        // first compilation and the row would test nothing.
        g.Run(1);
        c.change(g);
        g.Run(1);
        EXPECT_EQ(g.Value(c.key), c.result) << c.what;
    }
}

TEST(GraphExecution, LongExecChainsRunAndBehaviorCyclesAreCut) {
    Graph chain;  // expression nodes, which no compiled call serves
    chain.Add(1, Entry, "start");
    for (std::int32_t id = 2; id <= 2501; ++id) {
        // The temporary string lives until the whole Add call has ended, and by then the node's
        // property map has its own copy of the text.
        chain.Add(id, Behavior, "step",
                  {{"kind", "execution"}, {"output_expr_last", "x"}, {"value", std::to_string(id).c_str()}}, {"x"});
        chain.Link(id - 1, id == 2 ? "exec" : "then0", id);
    }
    EXPECT_EQ(chain.Run(1).err, "");
    // All 2,500 nodes write the same key, so the final text names the last node that ran. It stays
    // "2501" without decimals because the pin declares no type.
    EXPECT_EQ(chain.Value("last"), "2501");

    Graph cycle;
    cycle.Add(1, Entry, "start");
    cycle.Add(2, Behavior, "ping", {{"kind", "execution"}});
    cycle.Add(3, Behavior, "pong", {{"kind", "execution"}});
    cycle.Link(1, "exec", 2);
    cycle.Link(2, "then0", 3);
    // The visited set does not stop Behavior nodes, so ping and pong go round until a node passes
    // the limit of 10000. Node 2 runs first in each round, so it is the one the message names.
    cycle.Link(3, "then0", 2);
    const Output o = cycle.Run(1);
    EXPECT_EQ(o.err, "[ExecuteNode] Run stopped at an error: node 2 ran more than 10000 times in one run\n");
    EXPECT_EQ(cycle.Run(1).err, o.err);  // the bound is per run, not used up
}

}  // namespace
