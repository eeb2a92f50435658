// Pins what orvEditor registers while it loads (names, parameters, type texts,
// counts per block and order) and the first-match lookups over the list.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>

#include "orvCore/variable_registry.h"
#include "orvEditor/function_registry.h"

namespace {

// The registered type texts use this long form for strings, both as parameter and as result, and
// they are compared exactly.
const std::string kString = "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >";

struct Expected {
    const char* name;
    std::vector<std::string> params;
    std::vector<std::string> types;
    std::string result;
};

// The node library block in registration order: model-tool commands, then built-ins.
const std::vector<Expected>& NodeLibraryBlock() {
    // The lambda is called on the spot to fill the static table once. A function body allows loops
    // for runs of functions that share a signature, but the order of the push_back calls is still
    // the registration order being checked.
    static const std::vector<Expected> block = [] {
        std::vector<Expected> b;
        // Seventeen commands without parameters; with the eight rows after the loop they make the
        // 25 model-tool rows counted below. Spellings such as "MessureDistanceTool" and
        // "ApplySipmlify" are the registered names, so tidying them here would break the match.
        for (const char* tool : {"EnableCutTool", "EnablePaintTool", "EnableNormalsTool", "MessureDistanceTool",
                                 "OrientToFaceTool", "BoundsMeasureTools", "EnablePlateTool", "DisableTools",
                                 "EnableDeformTool", "EnableBlockTool", "EnableTextTool", "EnableCrossSection2D",
                                 "EnablePaint", "EnablePonticTool", "EnableSimplifyTool", "PositionalTool",
                                 "EnableRepairTool"})
            b.push_back({tool, {}, {}, "void"});
        b.push_back({"IsToolModeActiveByName", {"modeStr"}, {kString}, "bool"});
        b.push_back({"IsToolModeActive", {}, {}, "bool"});
        b.push_back({"ApplyBlock", {}, {}, "void"});
        b.push_back({"ApplySipmlify", {}, {}, "void"});
        b.push_back({"SetShape", {"name"}, {kString}, "void"});
        b.push_back({"ApplyPontic", {}, {}, "void"});
        b.push_back({"ApplySubdivide", {}, {}, "void"});
        b.push_back({"getMousePos", {}, {}, "Vec3"});
        const std::vector<std::string> bb{"bool", "bool"}, ii{"int", "int"}, ff{"float", "float"};
        const std::vector<std::string> v2{"Vec2", "Vec2"}, v3{"Vec3", "Vec3"};
        // The 53 built-ins start here. Parameter names are compared with their case, so the
        // capital A and B of the logic, arithmetic and comparison rows differ from the small a and
        // b of the LERP and vector rows.
        b.push_back({"LOGIC_NOT", {"A"}, {"bool"}, "bool"});
        for (const char* n : {"LOGIC_AND", "LOGIC_OR", "LOGIC_XOR", "LOGIC_NAND", "LOGIC_NOR"})
            b.push_back({n, {"A", "B"}, bb, "bool"});
        b.push_back({"RANDOM_BOOL", {}, {}, "bool"});
        // The plain arithmetic names work on int and the float versions carry a suffix, ADD_Float
        // for example. For the comparisons it is the other way round: EQUAL takes floats and
        // EQUAL_INT takes ints.
        for (const char* n : {"ADD", "SUB", "MUL", "DIV", "MOD"}) b.push_back({n, {"A", "B"}, ii, "int"});
        b.push_back({"RANDOM_INT", {"min", "max"}, ii, "int"});
        b.push_back({"CLAMP_INT", {"val", "minVal", "maxVal"}, {"int", "int", "int"}, "int"});
        // The blend factor t is an int in this row, unlike the float t of LERP.
        b.push_back({"LERP_INT", {"a", "b", "t"}, {"int", "int", "int"}, "int"});
        for (const char* n : {"EQUAL_INT", "NOT_EQUAL_INT", "LESS_INT", "GREATER_INT", "LESS_EQUAL_INT",
                              "GREATER_EQUAL_INT"})
            b.push_back({n, {"A", "B"}, ii, "bool"});
        for (const char* n : {"ADD_Float", "SUB_Float", "MUL_Float", "DIV_Float"})
            b.push_back({n, {"A", "B"}, ff, "float"});
        b.push_back({"RANDOM_FLOAT", {"min", "max"}, ff, "float"});
        b.push_back({"CLAMP", {"val", "min", "max"}, {"float", "float", "float"}, "float"});
        b.push_back({"LERP", {"a", "b", "t"}, {"float", "float", "float"}, "float"});
        for (const char* n : {"EQUAL", "NOT_EQUAL", "LESS", "GREATER", "LESS_EQUAL", "GREATER_EQUAL"})
            b.push_back({n, {"A", "B"}, ff, "bool"});
        b.push_back({"INT_TO_FLOAT", {"val"}, {"int"}, "float"});
        b.push_back({"FLOAT_TO_INT", {"val"}, {"float"}, "int"});
        b.push_back({"BOOL_TO_INT", {"val"}, {"bool"}, "int"});
        b.push_back({"INT_TO_BOOL", {"val"}, {"int"}, "bool"});
        b.push_back({"VEC2_ADD", {"a", "b"}, v2, "Vec2"});
        b.push_back({"VEC2_SUB", {"a", "b"}, v2, "Vec2"});
        b.push_back({"VEC2_DOT", {"a", "b"}, v2, "float"});
        b.push_back({"VEC2_LENGTH", {"a"}, {"Vec2"}, "float"});
        b.push_back({"RANDOM_VEC2", {"minVal", "maxVal"}, ff, "Vec2"});
        b.push_back({"VEC3_ADD", {"a", "b"}, v3, "Vec3"});
        b.push_back({"VEC3_SUB", {"a", "b"}, v3, "Vec3"});
        b.push_back({"VEC3_DOT", {"a", "b"}, v3, "float"});
        b.push_back({"VEC3_LENGTH", {"a"}, {"Vec3"}, "float"});
        b.push_back({"RANDOM_VEC3", {"minVal", "maxVal"}, ff, "Vec3"});
        b.push_back({"FLOAT_TO_STRING", {"val"}, {"float"}, kString});
        b.push_back({"INT_TO_STRING", {"val"}, {"int"}, kString});
        b.push_back({"BOOL_TO_STRING", {"val"}, {"bool"}, kString});
        b.push_back({"VEC2_TO_STRING", {"val"}, {"Vec2"}, kString});
        b.push_back({"VEC3_TO_STRING", {"val"}, {"Vec3"}, kString});
        return b;
    }();
    return block;
}

// The panel block in registration order: element, label and panel functions, materials,
// statistics and value helpers.
const std::vector<Expected>& PanelBlock() {
    // Some rows look odd but state what is registered: PerformanceMonitor has a parameter named
    // "false", SetElementVisible takes visible as a float, and FindPanelByID_Wrapper returns a
    // float where FindPanelByName_Wrapper returns an int.
    const std::string s = kString;
    static const std::vector<Expected> block = {
        {"FindPanelByName_Wrapper", {"name"}, {s}, "int"},
        {"FindElementByName_Wrapper", {"el_name", "panelIndex"}, {s, "int"}, "int"},
        {"GetElementValue_Wrapper", {"element_name", "panelIndex"}, {s, "int"}, "float"},
        {"SetElementValue_Wrapper", {"element_name", "panelIndex", "newValue"}, {s, "int", "float"}, "bool"},
        {"GetElementInt_Wrapper", {"element_name", "panelIndex"}, {s, "int"}, "int"},
        {"SetElementInt_Wrapper", {"element_name", "panelIndex", "newValue"}, {s, "int", "int"}, "bool"},
        {"FindPanelByID_Wrapper", {"panel_id"}, {s}, "float"},
        {"SetElementVisible", {"panelIndex", "name", "visible"}, {"int", s, "float"}, "void"},
        {"SetLabelText", {"panelIndex", "name", "newText"}, {"int", s, s}, "void"},
        {"GetLabelText", {"panelIndex", "name"}, {"int", s}, s},
        {"GetTextFromTextArea", {"panelIndex", "name"}, {"int", s}, s},
        {"HasAnyText", {"panelIndex", "name"}, {"int", s}, "bool"},
        {"GetPanelPosX", {"id"}, {s}, "float"},
        {"GetPanelPosY", {"id"}, {s}, "float"},
        {"GetPanelWidth", {"id"}, {s}, "float"},
        {"GetPanelHeight", {"id"}, {s}, "float"},
        {"SetPanelVisibleByName", {"name", "visible"}, {s, "bool"}, "bool"},
        {"SetPanelPositionByName", {"name", "x", "y"}, {s, "float", "float"}, "bool"},
        {"SetElementPosition_Wrapper",
         {"panelIndex", "name", "targetPos", "speed"},
         {"int", s, "Vec2", "float"},
         "void"},
        {"GetElementPosition_Wrapper", {"panelIndex", "name"}, {"int", s}, "Vec2"},
        {"IsPanelVisibleByName", {"name"}, {s}, "bool"},
        {"GetElementValue_Vec3", {"element_name", "panelIndex"}, {s, "int"}, "Vec3"},
        {"SetElementValue_DragFloat3", {"newValue", "element_name", "panelIndex"}, {"Vec3", s, "int"}, "void"},
        {"SetMaterialForAllObjectsByName", {"materialName"}, {s}, "void"},
        {"SetMaterialForAllExceptSelected", {"materialName"}, {s}, "void"},
        {"SetMaterialIndex", {"index"}, {"int"}, "void"},
        {"SetMaterialByName", {"materialName"}, {s}, "void"},
        {"ReturnFPS_Stat", {}, {}, "float"},
        {"ReturnCPU_Stat", {}, {}, "float"},
        {"ReturnRam_Stat", {}, {}, "float"},
        {"ReturnVRAM_Stat", {}, {}, "float"},
        {"PerformanceMonitor", {"false"}, {"bool"}, "void"},
        {"PrintAny", {"str", "b", "f", "i"}, {s, "bool", "float", "int"}, "void"},
        {"GetVertexCount", {}, {}, "int"},
        {"GetIndexCount", {}, {}, "int"},
        {"GetPolygonCount", {}, {}, "int"},
        {"ReturnString", {"scriptName"}, {s}, s},
        {"FloatToString", {"value", "precision"}, {"float", "int"}, s},
        {"FadeOut", {"value", "elapsed", "duration"}, {"float", "float", "float"}, "float"},
        {"LerpFloat", {"a", "b", "t"}, {"float", "float", "float"}, "float"},
        {"ReturnVec3OnlyY", {"value"}, {"float"}, "Vec3"},
        {"InvertFloat", {"value"}, {"float"}, "float"},
        {"IntToString", {"value"}, {"int"}, s},
        {"SelectedAll", {}, {}, "void"},
    };
    return block;
}

// Where each copy of the block starts; every copy must match the block row by row.
std::vector<std::size_t> ExpectBlockCopies(const std::vector<Expected>& block) {
    // Works in two passes: it first collects each position holding the block's first name, then
    // compares a full block from each of them. The checks are non-fatal because GoogleTest's
    // ASSERT macros can't be used in a function that returns a value.
    const auto& list = GetFunctionRegistry();
    std::vector<std::size_t> starts;
    // A position is recognised by the first name alone. A stray registration of that name would
    // also count as a start, and would show up as mismatching rows and as one start too many for
    // the caller.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].name == block.front().name) starts.push_back(i);
    for (std::size_t start : starts) {
        // Must come before the row loop, which indexes without checks. In a list of 343, a 44-row
        // block starting at 300 would need 344 entries, so it is reported and skipped while the
        // other copies are still compared.
        if (start + block.size() > list.size()) {
            ADD_FAILURE() << "block at " << start << " runs past the list";
            continue;
        }
        for (std::size_t k = 0; k < block.size(); ++k) {
            const FunctionDescriptor& d = list[start + k];
            // Adds the expected name to each failure message, since the comparisons below don't
            // say which row they belong to.
            SCOPED_TRACE(block[k].name);
            EXPECT_EQ(d.name, block[k].name);
            EXPECT_EQ(d.paramNames, block[k].params);
            EXPECT_EQ(d.paramTypes, block[k].types);
            EXPECT_EQ(d.returnType, block[k].result);
            EXPECT_EQ(d.paramCount, block[k].params.size());
            // The tables have no column for default values, because none of these functions is
            // expected to register any.
            EXPECT_TRUE(d.paramDefaults.empty());
            EXPECT_TRUE(static_cast<bool>(d.invoker));
        }
    }
    // Holds every start found, including one that ran past the end, so the caller can check the
    // number of copies.
    return starts;
}

// Counts entries, not functions: a name registered by two units gives 2.
std::map<std::string, int> CountByName() {
    std::map<std::string, int> counts;
    for (const auto& d : GetFunctionRegistry()) ++counts[d.name];
    return counts;
}

TEST(FunctionRegistryContents, NodeLibraryAndPanelBlocksAreRegisteredTwiceInOrder) {
    const auto& list = GetFunctionRegistry();
    // Pins the size of the expected table before it is used, as 25 model-tool rows plus 53
    // built-ins. A row dropped from the table by accident is then reported here and not as a
    // puzzling shift further down.
    ASSERT_EQ(NodeLibraryBlock().size(), 25u + 53u);
    ASSERT_EQ(PanelBlock().size(), 44u);
    // Takes the addresses of the two static tables, so no rows are copied.
    for (const auto* block : {&NodeLibraryBlock(), &PanelBlock()}) {
        SCOPED_TRACE(block->front().name);
        const std::vector<std::size_t> starts = ExpectBlockCopies(*block);
        ASSERT_EQ(starts.size(), 2u);
        // Each including unit registers ClearModifiedTriangles right before its copy.
        for (std::size_t start : starts) {
            // The index is unsigned, so for a start of 0 the expression start - 1 would wrap to a
            // huge number. The check has to be fatal and come first.
            ASSERT_GT(start, 0u);
            EXPECT_EQ(list[start - 1].name, "ClearModifiedTriangles");
        }
    }
}

TEST(FunctionRegistryContents, TotalsAndCountsPerName) {
    const auto counts = CountByName();
    // 78 node-library rows twice, ClearModifiedTriangles from twelve units, 44 panel rows
    // twice, 86 editor rows and LuaCall_TriggerScriptNode once each.
    EXPECT_EQ(GetFunctionRegistry().size(), 156u + 12u + 88u + 86u + 1u);
    // The same total as a plain number: 156 + 12 + 88 + 86 + 1 = 343. A new registration changes
    // both lines.
    EXPECT_EQ(GetFunctionRegistry().size(), 343u);
    // Counts each name once, however often it is registered. The sum only works out if the blocks
    // share no names. The gap to the total, 343 - 210 = 133, is the repeats: 78 and 44 second
    // copies plus 11 more of ClearModifiedTriangles.
    EXPECT_EQ(counts.size(), 78u + 1u + 44u + 86u + 1u);
    EXPECT_EQ(counts.size(), 210u);
    // at() throws for a name that isn't there, so a missing registration fails the test with an
    // exception.
    EXPECT_EQ(counts.at("ClearModifiedTriangles"), 12);
    EXPECT_EQ(counts.at("LuaCall_TriggerScriptNode"), 1);
    for (const auto* block : {&NodeLibraryBlock(), &PanelBlock()})
        for (const auto& e : *block) EXPECT_EQ(counts.at(e.name), 2) << e.name;
}

// Goes through the whole registry, so it also covers entries that the tables leave out, such as
// ClearModifiedTriangles.
TEST(FunctionRegistryContents, EveryDescriptorListsOneNameAndTypePerParameter) {
    for (const auto& d : GetFunctionRegistry()) {
        EXPECT_EQ(d.paramNames.size(), d.paramCount) << d.name;
        EXPECT_EQ(d.paramTypes.size(), d.paramCount) << d.name;
    }
}

TEST(FunctionRegistryLookup, FindFunctionMatchesAScanFromTheFront) {
    const auto& list = GetFunctionRegistry();
    std::set<std::string> seen;
    for (const auto& d : list) {
        // Skips later copies of a name, since the lookup is expected to return the first. The next
        // line compares addresses, so returning the second copy would fail even though its
        // contents look the same.
        if (!seen.insert(d.name).second) continue;
        EXPECT_EQ(FindFunction(d.name), &d) << d.name;
    }
    // Names are matched with their case: "ADD" is registered and "add" is not. An empty name finds
    // nothing either.
    EXPECT_EQ(FindFunction("add"), nullptr);
    EXPECT_EQ(FindFunction(""), nullptr);
}

// Edits the list directly, without telling FindFunction, and expects each following lookup to fit
// the list as it is at that moment. A lookup that remembers positions must therefore notice a
// shorter list, a replaced tail and an entry changed in place.
TEST(FunctionRegistryLookup, FindFunctionFollowsAListThatShrankOrChanged) {
    auto& list = GetFunctionRegistry();
    // A full copy for putting the registry back at the end, because the edits below go to the one
    // list that the other tests read too.
    const std::vector<FunctionDescriptor> saved(list.begin(), list.end());
    // Builds a descriptor with nothing but a name, which is enough for the lookup. It has no
    // invoker, so these entries must not be called.
    auto named = [](const char* name) {
        FunctionDescriptor d;
        d.name = name;
        return d;
    };
    list.push_back(named("registry_test_tail"));
    // This lookup isn't just a check: it gives FindFunction the chance to remember the tail's
    // position, so that the removal that follows can make that position stale.
    ASSERT_NE(FindFunction("registry_test_tail"), nullptr);
    list.pop_back();
    EXPECT_EQ(FindFunction("registry_test_tail"), nullptr) << "an index past the end";
    // Shrunk and grown back to the same length with other names at the old positions.
    const std::string moved = list.back().name;
    // Removing one entry and adding another leaves the length as it was, so the size alone doesn't
    // reveal the change.
    list.pop_back();
    list.push_back(named("registry_test_other"));
    EXPECT_EQ(FindFunction("registry_test_other"), &list.back());
    // Leaves a list of two. The name that was last among 343 entries, at index 342, now stands at
    // index 1, so a remembered index for it would be far out of range.
    list.clear();
    list.push_back(named("registry_test_only"));
    list.push_back(named(moved.c_str()));
    EXPECT_EQ(FindFunction("registry_test_only"), &list[0]);
    EXPECT_EQ(FindFunction(moved), &list[1]);
    // Changed in place at the same length with the same last name.
    list[0] = named("registry_test_first");
    EXPECT_EQ(FindFunction("registry_test_first"), &list[0]);
    // The replaced name must be gone. Neither the length nor the last name changed in this step,
    // so the entry itself has to be compared.
    EXPECT_EQ(FindFunction("registry_test_only"), nullptr);
    list.assign(saved.begin(), saved.end());
    // Compares names and not addresses here, because for a name registered twice the lookup
    // returns the first copy while d may be the second.
    for (const auto& d : list) EXPECT_EQ(FindFunction(d.name)->name, d.name);
}

TEST(FunctionRegistryLookup, GetFloatVarReturnsStorageOrThrowsWithTheName) {
    float speed = 2.5f;
    RegisterVariable("registry_test_speed", &speed, VarType::Float);
    // The pointer returned is the registered address itself, not a copy of the value, so writing
    // through it would change the variable.
    EXPECT_EQ(GetFloatVar("registry_test_speed"), &speed);

    RegisterVariable("registry_test_null", nullptr, VarType::Float);
    // A name that was never registered and one registered with null storage must fail in the same
    // way, each with its own name in the message.
    for (const char* missing : {"registry_test_missing", "registry_test_null"}) {
        try {
            GetFloatVar(missing);
            // Reached only when the lookup returns normally. ADD_FAILURE doesn't end the test, so
            // the second name is still tried.
            ADD_FAILURE() << "no exception for " << missing;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Variable not found: ") + missing);
        }
    }
}

}  // namespace
