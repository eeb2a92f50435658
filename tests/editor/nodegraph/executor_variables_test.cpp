// SetVariable, SetVariableValue and GetVariable over an executor's runtime values.
#include <gtest/gtest.h>

#include <stdexcept>

#include "orvEditor/editor_globals.h"
#include "orvEditor/node_graph.h"

namespace {

// A Variable node of that name and type, as variable files create them.
Node& AddVariableNode(NodeGraphExecutor& executor, const std::string& name, const std::string& type) {
    // AddNode hands back a reference into the executor's own node list, and adding more nodes can
    // move that list, so a caller uses the reference before its next add or keeps the id instead.
    Node node;
    node.id = executor.NextNodeId();
    node.name = name;
    node.type = Variable;
    node.set_property("kind", "variable");
    node.set_property("type", type);
    return executor.AddNode(node);
}

// Two results are checked per row, because they differ. The runtime value is converted to the
// node's type, while the node's "value" keeps the text as given unless it is empty, when a numeric
// or vector type puts in its zero. So "2.5" as float reads back as "2.500000" but stays "2.5" on
// the node, and "yes" as bool is stored as false with "yes" kept.
TEST(ExecutorVariables, SetVariableTypesTextByTheVariableNode) {
    const struct {
        const char* type;
        const char* text;
        const char* stored;  // GetVariable afterwards
        const char* value;   // the node's "value"
    } cases[] = {
        {"float", "", "0.000000", "0.0"},    {"float", "2.5", "2.500000", "2.5"},
        {"int", "7", "7.000000", "7"},       {"int", "", "0.000000", "0"},
        {"bool", "1", "true", "1"},          {"bool", "yes", "false", "yes"},
        {"vec3", "", "0,0,0", "0,0,0"},      {"vec3", "1,2", "0,0,0", "1,2"},
        {"vec2", "4, 5", "4,5", "4, 5"},     {"string", "", "", ""},
        {"char", "hello", "hello", "hello"},
    };
    for (const auto& c : cases) {
        NodeGraphExecutor executor;
        Node& node = AddVariableNode(executor, "v", c.type);
        executor.SetVariable("v", c.text);
        EXPECT_EQ(executor.GetVariable("v"), c.stored) << c.type << " " << c.text;
        EXPECT_EQ(node.get_property("value"), c.value) << c.type << " " << c.text;
    }
}

// Both nodes are called "n", and the int one was added last, so "3.9" goes through stoi and is
// stored as 3. The text itself is not cut: the string node and the int node both show "3.9".
TEST(ExecutorVariables, TheLastNodeOfANameDecidesTheTypeAndAllAreWritten) {
    NodeGraphExecutor executor;
    AddVariableNode(executor, "n", "string");
    AddVariableNode(executor, "n", "int");
    executor.SetVariable("n", "3.9");
    EXPECT_EQ(executor.runtimeValues.at("n").code, RuntimeValue::Int);
    EXPECT_EQ(executor.runtimeValues.at("n").scalar.i, 3);
    for (const Node& node : executor.Nodes()) EXPECT_EQ(node.get_property("value"), "3.9");

    executor.SetVariable("nobody", "text");  // no node: kept as a string
    EXPECT_EQ(executor.runtimeValues.at("nobody").code, RuntimeValue::String);
    EXPECT_EQ(executor.GetVariable("never"), "");
}

TEST(ExecutorVariables, AFailedConversionChangesNothing) {
    const struct {
        const char* type;
        const char* text;
        const char* message;
        bool outOfRange;
    } cases[] = {
        {"float", "abc", "invalid stof argument", false},
        {"float", "1e60", "stof argument out of range", true},
        {"int", "x1", "invalid stoi argument", false},
        {"int", "99999999999", "stoi argument out of range", true},
    };
    for (const auto& c : cases) {
        // Both setters have to convert before they write anything, so each bad text goes through
        // the two of them in turn.
        for (bool valueForm : {false, true}) {
            NodeGraphExecutor executor;
            Node& node = AddVariableNode(executor, "v", c.type);
            // A good value goes in first; if a failing call wrote before it threw, the checks
            // after the catch blocks would find something other than this 1.
            executor.SetVariable("v", "1");
            try {
                valueForm ? executor.SetVariableValue("v", c.text) : executor.SetVariable("v", c.text);
                ADD_FAILURE() << c.text << " did not throw";
            } catch (const std::out_of_range& e) {
                // out_of_range and invalid_argument are siblings under logic_error, so neither
                // handler can take the other's exception, and the flag proves which one arrived.
                EXPECT_TRUE(c.outOfRange);
                EXPECT_STREQ(e.what(), c.message);
            } catch (const std::invalid_argument& e) {
                EXPECT_FALSE(c.outOfRange);
                EXPECT_STREQ(e.what(), c.message);
            }
            EXPECT_EQ(node.get_property("value"), "1") << c.text;
            EXPECT_EQ(executor.GetVariable("v"), "1.000000") << c.text;
        }
    }
}

TEST(ExecutorVariables, SetVariableValueMatchesVariableNodesByNameOrVarName) {
    NodeGraphExecutor executor;
    // The id is kept rather than the reference, since the next AddVariableNode may move this node.
    const std::int32_t byName = AddVariableNode(executor, "speed", "float").id;
    Node& getter = AddVariableNode(executor, "unused", "float");
    // As a Behavior node named "unused", it can match "speed" through its "varName" alone.
    getter.type = Behavior;
    getter.set_property("varName", "speed");
    executor.SetVariableValue("speed", "1.5");
    EXPECT_EQ(executor.GetVariable("speed"), "1.500000");
    for (const Node& node : executor.Nodes()) EXPECT_EQ(node.get_property("value"), "1.5") << node.id;
    EXPECT_EQ(executor.GetNodeById(byName)->name, "speed");

    AddVariableNode(executor, "on", "boolean");
    executor.SetVariableValue("on", "1");
    EXPECT_EQ(executor.GetVariable("on"), "true");
    // SetVariable turns the same text into 0,0,0 for a vec3; this form keeps the two components it
    // could read.
    AddVariableNode(executor, "p", "vec3");
    executor.SetVariableValue("p", "1,2");  // components the scan misses stay 0
    EXPECT_EQ(executor.GetVariable("p"), "1,2,0");
}

TEST(ExecutorVariables, OnlyAVectorLocalOfTheSameKindReceivesTheVector) {
    // The nines mark storage that must stay untouched, as no component of the vectors written
    // below is 9.
    float position[3] = {9, 9, 9};
    float speed = 9;
    float size[2] = {9, 9};
    // The registry writes through these addresses, which belong to this test's stack frame, so the
    // names have to be unregistered before the test returns.
    g_GraphVariables.RegisterVariable("vars_position", position, VarType::Vec3);
    g_GraphVariables.RegisterVariable("vars_speed", &speed, VarType::Float);
    g_GraphVariables.RegisterVariable("vars_size", size, VarType::Vec2);
    NodeGraphExecutor executor;
    AddVariableNode(executor, "vars_position", "vec3");
    AddVariableNode(executor, "vars_speed", "vec3");  // node and registry disagree
    AddVariableNode(executor, "vars_size", "vec3");
    executor.SetVariableValue("vars_position", "1,2,3");
    executor.SetVariableValue("vars_speed", "4,5,6");
    executor.SetVariableValue("vars_size", "4,5,6");
    EXPECT_EQ(position[0], 1);
    EXPECT_EQ(position[2], 3);
    EXPECT_EQ(speed, 9);  // a float's storage would be overrun by three floats
    EXPECT_EQ(size[0], 9);
    EXPECT_EQ(size[1], 9);
    // A registry mismatch holds back the write to the local, not the runtime value, which still
    // takes all three components.
    EXPECT_EQ(executor.GetVariable("vars_speed"), "4,5,6");
    for (const char* name : {"vars_position", "vars_speed", "vars_size"})
        g_GraphVariables.UnregisterVariable(name);
}

}  // namespace
