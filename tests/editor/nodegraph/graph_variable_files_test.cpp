// Graph variables: what a variable node registers, the variables file it keeps beside its
// script (exact text, in-place updates, removal, values that must survive the trip), the
// loaders over disk and archives, and files that must not load.
#include "orvEditor/graph_variable_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "orvCore/variable_registry.h"
#include "orvCore/vec_types.h"
#include "orvEditor/graph_files.h"
#include "editor/nodegraph/variables_file.h"
#include "script_tree.h"

namespace {

using orv::test::Capture;

// A file that cannot be opened gives an empty string, so comparing with the expected text also
// fails when the file was not written.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class GraphVariableFilesTest : public orv::test::ScriptTree {
protected:
    // CreateVariableNode registers in the global g_GraphVariables and notes the name in
    // g_LocalVarNames. The names are taken out of the registry before the list is cleared, or
    // variables of one test would be found by the next.
    ~GraphVariableFilesTest() override {
        for (const std::string& name : g_LocalVarNames) g_GraphVariables.UnregisterVariable(name);
        g_LocalVarNames.clear();
    }
    // A graph edited from ../scripts/door.graph.lua, as the node editor opens one.
    NodeGraphExecutor& EditedGraph() {
        // The variables file is placed by this path, relative to the working directory. Tests that
        // do not call EditedGraph or set a path themselves register variables without writing a
        // file.
        graph.scriptPath = "../scripts/door.graph.lua";
        return graph;
    }
    // Returns what went to standard error, so an empty string means that the variable was stored
    // without complaint.
    std::string Add(const std::string& name, const std::string& type, const std::string& value) {
        return Capture([&] { CreateVariableNode(graph, name, type, value, ImVec2(0, 0)); }).err;
    }
    std::string VarsFile() const { return ReadText((root.path() / "scripts/door.graph_vars.lua").string()); }

    NodeGraphExecutor graph;
};

// The registry holds untyped pointers, so the type is compared before the cast. A missing name and
// a different type both give null, and callers assert on that before they read the value.
template <class T>
const T* Local(const GraphVariableRegistry& registry, const std::string& name, VarType type) {
    const RegisteredVar* var = registry.GetLocalVariable(name);
    return var && var->type == type ? static_cast<const T*>(var->ptr) : nullptr;
}

TEST_F(GraphVariableFilesTest, AVariableNodeRegistersItsValueByType) {
    // Numbers are read from the start of the text: " 12x" gives 12. Where no number can be had,
    // the text itself is registered as a string: "abc" has no digits and "1e60" is beyond float's
    // range. Missing vector parts become 0, so "1,2" gives 1 2 0.
    const struct {
        const char* type;
        const char* value;
        const char* nodeValue;  // "initial" and "value"
        VarType registered;
        std::string text;  // the registered value as text
    } cases[] = {
        {"float", "", "0", VarType::Float, "0"},        {"int", " 12x", " 12x", VarType::Int, "12"},
        {"int", "abc", "abc", VarType::String, "abc"},  {"float", "1e60", "1e60", VarType::String, "1e60"},
        {"bool", "1", "1", VarType::Bool, "true"},      {"bool", "", "false", VarType::Bool, "false"},
        {"vec3", "1,2", "1,2", VarType::Vec3, "1 2 0"}, {"vec2", "", "0.0,0.0", VarType::Vec2, "0 0"},
        {"string", "", "", VarType::String, ""},
    };
    for (const auto& c : cases) {
        // Type and value together make the name unique, for example v_int_abc, so that no case
        // finds the registration of an earlier one.
        const std::string name = std::string("v_") + c.type + "_" + c.value;
        const std::int32_t id = CreateVariableNode(graph, name, c.type, c.value, ImVec2(3, 4));
        const Node& node = *graph.GetNodeById(id);
        EXPECT_EQ(node.type, Variable);
        EXPECT_EQ(node.get_property("type"), c.type);
        // The node keeps the text as it was typed, or a default for empty input, while the
        // registry holds the converted value: " 12x" here, 12 there.
        EXPECT_EQ(node.get_property("initial"), c.nodeValue);
        EXPECT_EQ(node.get_property("value"), c.nodeValue);
        ASSERT_EQ(node.outputs.size(), 1u);
        EXPECT_EQ(node.outputs[0].name, "value");
        const RegisteredVar* var = g_GraphVariables.GetLocalVariable(name);
        ASSERT_NE(var, nullptr) << name;
        // The casts below trust this type. If it were wrong they would read the storage as
        // something else, so the test stops instead.
        ASSERT_EQ(var->type, c.registered) << name;
        std::ostringstream text;
        switch (var->type) {
            case VarType::Bool:
                text << std::boolalpha << *static_cast<bool*>(var->ptr);
                break;
            case VarType::Int:
                text << *static_cast<int*>(var->ptr);
                break;
            case VarType::Float:
                text << *static_cast<float*>(var->ptr);
                break;
            case VarType::String:
                text << *static_cast<std::string*>(var->ptr);
                break;
            case VarType::Vec3: {
                const auto* v = static_cast<Vec3*>(var->ptr);
                text << v->x << ' ' << v->y << ' ' << v->z;
                break;
            }
            // With the type checked against the table, Vec2 is the one left over.
            default: {
                const auto* v = static_cast<Vec2*>(var->ptr);
                text << v->x << ' ' << v->y;
            }
        }
        EXPECT_EQ(text.str(), c.text) << name;
        EXPECT_TRUE(g_LocalVarNames.count(name));
    }
    // A type without a storage form is not registered, not even as a string.
    CreateVariableNode(graph, "v_char", "char", "x", ImVec2());
    EXPECT_EQ(g_GraphVariables.GetLocalVariable("v_char"), nullptr);
    // Without a script path nothing is written, here or anywhere else.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root.path()))
        EXPECT_FALSE(entry.path().string().ends_with("_vars.lua")) << entry.path();
}

