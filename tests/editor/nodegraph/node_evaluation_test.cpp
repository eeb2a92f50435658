// Input-pin evaluation: pin texts by type, data links, runtime values, constants,
// variant pins, vector sources and the visited set.
#include "orvEditor/node_evaluation.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <tuple>

#include "orvEditor/value_conversions.h"

namespace {

// These tests check how a node's input pins get their values. Graph builds a small executor from
// numbered nodes, and each test adds links, node properties and entries in runtimeValues before
// reading pins. Pin evaluates one pin with a visited set of its own, while Inputs evaluates a
// whole node and shares the caller's set, so the test can fill it beforehand or inspect it
// afterwards. Results are compared as "Type:text" strings made by Text, so an expectation fixes
// both the variant's type and its printed value.
std::string Text(const VariantValue& v) {
    return std::string(VariantTypeName(v)) + ":" + VariantToText(v);
}

// Keeps a pin without a value, "nothing", apart from a pin holding empty text, which prints as
// "String:".
std::string Text(const std::optional<VariantValue>& v) {
    return v ? Text(*v) : "nothing";
}

// A graph of numbered nodes with pins, built in a line per node.
struct Graph {
    NodeGraphExecutor executor;

    // The node's name is "n" plus its id, so node 1 is "n1". Runtime keys such as "result_n1" in
    // the tests depend on that form.
    Node& Add(std::int32_t id, NodeType type, std::initializer_list<const char*> inputs,
              std::initializer_list<std::pair<const char*, const char*>> properties = {}) {
        Node node;
        node.id = id;
        node.name = "n" + std::to_string(id);
        node.type = type;
        for (const char* pin : inputs) node.inputs.push_back(NodePort{pin, 0, {}, {}, {}, 0});
        for (const auto& [key, value] : properties) node.set_property(key, value);
        return executor.AddNode(node);
    }

    // Starts with an empty visited set on every call, so one read cannot affect the next. The id
    // must already be in the graph, because the looked-up pointer is dereferenced unchecked.
    std::optional<VariantValue> Pin(std::int32_t id, const char* pin) {
        VisitedSet visited;
        return EvaluateInputPin({executor, *executor.GetNodeById(id)}, pin, visited);
    }

