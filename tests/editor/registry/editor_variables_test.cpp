// The editor's registered variables as the library leaves them at load, the rule that an
// existing registration wins, and the typed lookups' two errors.
#include "orvEditor/editor_variables.h"

#include <gtest/gtest.h>

#include <functional>

#include "orvCore/variable_registry.h"
#include "orvEditor/function_registry.h"

namespace {

// Turns the outcome of a lookup into one comparable text: a prefix for the kind of exception plus
// its message, or "none" if nothing was thrown. Handlers are tried in order, so the specific one
// has to stay before std::runtime_error. Other exceptions pass through and fail the test.
std::string ErrorOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const VariableTypeError& e) {
        return std::string("type: ") + e.what();
    } catch (const std::runtime_error& e) {
        return std::string("runtime: ") + e.what();
    }
    return "none";
}

// Reads the shared registry, so it depends on the other tests putting back the values they change.
TEST(EditorVariables, RegisteredAtLoadWithTypesAndDefaults) {
    struct Bool {
        const char* name;
        bool value;
    };
    for (const Bool& v : {Bool{"ui_editor_mode", false}, Bool{"isShowNodeEditor", false},
                          Bool{"DarkStyle", true}, Bool{"ui_show_greed_canvas", false},
                          Bool{"block_mouse_scroll", false}, Bool{"block_mouse_rotation", false}})
        EXPECT_EQ(GetRegisteredVar<bool>(v.name), v.value) << v.name;
    struct Float {
        const char* name;
        float value;
    };
    for (const Float& v : {Float{"drag_float_speed", 1.0f}, Float{"g_Cross_disk_radius", 1.0f},
                           Float{"g_Cross_searchThickness", 0.01f}, Float{"g_Cross_scale_2D", 1.0f}})
        EXPECT_EQ(GetRegisteredVar<float>(v.name), v.value) << v.name;
}

TEST(EditorVariables, ExistingRegistrationWinsAndMissingOnesComeBack) {
    bool ownStyle = false;
    RegisterVariable("DarkStyle", &ownStyle, VarType::Bool);
    // Removes a built-in entry so that the call below has something to restore; its value is then
    // 1.0 again.
    GetVarRegistry().erase("drag_float_speed");
    RegisterVariable("block_mouse_scroll", nullptr, VarType::Bool);  // an entry without storage is not one

    RegisterEditorVariables();
    // Comparing addresses proves that the entry still points at this test's variable.
    EXPECT_EQ(&GetRegisteredVar<bool>("DarkStyle"), &ownStyle);
    EXPECT_EQ(GetRegisteredVar<float>("drag_float_speed"), 1.0f);
    EXPECT_FALSE(GetRegisteredVar<bool>("block_mouse_scroll"));
    // The registry holds the address of a local, so the entry has to go before the function
    // returns. Registering again then brings the library's own variable back.
    GetVarRegistry().erase("DarkStyle");
    RegisterEditorVariables();
}

TEST(EditorVariables, TypedLookupsShareStorageAndFailDistinctly) {
    GetRegisteredVar<bool>("isShowNodeEditor") = true;
    // Despite its name, GetFloatVar checks no type and returns an untyped pointer, so the cast
    // must name the real type.
    EXPECT_TRUE(*static_cast<bool*>(GetFloatVar("isShowNodeEditor")));  // the storage every lookup sees
    GetRegisteredVar<bool>("isShowNodeEditor") = false;

    std::string text = "abc";
    RegisterVariable("editor_variables_test_text", &text, VarType::String);
    EXPECT_EQ(&GetRegisteredVar<std::string>("editor_variables_test_text"), &text);
    // An entry with null storage counts as missing: its case below expects the same message as an
    // unknown name.
    RegisterVariable("editor_variables_test_empty", nullptr, VarType::Float);

    struct Case {
        std::function<void()> read;
        std::string error;
    };
    const Case cases[] = {
        {[] { GetRegisteredVar<bool>("no_such_variable"); }, "runtime: Variable not found: no_such_variable"},
        {[] { GetRegisteredVar<float>("editor_variables_test_empty"); },
         "runtime: Variable not found: editor_variables_test_empty"},
        {[] { GetRegisteredVar<bool>("drag_float_speed"); },
         "type: Variable has the wrong type: drag_float_speed is float, read as bool"},
        {[] { GetRegisteredVar<int>("editor_variables_test_text"); },
         "type: Variable has the wrong type: editor_variables_test_text is string, read as int"},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.read), c.error);
}

}  // namespace