TEST_F(GraphVariableFilesTest, TheVariablesFileIsWrittenWholeUpdatedInPlaceAndShrinksOnRemoval) {
    EditedGraph();
    // Saving does not create folders, so scripts has to exist before the first variable is added.
    std::filesystem::create_directories(root.path() / "scripts");
    EXPECT_EQ(Add("speed", "float", "2.5"), "");
    // Text that is no int is saved in quotes under its declared type, so what was typed is not
    // lost.
    Add("count", "int", "abc");
    // -0.1 has to come back out as -0.1 and not with the extra digits of the nearest float.
    Add("pos", "vec3", "1,2.5,-0.1");
    Add("label", "string", "say \"hi\" \\ \n");
    // A vec2 with one number is filled up with 0 and saved as {0.1, 0}.
    Add("flat", "vec2", "0.1");
    // The value is written as a quoted string, so reading the file back yields the text and does
    // not call it.
    Add("odd", "exec", "os.exit()");
    Add("speed", "float", "4");  // replaces its entry where it is
    // Entries stand in the order they were first added, with speed still at the top after its
    // second save. The last entry has no comma after it.
    EXPECT_EQ(VarsFile(),
              "variables = {\n"
              "    { name = \"speed\", type = \"float\", value = 4 },\n"
              "    { name = \"count\", type = \"int\", value = \"abc\" },\n"
              "    { name = \"pos\", type = \"vec3\", value = {1, 2.5, -0.1} },\n"
              "    { name = \"label\", type = \"string\", value = \"say \\\"hi\\\" \\\\ \\n\" },\n"
              "    { name = \"flat\", type = \"vec2\", value = {0.1, 0} },\n"
              "    { name = \"odd\", type = \"exec\", value = \"os.exit()\" }\n"
              "}\n");

    // Another graph's file that assigns no table starts empty: nothing of this file leaks in.
    Disk("other_vars.lua", "x = 1");
    // The new path leads to other_vars.lua. Its x = 1 is valid Lua without a variables table,
    // which counts as an empty list, and the rewrite drops that line.
    graph.scriptPath = "../scripts/other.lua";
    Add("solo", "int", "1");
    EXPECT_EQ(ReadText((root.path() / "scripts/other_vars.lua").string()),
              "variables = {\n    { name = \"solo\", type = \"int\", value = 1 }\n}\n");

    // Removal rewrites the other entries the same way; a name that is not there writes nothing.
    const auto removed = Capture([] { RemoveVarFromVarsFile("count", "../scripts/door.graph.lua"); });
    EXPECT_EQ(removed.out, "[Lua] Removed variable from file: count\n");
    // The name is already gone, so the second call prints no message either.
    EXPECT_EQ(Capture([] { RemoveVarFromVarsFile("count", "../scripts/door.graph.lua"); }).out, "");
    const std::string kept = VarsFile();
    EXPECT_EQ(kept.find("count"), std::string::npos);
    // Vectors pass through a read and a second write here, which must not turn them into strings
    // or drop the filled-in 0.
    EXPECT_NE(kept.find("value = {1, 2.5, -0.1}"), std::string::npos);
    EXPECT_NE(kept.find("value = {0.1, 0}"), std::string::npos);
    Capture([] {
        for (const char* name : {"speed", "pos", "label", "flat", "odd"})
            RemoveVarFromVarsFile(name, "../scripts/door.graph.lua");
    });
    // Removing the last entry leaves a file with an empty table rather than deleting it.
    EXPECT_EQ(VarsFile(), "variables = {\n}\n");
    // Nothing but the two files was left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root.path() / "scripts"), {}), 2);
}

