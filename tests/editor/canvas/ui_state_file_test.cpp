// The UI state file: its text form, merging over what the file holds, the keys elements
// record (stateKey, else label, quotes included), combo rows and their languages, failed
// writes and files that cannot be run.
#include "orvEditor/ui_state_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "canvas_fixture.h"
#include "comma_locale.h"
#include "orvCore/file_io.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/shell_commands.h"
#include "orvEditor/value_elements.h"
#include "orvLua/function.h"
#include "scratch_folder.h"

namespace {

using orv::test::CanvasTest;

// One panel; the working folder is "bin" of a scratch tree whose "scripts" hold the labels.
class UIStateFileTest : public CanvasTest {
protected:
    // The members below are constructed before SetUp runs, so the working folder is already "bin"
    // here. Add relies on this panel being panels[0].
    void SetUp() override {
        CanvasTest::SetUp();
        AddPanel("State", ImVec2(0, 0), ImVec2(600, 400));
    }
    template <class E>
    E& Add(const std::string& label) {
        // The label doubles as the element's id. Panels hold their elements through unique_ptr, so
        // the returned reference stays valid when a test adds more elements.
        E& element = AddElement<E>(panels[0], label, ImVec2(0, 0), ImVec2(100, 20));
        element.label = label;
        return element;
    }
    std::string ReadBack() const {
        std::string text;
        // EXPECT rather than ASSERT, because ASSERT can only be used in functions returning void;
        // after a failed read the caller compares whatever text holds.
        EXPECT_TRUE(orv::ReadRegularFile(path, text));
        return text;
    }
    // Static because it runs while the fixture's members are still being initialised. It creates
    // the folder first, so that there is one to change into.
    static std::filesystem::path Bin(const orv::test::ScratchFolder& folder) {
        std::filesystem::create_directories(folder.path() / "bin");
        return folder.path() / "bin";
    }