    // Passes the executor's own runtimeValues, so entries a test writes there are what the
    // evaluation sees. As in Pin, the id must exist.
    VariantMap Inputs(std::int32_t id, VisitedSet& visited) {
        return EvaluateNodeInputs({executor, *executor.GetNodeById(id)}, visited, executor.runtimeValues);
    }
};

// Ids inside a reserved range are bits, the rest go to the table; both count alike,
// before and after a set's bits were handed on to the next set.
TEST(NodeEvaluation, VisitedSetHoldsIdsInAndOutsideItsReservedRange) {
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // Eleven inserts of eight distinct ids: the last three repeat earlier ones. With the range 10
    // to 200, the ids 9, 201, -5 and both limits fall outside it and 10, 11 and 200 inside.
    const std::int32_t ids[] = {10, 200, 11, 9, 201, -5, kMin, kMax, 10, 200, kMin};
    for (int round = 0; round < 2; ++round) {  // the second set takes the first one's bits
        // The same range is reserved with a count equal to its full width (200 - 10 + 1 = 191) and
        // with a count of 1, and then the whole int range with a count of 8. The set must answer
        // alike for all three.
        for (const auto& [first, last, count] :
             {std::tuple{10, 200, 191}, std::tuple{10, 200, 1}, std::tuple{kMin, kMax, 8}}) {
            VisitedSet visited;
            visited.ReserveIds(first, last, static_cast<std::size_t>(count));
            std::size_t added = 0;
            for (std::int32_t id : ids) {
                // Must be read before the insert, since afterwards count is 1 for new and repeated
                // ids alike.
                const bool fresh = visited.count(id) == 0;
                EXPECT_EQ(visited.insert(id).second, fresh) << id;
                added += fresh;
                EXPECT_EQ(visited.count(id), 1u) << id;
            }
            // Bits left over from an earlier set would make count return 1 before the insert.
            // fresh would then be false for a new id and this total would fall below 8.
            EXPECT_EQ(added, 8u);
            EXPECT_EQ(visited.size(), 8u);
            EXPECT_EQ(visited.count(12), 0u);
            EXPECT_EQ(visited.count(199), 0u);
        }
    }
}

// A number that cannot be read comes back as the text "invalid" instead of an exception, so
// callers have to look at the variant's type to notice a failure.
TEST(NodeEvaluation, ParsePinValueNeverThrows) {
    // Empty text gives zero or false for the number and bool types but stays text for vec3.
    // Numbers are read from the front of the text, so " 12abc" gives 12, and int drops the
    // fraction of "2.75". Type names are case-sensitive: "Int" is not "int", so "5" stays text.
    // For bool, "1" is true but "True" is not.
    const struct {
        const char* text;
        const char* type;
        const char* expected;
    } cases[] = {
        {"", "int", "Number:0.000000"},        {"", "number", "Number:0.000000"},
        {"", "bool", "Boolean:false"},         {"", "vec3", "String:"},
        {" 12abc", "int", "Number:12.000000"}, {"2.75", "int", "Number:2.000000"},
        {"1.5x", "float", "Number:1.500000"},  {"abc", "float", "String:invalid"},
        {"1e60", "number", "String:invalid"},  {"99999999999", "int", "String:invalid"},
        {"1", "bool", "Boolean:true"},         {"True", "bool", "Boolean:false"},
        {"xyz", "char", "String:x"},           {"txt", "String", "String:txt"},
        {"1,2,3", "vec3", "String:1,2,3"},     {"5", "Int", "String:5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(ParsePinValue(c.text, c.type)), c.expected) << c.text << " " << c.type;
}

TEST(NodeEvaluation, RuntimeValueTextByCode) {
    EXPECT_EQ(RuntimeValueToText(RuntimeValue::FromBool(true)), "true");
    EXPECT_EQ(RuntimeValueToText(RuntimeValue::FromInt(-3)), "-3");
    EXPECT_EQ(RuntimeValueToText(RuntimeValue::FromFloat(2.75f)), "2.750000");
    EXPECT_EQ(RuntimeValueToText(RuntimeValue::FromVec3({1.5f, 2, 0})), "1.5,2,0");
    // A default-constructed value gives empty text here, although the same value read through a
    // link shows up as "<undefined>" in the next test.
    EXPECT_EQ(RuntimeValueToText(RuntimeValue{}), "");
}

// Each pin of node 2 has a different source: a has a link, b a runtime value under the pin's own
// name, c a constant property named by input_prop_c, d an input_prop_ that names a missing
// property, and e no properties at all.
TEST(NodeEvaluation, AnInputTakesLinkThenRuntimeValueThenConstant) {
    Graph g;
    g.Add(1, Behavior, {}, {{"output_type_out", "float"}});
    g.Add(2, Behavior, {"a", "b", "c", "d", "e"},
          {{"input_type_a", "int"},
           {"input_type_b", "float"},
           {"input_prop_c", "c_const"},
           {"c_const", "4"},
           {"input_type_c", "int"},
           {"input_prop_d", "missing"}});
    g.executor.CreateLink(1, "out", 2, "a");
    // The link leaves pin "out", yet the value is found under "result_" plus the source node's
    // name.
    g.executor.runtimeValues["result_n1"] = RuntimeValue::FromFloat(2.75f);
    g.executor.runtimeValues["b"] = RuntimeValue::FromString("abc");
    EXPECT_EQ(Text(g.Pin(2, "a")), "Number:2.000000");  // the link's fixed-6 text read by stoi
    EXPECT_EQ(Text(g.Pin(2, "b")), "String:invalid");
    // input_prop_c gives "c_const", that property gives "4", and input_type_c turns it into a
    // number.
    EXPECT_EQ(Text(g.Pin(2, "c")), "Number:4.000000");
    EXPECT_EQ(Text(g.Pin(2, "d")), "nothing");  // input_prop_ names no property, no "value"
    g.executor.GetNodeById(2)->set_property("value", "7");
    EXPECT_EQ(Text(g.Pin(2, "d")), "String:7");  // "auto" reads as text
    EXPECT_EQ(Text(g.Pin(2, "e")), "String:7");

    // A code outside 1 to 6 reads as "<undefined>".
    g.executor.runtimeValues["result_n1"] = RuntimeValue{};
    EXPECT_EQ(Text(g.Pin(2, "a")), "String:invalid");
    g.executor.GetNodeById(2)->set_property("input_type_a", "string");
    EXPECT_EQ(Text(g.Pin(2, "a")), "String:<undefined>");
}

// A linked value reaches a number pin as its text would read, whole numbers included
// (which skip the printing): the sign of zero, rounding at six decimals, int range.
TEST(NodeEvaluation, LinkedNumbersReadAsTheirTextUnderNumberPins) {
    // -0.0f prints as "-0.000000": stoi makes that a plain 0, while a float pin keeps the sign.
    // 2147483648 is one past the largest int and is invalid, but its negative is the smallest int
    // and fits. 16777217 is 2^24 + 1, which a float cannot hold, so a float pin gets 16777216. A
    // bool prints as "true", which is no number, so an int pin gets "invalid".
    const struct {
        RuntimeValue value;
        const char* type;
        const char* expected;
    } cases[] = {
        {RuntimeValue::FromFloat(7.0f), "int", "Number:7.000000"},
        {RuntimeValue::FromFloat(-0.0f), "int", "Number:0.000000"},
        {RuntimeValue::FromFloat(-0.0f), "float", "Number:-0.000000"},
        {RuntimeValue::FromFloat(2.9999999f), "int", "Number:3.000000"},
        {RuntimeValue::FromFloat(-2.5f), "int", "Number:-2.000000"},
        {RuntimeValue::FromFloat(2147483648.0f), "int", "String:invalid"},
        {RuntimeValue::FromFloat(-2147483648.0f), "int", "Number:-2147483648.000000"},
        {RuntimeValue::FromFloat(1e10f), "number", "Number:10000000000.000000"},
        {RuntimeValue::FromFloat(std::numeric_limits<float>::infinity()), "int", "String:invalid"},
        {RuntimeValue::FromInt(16777217), "float", "Number:16777216.000000"},
        {RuntimeValue::FromInt(-3), "int", "Number:-3.000000"},
        {RuntimeValue::FromInt(5), "string", "String:5"},
        {RuntimeValue::FromBool(true), "int", "String:invalid"},
        {RuntimeValue::FromString("12abc"), "int", "Number:12.000000"},
    };
    for (const auto& c : cases) {
        // A new graph for each case keeps runtime values and pin types from carrying over to the
        // next.
        Graph g;
        g.Add(1, Behavior, {});
        g.Add(2, Behavior, {"a"}, {{"input_type_a", c.type}});
        g.executor.CreateLink(1, "out", 2, "a");
        g.executor.runtimeValues["result_n1"] = c.value;
        EXPECT_EQ(Text(g.Pin(2, "a")), c.expected) << RuntimeValueToText(c.value) << " " << c.type;
    }
}

TEST(NodeEvaluation, VariableSourcesAndEventFlagsReachThroughLinks) {
    Graph g;
    g.Add(1, Variable, {}, {{"kind", "variable"}, {"type", "int"}, {"value", "7.9"}});
    g.Add(2, Variable, {}, {{"kind", "variable"}, {"type", "bool"}, {"value", "1"}});
    g.Add(3, KeyPress, {});
    g.Add(4, Behavior, {"i", "b", "t"},
          {{"input_type_i", "float"}, {"input_type_b", "bool"}, {"input_type_t", "bool"}});
    g.executor.CreateLink(1, "value", 4, "i");
    g.executor.CreateLink(2, "value", 4, "b");
    g.executor.CreateLink(3, "triggered", 4, "t");
    EXPECT_EQ(Text(g.Pin(4, "i")), "Number:7.000000");  // an int variable truncates
    EXPECT_EQ(Text(g.Pin(4, "b")), "Boolean:true");
    // An event flag that has not been set yet reads as no value, not as false. The flag's key is
    // the output pin's name plus the node id, "triggered_3".
    EXPECT_EQ(Text(g.Pin(4, "t")), "nothing");
    g.executor.runtimeValues["triggered_3"] = RuntimeValue::FromBool(true);
    EXPECT_EQ(Text(g.Pin(4, "t")), "Boolean:true");
}

TEST(NodeEvaluation, TimedOutputsAreReadableThroughDataLinks) {
    Graph g;
    g.Add(5, MoveTo, {});
    g.Add(6, DelayInterp, {});
    g.Add(7, Behavior, {"r", "p"}, {{"input_type_r", "float"}, {"input_type_p", "float"}});
    g.executor.CreateLink(5, "result", 7, "r");
    g.executor.CreateLink(6, "progress", 7, "p");
    // The keys of these nodes end in the node id, unlike the "result_n1" form used for Behavior
    // nodes above, which carries the name.
    g.executor.runtimeValues["result_5"] = RuntimeValue::FromFloat(2.5f);
    g.executor.runtimeValues["progress_6"] = RuntimeValue::FromFloat(0.25f);
    EXPECT_EQ(Text(g.Pin(7, "r")), "Number:2.500000");
    EXPECT_EQ(Text(g.Pin(7, "p")), "Number:0.250000");
}

TEST(NodeEvaluation, AVariantPinTakesItsSourcesTypeForGood) {
    Graph g;
    g.Add(1, Behavior, {}, {{"output_type_pos", "vec3"}});
    g.Add(2, Behavior, {"v"}, {{"input_type_v", "variant"}});
    g.executor.CreateLink(1, "pos", 2, "v");
    g.executor.runtimeValues["pos"] = RuntimeValue::FromVec3({1, 2, 3});
    EXPECT_EQ(Text(g.Pin(2, "v")), "String:1,2,3");
    // Reading the pin changed the graph: "variant" was overwritten with the source's output type.
    // Evaluating a pin is therefore not free of side effects on the node's properties.
    EXPECT_EQ(g.executor.GetNodeById(2)->get_property("input_type_v"), "vec3");
}

TEST(NodeEvaluation, OutputExpressionsEvaluateOverTheSourcesInputs) {
    Graph g;
    g.Add(1, Behavior, {"x", "y"},
          {{"input_type_x", "float"},
           {"input_type_y", "float"},
           {"output_expr_sum", "x + y"},
           {"output_expr_same", "x"},
           {"value", "2"}});
    g.Add(2, Behavior, {"s", "t"}, {{"input_type_s", "float"}, {"input_type_t", "float"}});
    g.executor.CreateLink(1, "sum", 2, "s");
    g.executor.CreateLink(1, "same", 2, "t");
    // One set serves both pins of node 2, so the order in which the pins are evaluated decides
    // which one finds node 1 unvisited.
    VisitedSet visited;
    const VariantMap inputs = g.Inputs(2, visited);
    // x and y have no link, so each falls back to node 1's "value" of 2, and the expression gives
    // 2 + 2 = 4.
    EXPECT_EQ(Text(inputs.at("s")), "Number:4.000000");
    // The source entered the visited set with the first link, so its expression finds
    // no inputs the second time and the pin falls back to the source's "value" text.
    EXPECT_EQ(Text(inputs.at("t")), "String:2");
    EXPECT_TRUE(visited.count(1) && visited.count(2));
}

TEST(NodeEvaluation, NodeInputsStopAtVisitedNodesAndCutDataCycles) {
    Graph g;
    g.Add(1, Behavior, {"a"}, {{"output_expr_out", "a"}});
    g.Add(2, Behavior, {"a"}, {{"output_expr_out", "a"}});
    g.executor.CreateLink(1, "out", 2, "a");
    g.executor.CreateLink(2, "out", 1, "a");
    // A node already in the set yields an empty map instead of an error.
    VisitedSet visited{2};
    EXPECT_TRUE(g.Inputs(2, visited).empty());
    // Node 1 is marked and asks node 2, which asks node 1 again and gets an empty map. Neither
    // expression then has an input, and with no "value" property to fall back on the pin is left
    // out of the result.
    VisitedSet fresh;
    EXPECT_TRUE(g.Inputs(1, fresh).empty());  // the cycle ends with nothing to read
    EXPECT_EQ(fresh.size(), 2u);
}

// The type declared on the source's output decides how its "value" text is read, and here the case
// of the type name does not matter. Unlike a vec3 input type, which leaves text, this gives a real
// vector. A vec2 takes the first two of the three parts, and an int reads "1.5,2,3" up to the
// point, giving 1.
TEST(NodeEvaluation, SourceValuesReadByTheSourcePinsType) {
    Graph g;
    g.Add(1, MoveTo, {},
          {{"value", "1.5,2,3"},
           {"output_type_pos", "VEC3"},
           {"output_type_half", "vec2"},
           {"output_type_n", "int"},
           {"output_type_bad", "vec3"}});
    g.Add(2, Behavior, {"p", "h", "n"});
    g.executor.CreateLink(1, "pos", 2, "p");
    g.executor.CreateLink(1, "half", 2, "h");
    g.executor.CreateLink(1, "n", 2, "n");
    VisitedSet visited;
    const VariantMap inputs = g.Inputs(2, visited);
    EXPECT_EQ(Text(inputs.at("p")), "Vec3:1.5,2,3");
    // A vector input also adds an entry per component, named by the pin, a dot and the axis, so
    // "p.y" is the 2 of "1.5,2,3".
    EXPECT_EQ(Text(inputs.at("p.y")), "Number:2.000000");
    EXPECT_EQ(Text(inputs.at("h")), "Vec2:1.5,2");
    EXPECT_EQ(Text(inputs.at("n")), "Number:1.000000");

    // Unlike ParsePinValue, this path throws on text it cannot read. A vec2 that is too short
    // reports the vec3 message as well.
    const struct {
        const char* type;
        const char* value;
        const char* message;
    } failures[] = {
        {"vec3", "1,2", "Invalid vec3 format"},
        {"vec2", "1", "Invalid vec3 format"},
        {"int", "x", "invalid stoi argument"},
        {"float", "1e60", "stof argument out of range"},
    };
    for (const auto& f : failures) {
        Graph bad;
        bad.Add(1, MoveTo, {}, {{"value", f.value}, {"output_type_o", f.type}});
        bad.Add(2, Behavior, {"in"});
        bad.executor.CreateLink(1, "o", 2, "in");
        VisitedSet v;
        // Caught by hand because the message is compared too. ADD_FAILURE records a missing
        // exception and lets the remaining cases run.
        try {
            bad.Inputs(2, v);
            ADD_FAILURE() << f.type << " " << f.value << " did not throw";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), f.message);
        }
    }
}

}  // namespace

namespace {

// Each node's expression needs that node's own inputs, so evaluation goes one level deeper per
// link. A chain of 1500 nodes must still give its value, while one of 2500 must end in a
// runtime_error, not in a partial result.
TEST(NodeEvaluation, LongDataChainsEvaluateAndTooLongOnesAreCut) {
    for (const std::int32_t length : {1500, 2500}) {
        Graph g;
        g.Add(1, Behavior, {});
        g.executor.runtimeValues["out"] = RuntimeValue::FromFloat(1.0f);  // what node 1's pin holds
        for (std::int32_t id = 2; id <= length; ++id) {
            g.Add(id, Behavior, {"x"}, {{"output_expr_out", "x"}, {"input_type_x", "float"}});
            g.executor.CreateLink(id - 1, "out", id, "x");
        }
        VisitedSet visited;
        if (length == 1500) {
            EXPECT_EQ(Text(g.Inputs(length, visited).at("x")), "Number:1.000000");
        } else {
            EXPECT_THROW(g.Inputs(length, visited), std::runtime_error);
        }
    }
}

}  // namespace