// A script declaring thousands of variables writes its variables file once, after the build,
// holding every one of them: the cost grows with the count, not with its square.
TEST_F(GraphVariableFilesTest, AScriptOfManyVariablesWritesItsFileOnce) {
    const std::string script = Disk("many.lua",
                                    "function BuildGraph(ctx)\n"
                                    "  for i = 1, 3000 do\n"
                                    "    ctx:CreateVariableNode('many' .. i, 'int', tostring(i), ImVec2(0, 0))\n"
                                    "  end\n"
                                    "end\n");
    // The global graph is used in place of the fixture's own, so it is emptied here and again at
    // the end; otherwise later tests would find 3000 nodes and a script path in it.
    NodeGraphExecutor& edited = g_GraphExecutor;
    edited = NodeGraphExecutor{};
    // The path decides where the variables file goes: many.lua gives many_vars.lua in the same
    // folder.
    edited.scriptPath = script;
    const auto start = std::chrono::steady_clock::now();
    Capture([&] { LoadScript(edited, script); });
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    // Rewriting the file after each variable would write 1 + 2 + ... + 3000 entries, about 4.5
    // million instead of 3000. The limit of one second is there to catch that.
    EXPECT_LT(took.count(), 1.0);
    EXPECT_EQ(edited.Nodes().size(), 3000u);
    const std::string file = ReadText((root.path() / "scripts/many_vars.lua").string());
    // The file is read with the program's own reader, so this also shows that a file of this size
    // stays within the reader's limits.
    const orv::nodegraph::VariablesRead read = orv::nodegraph::ReadVariablesChunk(file, "many_vars.lua");
    ASSERT_TRUE(read.ok) << read.error;
    ASSERT_EQ(read.variables.size(), 3000u);
    // The last entry is the last one created: order is kept.
    EXPECT_EQ(read.variables.back().name, "many3000");
    EXPECT_EQ(read.variables.back().value.number, 3000.0);
    edited = NodeGraphExecutor{};
}