    // Declaration order matters: cwd is built from root, and on destruction it goes before the
    // scratch folder it points into.
    orv::test::ScratchFolder root;
    orv::test::ScopedWorkingDirectory cwd{Bin(root)};
    // Beside "bin", not in it, so this is a different file from the one the shell commands use.
    std::string path = root / "ui_state.lua";
};

TEST_F(UIStateFileTest, WritesOneLinePerGroupInTheCLocaleAtRoundTripPrecisionWithNonFiniteAsZero) {
    // With a decimal comma, 1.5 would be written as "1,5", which Lua reads as two table entries.
    // Without the locale the test would prove nothing, hence the ASSERT.
    const orv::test::ScopedCommaLocale comma;
    ASSERT_TRUE(comma.Active()) << comma.Missing();
    auto& drag = Add<UIDragFloat3>("Position");
    *drag.value = {1.5f, std::numeric_limits<float>::quiet_NaN(), -2.0f};
    // The nearest float to -12345.678 is about -12345.67773, so nine significant digits, enough to
    // restore any float, give -12345.6777.
    auto& slider = Add<UISliderFloat>("Gain");
    *slider.value = -12345.678f;
    auto& combo = Add<UIComboBox>("Language");
    *combo.selectedIndex = 2;
    // Left out of the changed keys, so it must not appear in the file.
    Add<UISliderFloat>("Unchanged");
    // The set has no order of its own; the expected lines follow the order in which the elements
    // were added.
    g_changedStateKeys = {"Position", "Gain", "Language"};

    Flush(path);
    EXPECT_EQ(ReadBack(),
              "ui_state = {\n"
              "    [\"Position\"] = { 1.5, 0, -2 },\n"
              "    [\"Gain\"] = -12345.6777,\n"
              "    [\"Language\"] = 2,\n"
              "}\n");
    EXPECT_TRUE(g_changedStateKeys.empty());
}

// Each element records stateKey, else its label; a quote or backslash in a key survives.
TEST_F(UIStateFileTest, ValuesComeBackUnderTheKeysElementsRecord) {
    auto& keyed = Add<UISliderFloat>("Gain");
    keyed.stateKey = "audio.gain";
    auto& unkeyed = Add<UISliderFloat>("Volume");
    auto& quoted = Add<UIDragFloat3>("Offset");
    // Covers both Lua string forms: the quote and backslash need escaping in a quoted string, and
    // ]] would end a long bracket.
    quoted.stateKey = "say \"hi\" \\ ]]";
    *keyed.value = 0.25f;
    *unkeyed.value = 0.75f;
    *quoted.value = {1.0f, 2.0f, 3.0f};
    g_changedStateKeys = {"audio.gain", "Volume", quoted.stateKey};
    Flush(path);
    // A failed write keeps the keys, so an empty set shows that there is a file to load.
    ASSERT_TRUE(g_changedStateKeys.empty());

    *keyed.value = *unkeyed.value = 0.0f;
    *quoted.value = {};
    LoadUIState(path);
    EXPECT_EQ(orvlua::GlobalType(g_LuaState, "ui_state"), orvlua::Type::Nil) << "read in the editor's state";
    EXPECT_EQ(*keyed.value, 0.25f);
    EXPECT_EQ(*unkeyed.value, 0.75f);
    EXPECT_EQ(*quoted.value, (std::array<float, 3>{1.0f, 2.0f, 3.0f}));
}

TEST_F(UIStateFileTest, SecondFlushMergesWithWhatTheFirstWrote) {
    auto& drag = Add<UIDragFloat3>("Position");
    auto& slider = Add<UISliderFloat>("Gain");
    *drag.value = {4.0f, 5.0f, 6.0f};
    g_changedStateKeys = {"Position"};
    Flush(path);
    *drag.value = {};  // not changed since: the file keeps the first value
    *slider.value = 0.5f;
    g_changedStateKeys = {"Gain"};
    // Position is now zero in memory and not a changed key, so its 4, 5, 6 can only survive by
    // being carried over from the file.
    Flush(path);

    *slider.value = 0.0f;
    LoadUIState(path);
    EXPECT_EQ(*drag.value, (std::array<float, 3>{4.0f, 5.0f, 6.0f}));
    EXPECT_EQ(*slider.value, 0.5f);
}

TEST_F(UIStateFileTest, NoChangedKeyOrAFailedWriteLeavesTheFileAndTheKeys) {
    Add<UISliderFloat>("Gain");
    const std::string original = "not even Lua";
    root.Write("ui_state.lua", original);
    Flush(path);
    EXPECT_EQ(ReadBack(), original);

    g_changedStateKeys = {"Gain"};
    // The folder "missing" is never created, so opening the file fails.
    const std::string unwritable = root / "missing/ui_state.lua";
    testing::internal::CaptureStderr();
    Flush(unwritable);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[Flush] Cannot open file: " + unwritable + "\n");
    // The keys stay, so the next Flush can still write the change, as the one below does.
    EXPECT_EQ(g_changedStateKeys, (std::unordered_set<std::string>{"Gain"}));

    // A file that cannot be run counts as empty: the changed value replaces it.
    Flush(path);
    EXPECT_EQ(ReadBack(), "ui_state = {\n    [\"Gain\"] = 0,\n}\n");
}

TEST_F(UIStateFileTest, ComboRowsInRangeSelectAndRowsZeroAndOneLoadTheirLanguage) {
    root.Write("scripts/localization/ui_labels_eng.lua", "return { Hello = 'Hello' }");
    root.Write("scripts/localization/ui_labels_ua.lua", "return { Hello = 'Pryvit' }");
    // Each row starts from a selection that exposes a wrong result: 5 and -1 must leave row 1
    // alone, and 1.5 must not be truncated to 1. Row 2 is selected but loads no labels.
    const struct {
        const char* entry;
        int before;
        int after;
        const char* hello;  // translation loaded; null for none
    } cases[] = {
        {"0", 2, 0, "Hello"},  {"1", 0, 1, "Pryvit"},  {"2", 0, 2, nullptr},           {"5", 1, 1, nullptr},
        {"-1", 1, 1, nullptr}, {"1.5", 0, 0, nullptr}, {"{ 1, 1, 1 }", 0, 0, nullptr},
    };
    auto& combo = Add<UIComboBox>("Language");
    for (const auto& c : cases) {
        // Otherwise labels loaded by an earlier case would still be there when a later one expects
        // none.
        g_labelTranslations.clear();
        *combo.selectedIndex = c.before;
        root.Write("ui_state.lua", std::string("ui_state = { Language = ") + c.entry + " }");
        LoadUIState(path);
        EXPECT_EQ(*combo.selectedIndex, c.after) << c.entry;
        if (c.hello)
            EXPECT_EQ(tr_label("Hello"), c.hello) << c.entry;
        else
            EXPECT_TRUE(g_labelTranslations.empty()) << c.entry;
    }
}

TEST_F(UIStateFileTest, FileThatCannotBeRunOrHasNoTableChangesNothing) {
    auto& drag = Add<UIDragFloat3>("Position");
    auto& slider = Add<UISliderFloat>("Gain");
    // In the second and third cases ui_state is already assigned when the script fails, yet
    // nothing may be applied. The endless loop must be cut off by the loader, or the test would
    // hang.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"ui_state = { Gain = 0.5,", "[LoadUIState] Lua load error: "},
        {"ui_state = { Gain = 0.5 }; error('late')", "[LoadUIState] Lua load error: "},
        {"ui_state = { Gain = 0.5 }; while true do end", "[LoadUIState] Lua load error: "},
        {"state = { Gain = 0.5 }", "[LoadUIState] 'ui_state' not found!\n"},
    };
    for (const auto& c : cases) {
        *drag.value = {1.0f, 2.0f, 3.0f};
        *slider.value = 0.25f;
        root.Write("ui_state.lua", c.text);
        testing::internal::CaptureStderr();
        LoadUIState(path);
        // Only the start is compared, since Lua's own error text follows the prefix.
        EXPECT_TRUE(testing::internal::GetCapturedStderr().starts_with(c.message)) << c.text;
        EXPECT_EQ(*drag.value, (std::array<float, 3>{1.0f, 2.0f, 3.0f})) << c.text;
        EXPECT_EQ(*slider.value, 0.25f) << c.text;
    }
}

// The shell's commands reach "ui_state.lua" in the working folder from library load on.
TEST_F(UIStateFileTest, ShellCommandsSaveAndLoadTheStateFile) {
    auto& slider = Add<UISliderFloat>("Gain");
    *slider.value = 0.5f;
    g_changedStateKeys = {"Gain"};
    SaveUIState();
    // The commands take no path, so the file lands in the working folder.
    EXPECT_TRUE(std::filesystem::exists(root.path() / "bin/ui_state.lua"));
    *slider.value = 0.0f;
    LoadState();
    EXPECT_EQ(*slider.value, 0.5f);
}

}  // namespace
