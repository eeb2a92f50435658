// Node creation: ids, default pins and properties of every kind, function, setter and
// variable-get nodes.
#include "orvEditor/node_factory.h"

#include <gtest/gtest.h>

#include <regex>

#include "orvCore/variable_registry.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/function_registry.h"
#include "orvEditor/internal_id.h"
#include "orvEditor/node_graph.h"

namespace {

// "name(x,y)" per pin, in order.
std::string Pins(const std::vector<NodePort>& ports) {
    // Offsets are cut to whole numbers. A label appears in quotes and a description in brackets
    // only when not empty, and a space follows every pin, which is why the expected strings end in
    // one.
    std::string text;
    for (const NodePort& p : ports) {
        text += p.name + "(" + std::to_string(int(p.offset.x)) + "," + std::to_string(int(p.offset.y)) + ")";
        if (!p.label.empty()) text += "'" + p.label + "'";
        if (!p.description.empty()) text += "[" + p.description + "]";
        text += " ";
    }
    return text;
}

// Follows the iteration order of node.properties, so expected strings must list their keys in
// ascending order with capitals first, as in "input_type_A" before "input_type_duration". A
// property with empty text shows as "value= ".
std::string Properties(const Node& node) {
    std::string text;
    for (const auto& [key, value] : node.properties) text += key + "=" + value + " ";
    return text;
}

// Pins are compared in list order together with their offsets, so moving or reordering a default
// pin fails here. A kind that is not recognised still gives a node, named "Unknown", with no pins
// or properties.
TEST(NodeFactory, BuiltInKindsGetTheirPinsAndProperties) {
    const struct {
        std::int32_t kind;
        const char* name;
        const char* inputs;
        const char* outputs;
        const char* properties;
    } cases[] = {
        {0, "KeyPress", "", "exec(250,10) triggered(250,40) ",
         "event=key_down key=A kind=execution output_type_exec=exec output_type_triggered=bool "},
        {1, "MouseClick", "", "exec(250,10) triggered(250,40) ",
         "button=Left event=mouse_down kind=execution output_type_exec=exec output_type_triggered=bool "},
        {2, "Tick", "", "exec(250,10) ", "kind=execution output_type_exec=exec "},
        {3, "Entry", "", "exec(250,10) ", "kind=execution output_type_exec=exec "},
        {4, "DelayInterp", "exec(-80,10) duration(-80,40) ", "then(250,10) progress(250,40) ",
         "active=false elapsed=0.0 input_type_duration=float kind=execution output_type_progress=float "
         "output_type_then=exec "},
        {17, "Timer", "exec(-80,10) duration(-80,40) ", "then(250,10) ",
         "active=false input_type_duration=float kind=execution output_type_then=exec remaining_time=0.0 "},
        {18, "Condition", "exec(-80,10) condition(-80,40) ", "then0(250,10) ",
         "input_type_condition=bool kind=execution "},
        {21, "MoveTo", "exec(-80,0) A(-80,30) B(-80,60) duration(-80,90) ",
         "then(250,0) done(250,30) result(250,60) ",
         "active=false input_type_A=float input_type_B=float input_type_duration=float output_type_done=exec "
         "output_type_result=float output_type_then=exec value=0.0 "},
        {9, "Unknown", "", "", ""},
    };
    // All cases share one executor, so the ids run on from 1 to 9 and show that each creation
    // takes exactly one.
    NodeGraphExecutor executor;
    std::int32_t expectedId = 1;
    for (const auto& c : cases) {
        const Node& node = executor.CreateNodeOfKind(c.kind, ImVec2(5, 6));
        EXPECT_EQ(node.id, expectedId++) << c.name;  // unknown kinds still take an id
        EXPECT_EQ(node.name, c.name);
        EXPECT_EQ(node.type, c.kind);
        EXPECT_EQ(node.position.x, 5);
        EXPECT_EQ(Pins(node.inputs), c.inputs) << c.name;
        EXPECT_EQ(Pins(node.outputs), c.outputs) << c.name;
        EXPECT_EQ(Properties(node), c.properties) << c.name;
        for (const NodePort& p : node.outputs) EXPECT_EQ(p.direction, 1);
    }
}

TEST(NodeFactory, IdsSkipTakenOnesAndFollowTheHighestAfterLoading) {
    NodeGraphExecutor executor;
    for (std::int32_t id : {3, 7, 1}) {
        Node node;
        node.id = id;
        executor.AddNode(node);
    }
    // AddNode does not move the counter, so it still starts at 1. That id is taken, which gives 2
    // first; then 3 is taken, which gives 4 and leaves the counter at 5.
    EXPECT_EQ(executor.NextNodeId(), 2);
    EXPECT_EQ(executor.NextNodeId(), 4);  // 3 is taken
    EXPECT_EQ(executor.nextId, 5);
    // Recomputes the counter from the nodes present: the highest id is 7, so the next is 8.
    executor.UpdateNextIdFromNodes();
    EXPECT_EQ(executor.nextId, 8);

    NodeGraphExecutor negative;
    Node node;
    node.id = -4;
    negative.AddNode(node);
    // The counter is set anew, not just raised: it drops from 40. With -4 as the highest id the
    // result is 1, not -3.
    negative.nextId = 40;
    negative.UpdateNextIdFromNodes();
    EXPECT_EQ(negative.nextId, 1);
}

TEST(NodeFactory, FunctionNodesDescribeTheirParametersAndResult) {
    FunctionDescriptor function;
    function.name = "CLAMP_IT";
    function.paramNames = {"val", "min_value", "max_value"};
    // float and int carry over as pin types, while the plain "double" ends up as a variant pin.
    function.paramTypes = {TypeNameText<float>(), TypeNameText<int>(), "double"};
    // Shorter than the parameter list on purpose of the case: the first entry becomes the
    // description of the first pin, and parameters without an entry get none.
    function.paramDefaults = {"the value"};
    function.returnType = TypeNameText<float>();
    function.invoker = [](const std::vector<std::string>&) { return VariantValue{}; };

    NodeGraphExecutor executor;
    executor.nextId = 5;
    ASSERT_EQ(executor.CreateNodeFromAutoFunction(function, ImVec2(1, 2)), 5);
    const Node& node = *executor.GetNodeById(5);
    EXPECT_EQ(node.type, Behavior);
    EXPECT_EQ(node.name, "CLAMP_IT");
    // Parameter pins start at y = 40 and go down in steps of 25, giving 40, 65 and 90. Their
    // labels are the readable form of the parameter names.
    EXPECT_EQ(
        Pins(node.inputs),
        "exec(0,10)'Exec' val(0,40)'Val'[the value] min_value(0,65)'Min Value' max_value(0,90)'Max Value' ");
    // The result pin is "out_" plus the function's name. It comes before then0 in the list
    // although it sits lower on the node.
    EXPECT_EQ(Pins(node.outputs), "out_CLAMP_IT(250,40)'float'[Function result] then0(250,10)'Then' ");
    EXPECT_EQ(Properties(node),
              "behavior=call_func func=CLAMP_IT input_type_exec=exec input_type_max_value=variant "
              "input_type_min_value=int input_type_val=float kind=execution output_type_out_CLAMP_IT=float "
              "output_type_then0=exec output_var=out_CLAMP_IT ");

    // A void function gets neither a result pin nor the output_var property that names it.
    function.returnType = "void";
    const Node& plain = *executor.GetNodeById(executor.CreateNodeFromAutoFunction(function, ImVec2()));
    EXPECT_EQ(Pins(plain.outputs), "then0(250,10)'Then' ");
    EXPECT_FALSE(plain.has_property("output_var"));

    // The overload taking a name returns -1 when no such function is registered. "ADD" must
    // therefore be in the registry, and the ASSERT below stops the test before a failed id is
    // looked up.
    EXPECT_EQ(executor.CreateNodeFromAutoFunction("NO_SUCH_FUNCTION_ANYWHERE", ImVec2()), -1);
    const std::int32_t add = executor.CreateNodeFromAutoFunction("ADD", ImVec2());
    ASSERT_NE(add, -1);
    EXPECT_EQ(executor.GetNodeById(add)->get_property("output_type_out_ADD"), "int");
}

TEST(NodeFactory, SetterNodesTypeThemselvesFromTheVariable) {
    // Static, because the registries are handed these addresses and factory_position is still
    // registered when the test ends.
    static float speed = 0;
    static float position[3];
    g_GraphVariables.RegisterVariable("factory_speed", &speed, VarType::Float);
    RegisterVariable("factory_position", position, VarType::Vec3);

    NodeGraphExecutor executor;
    testing::internal::CaptureStderr();
    EXPECT_EQ(executor.CreateVariableSetNode("factory_nothing", ImVec2()), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error: Variable not found in local or global registry: factory_nothing\n");
    // A refused variable leaves no node behind and uses up no id, so the first setter below still
    // gets id 1.
    EXPECT_TRUE(executor.Nodes().empty());
    EXPECT_EQ(executor.nextId, 1);

    // factory_speed is known only to g_GraphVariables and factory_position only to the global
    // registry, so the two setters show that both are searched.
    const Node& local = *executor.GetNodeById(executor.CreateVariableSetNode("factory_speed", ImVec2(3, 4)));
    EXPECT_EQ(local.id, 1);
    EXPECT_EQ(Pins(local.inputs), "exec(0,10) value(0,40) ");
    EXPECT_EQ(Pins(local.outputs), "then0(250,10) result(250,40) ");
    // input_prop_value points the "value" pin at the node's own "value" property, which starts out
    // empty. The default text follows the type: "0" for a float, "0.0,0.0,0.0" for a vec3.
    EXPECT_EQ(Properties(local),
              "behavior=variable_set default_value=0 input_prop_value=value input_type_value=float "
              "output_type_result=float value= var=factory_speed ");
    const Node& global = *executor.GetNodeById(executor.CreateVariableSetNode("factory_position", ImVec2()));
    EXPECT_EQ(global.get_property("default_value"), "0.0,0.0,0.0");
    EXPECT_EQ(global.get_property("input_type_value"), "vec3");
    // g_GraphVariables is shared, so the name would otherwise be visible to later tests.
    g_GraphVariables.UnregisterVariable("factory_speed");
}

TEST(NodeFactory, VariableGetNodesGoToTheEditedGraphAtTheNewNodePosition) {
    static bool flag = false;
    // The function takes no position and reads it from this shared editor state, so it must be set
    // before the call.
    g_NodeEditorState.newNodePosition = ImVec2(30, 40);
    // Other tests may have used the shared graph already, so the id is compared with the counter
    // instead of a fixed number.
    const std::int32_t before = g_GraphExecutor.nextId;
    const std::int32_t id = AddVariableGetNode("factory_flag", RegisteredVar{&flag, VarType::Bool}, false);
    EXPECT_EQ(id, before);
    const Node& node = *g_GraphExecutor.GetNodeById(id);
    EXPECT_EQ(node.position.x, 30);
    EXPECT_EQ(node.position.y, 40);
    EXPECT_EQ(Pins(node.outputs), "value(250,20) ");
    EXPECT_TRUE(std::regex_match(node.get_property("_internal_id"), std::regex("[0-9a-f]{1,16}")));
    // The internal id is generated, so only its form can be checked. It is removed from a copy,
    // which leaves the graph's node whole while the other properties are compared exactly.
    Node rest = node;
    rest.properties.erase("_internal_id");
    EXPECT_EQ(Properties(rest),
              "kind=variable node_class=custom_variable output_type_value=bool scope=global type=bool "
              "varName=factory_flag ");
    // Takes the node out of the shared graph again.
    g_GraphExecutor.RemoveNode(id);
}

TEST(NodeFactory, ScriptFactoriesSetWhatTheyAreGiven) {
    NodeGraphExecutor executor;
    const Node& key = *executor.GetNodeById(executor.CreateKeyPressNode("Space", "key_up", ImVec2()));
    EXPECT_EQ(key.get_property("key"), "Space");
    // The event name goes into "kind", where a node made by CreateNodeOfKind has "execution".
    EXPECT_EQ(key.get_property("kind"), "key_up");
    const Node& mouse = *executor.GetNodeById(executor.CreateMouseClickNode("Right", "mouse_held", ImVec2()));
    EXPECT_EQ(mouse.get_property("button"), "Right");
    EXPECT_EQ(mouse.get_property("kind"), "mouse_held");
    EXPECT_EQ(executor.GetNodeById(executor.CreateMoveToNode(ImVec2()))->type, MoveTo);
    // The three nodes above took ids 1 to 3 in order, so this links the key press to the MoveTo
    // node.
    executor.CreateLink(1, "exec", 3, "exec");
    EXPECT_EQ(executor.Links().back().reserved, -1.0f);
}

TEST(NodeFactory, ReadablePinNamesAndInternalIds) {
    // Underscores become spaces and the letter after each becomes a capital, while other letters
    // keep their case. A trailing underscore leaves a space at the end, and a name starting with
    // an underscore comes back unchanged.
    const std::pair<const char*, const char*> names[] = {
        {"", ""}, {"max_value", "Max Value"}, {"rgbA_x", "RgbA X"}, {"end_", "End "}, {"_a", "_a"}};
    for (const auto& [identifier, label] : names) EXPECT_EQ(PrettifyPinName(identifier), label) << identifier;
    const std::string a = MakeInternalId(), b = MakeInternalId();
    // Lowercase hex without leading zeros; a lone "0" is allowed.
    EXPECT_TRUE(std::regex_match(a, std::regex("[1-9a-f][0-9a-f]*|0")));
    EXPECT_NE(a, b);
}

}  // namespace