TEST_F(GraphVariableFilesTest, SavedVariablesLoadBackAsTheyWere) {
    EditedGraph();
    std::filesystem::create_directories(root.path() / "scripts");
    Add("pos", "vec3", "1,2,3");
    Add("quote", "string", "a \"quoted\" back\\slash");
    Add("third", "float", "0.1");
    // The largest 32-bit int. Passing it through a float on the way would round it to 2147483648,
    // which no longer fits.
    Add("big", "int", "2147483647");
    Add("on", "bool", "true");
    Add("bad", "int", "abc");  // a string in an int entry: skipped on load
    // A separate registry, so that what is found below came from the file and not from the
    // registrations Add made in g_GraphVariables.
    GraphVariableRegistry loaded;
    // The "bad" entry is skipped without a message, so standard error stays empty.
    EXPECT_EQ(Capture([&] { LoadLocalVarsFromFile("scripts", loaded); }).err, "");
    const Vec3* pos = Local<Vec3>(loaded, "pos", VarType::Vec3);
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(pos->x, 1.0f);
    EXPECT_EQ(pos->y, 2.0f);
    EXPECT_EQ(pos->z, 3.0f);
    ASSERT_NE(Local<std::string>(loaded, "quote", VarType::String), nullptr);
    EXPECT_EQ(*Local<std::string>(loaded, "quote", VarType::String), "a \"quoted\" back\\slash");
    ASSERT_NE(Local<float>(loaded, "third", VarType::Float), nullptr);
    // Exact equality is meant: the saved text has to give back the same float, not one close to
    // it.
    EXPECT_EQ(*Local<float>(loaded, "third", VarType::Float), 0.1f);
    ASSERT_NE(Local<int>(loaded, "big", VarType::Int), nullptr);
    EXPECT_EQ(*Local<int>(loaded, "big", VarType::Int), 2147483647);
    ASSERT_NE(Local<bool>(loaded, "on", VarType::Bool), nullptr);
    EXPECT_TRUE(*Local<bool>(loaded, "on", VarType::Bool));
    EXPECT_EQ(loaded.GetLocalVariable("bad"), nullptr);
    // Six variables were saved and the mismatched one was skipped, which leaves five.
    EXPECT_EQ(loaded.GetVariables().size(), 5u);

    // Loading again reuses the storage of each name and type.
    const void* storage = loaded.GetLocalVariable("pos")->ptr;
    LoadLocalVarsFromFile("scripts", loaded);
    EXPECT_EQ(loaded.GetLocalVariable("pos")->ptr, storage);
}

TEST_F(GraphVariableFilesTest, LoaderWalksTheDiskThenTheArchivesAndSkipsFilesThatFail) {
    // The same variable is also in an archive with the value 2; which value remains tells the
    // order of loading.
    Disk("b/x_vars.lua", "variables = { { name = 'speed', type = 'float', value = 1 } }");
    // The table is complete before the second line fails. The file must still count as a whole:
    // "early" is not registered.
    Disk("a/broken_vars.lua", "variables = { { name = 'early', type = 'int', value = 1 } }\nx = nil .. 1");
    Disk("c/none_vars.lua", "others = { { name = 'stray', type = 'int', value = 1 } }");
    // The name does not end in _vars.lua, so the loader must pass the file by.
    Disk("c/not_a_vars_file.lua", "variables = { { name = 'never', type = 'int', value = 1 } }");
    Archive({{"x_vars.lua", "variables = { { name = 'speed', type = 'float', value = 2 } }"},
             {"spin_vars.lua", "while true do end"},
             {"lib_vars.lua", "variables = { { name = 'libbed', type = 'int', value = string.len('ab') } }"},
             // Read raw: the metamethod never runs, so the file holds nothing (a C function
             // there once hung the loader for good).
             {"z_vars.lua", "variables = setmetatable({}, { __index = type })"}});
    GraphVariableRegistry loaded;
    const std::string err = Capture([&] { LoadLocalVarsFromFile("scripts", loaded); }).err;
    ASSERT_NE(Local<float>(loaded, "speed", VarType::Float), nullptr);
    EXPECT_EQ(*Local<float>(loaded, "speed", VarType::Float), 2.0f);  // the archive's came last
    for (const char* name : {"early", "stray", "never", "libbed"})
        EXPECT_EQ(loaded.GetLocalVariable(name), nullptr);
    EXPECT_EQ(loaded.GetVariables().size(), 1u);
    std::istringstream lines(err);
    std::vector<std::string> got;
    // Keeps each line up to the colon that ends its path, since the rest is Lua's wording. The
    // first ": " comes after the file name; in "[LuaInit] Error loading
    // ../scripts/a/broken_vars.lua: ..." the colon is kept and what follows is cut.
    for (std::string line; std::getline(lines, line);) got.push_back(line.substr(0, line.find(": ") + 1));
    // The disk error comes before the archive errors. The files that define no variables,
    // none_vars.lua and z_vars.lua, do not count as failures and give no line.
    EXPECT_EQ(got, (std::vector<std::string>{"[LuaInit] Error loading ../scripts/a/broken_vars.lua:",
                                             "[LuaInit] Error loading VFS file scripts/spin_vars.lua:",
                                             "[LuaInit] Error loading VFS file scripts/lib_vars.lua:"}))
        << err;
    // The endless loop in spin_vars.lua is stopped by a limit on instructions, and the loader then
    // goes on to the next file.
    EXPECT_NE(err.find("instruction budget"), std::string::npos) << err;
}

TEST_F(GraphVariableFilesTest, AFileThatDoesNotReadIsLeftAsItWas) {
    EditedGraph();
    // One file fails to compile, one does not end, and one fails after its table was already
    // assigned. Writing after such a read would replace the file's entries with the new one alone,
    // so both adding and removing have to give up first.
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"variables = {", "[Lua] Failed to load existing vars: "},
        {"while true do end", "[Lua] Failed to load existing vars: "},
        {"variables = {} x.y = 1", "[Lua] Failed to load existing vars: "},
    };
    for (const auto& c : cases) {
        Disk("door.graph_vars.lua", c.file);
        const std::string err = Add("speed", "float", "1");
        EXPECT_TRUE(err.starts_with(c.message)) << c.file << "\n" << err;
        // Compared with the exact text, so even a rewrite with the same meaning would fail.
        EXPECT_EQ(VarsFile(), c.file);
        // Removal reads the same file but reports under a message of its own, and must not claim
        // on standard output that something was removed.
        const auto removing = Capture([] { RemoveVarFromVarsFile("speed", "../scripts/door.graph.lua"); });
        EXPECT_TRUE(removing.err.starts_with("[Lua] Failed to parse vars while removing: ")) << removing.err;
        EXPECT_EQ(removing.out, "");
        EXPECT_EQ(VarsFile(), c.file);
    }
    // A folder that cannot take the file: the failure is reported, not hidden.
    graph.scriptPath = "../missing/door.graph.lua";
    EXPECT_EQ(Add("speed", "float", "1"),
              "[Lua] Failed to write vars file: ../missing/door.graph_vars.lua\n");
}

TEST_F(GraphVariableFilesTest, GlobalVariablesLoadFromOneFile) {
    Disk("globals_vars.lua",
         "variables = {\n"
         "  { name = 'g_runner_text', type = 'string', value = 'hello' },\n"
         "  { name = 'g_runner_rate', type = 'float', value = 0.5 },\n"
         "  { name = 'g_runner_count', type = 'int', value = 7 },\n"
         "  { name = 'g_runner_flag', type = 'bool', value = true },\n"
         "  { name = 'g_runner_where', type = 'vec3', value = {1, 2, 3} },\n"
         "}");
    const std::string err = Capture([] { ReloadGlobalVars("../scripts/globals_vars.lua"); }).err;
    // Global variables have fewer types than graph variables: vec3 is reported and skipped, and
    // the entries around it still load.
    EXPECT_EQ(err, "[LuaInit] Unknown type: vec3\n");
    const VarRegistry& globals = GetVarRegistry();
    // at() throws for a missing name, so the four names are confirmed before their values are
    // read.
    ASSERT_TRUE(globals.count("g_runner_text") && globals.count("g_runner_rate") &&
                globals.count("g_runner_count") && globals.count("g_runner_flag"));
    EXPECT_EQ(*static_cast<std::string*>(globals.at("g_runner_text").ptr), "hello");
    EXPECT_EQ(*static_cast<float*>(globals.at("g_runner_rate").ptr), 0.5f);
    EXPECT_EQ(*static_cast<int*>(globals.at("g_runner_count").ptr), 7);
    EXPECT_TRUE(*static_cast<bool*>(globals.at("g_runner_flag").ptr));
    EXPECT_EQ(globals.count("g_runner_where"), 0u);
    EXPECT_EQ(RegistryLogNames(), std::set<std::string>{"g_runner_flag"}) << "bools go to the registration log";
    EXPECT_TRUE(Capture([] {
                    ReloadGlobalVars("../scripts/none_vars.lua");
                }).err.starts_with("[LuaInit] Error loading Lua (../scripts/none_vars.lua): "));
}

// Just the last extension is cut off before _vars.lua is added: door.graph.lua keeps "door.graph",
// and a name without an extension is kept whole. The folder part stays as given.
TEST(VarsFilePath, SitsBesideTheScriptUnderItsStem) {
    EXPECT_EQ(VarsFilePath("scripts/door.graph.lua"), "scripts/door.graph_vars.lua");
    EXPECT_EQ(VarsFilePath("../scripts/door.lua"), "../scripts/door_vars.lua");
    EXPECT_EQ(VarsFilePath("door"), "door_vars.lua");
}

}  // namespace
