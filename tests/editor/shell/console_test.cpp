// The console: dispatch of entered lines (a table), suggestions and their keys, the input
// line driven by scripted frames, and the log view's filter and follow rules.
#include "orvEditor/console.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "orvCore/console_commands.h"
#include "orvCore/variable_registry.h"
#include "orvEditor/editor_variables.h"
#include "orvEditor/function_registry.h"
#include "shell_frames.h"

namespace {

using shelltest::Contains;
using shelltest::FindWindow;
using shelltest::HeadlessInput;

constexpr int kUp = 515, kDown = 516, kEnter = 525;

struct Logged {
    LogLevel level;
    std::string text;  // a part of the message
};

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetRegisteredVar<bool>("EnableDebugMode") = true;
        RegisterVariable("test.zqspeed", &speed, VarType::Int);
        RegisterVariable("zqflag", &flag, VarType::Bool);
        RegisterVariable("zqratio", &ratio, VarType::Float);
        RegisterVariable("ui.zqtitle", &title, VarType::String);
        RegisterVariable("ui.zqposition", &speed, VarType::Int);
        RegisterVariable("a.xzqpos", &speed, VarType::Int);
        ConsoleCommands::RegisterCommand("zqposCmd", [](const auto&) {});
        ConsoleCommands::RegisterCommand("xzqposCmd", [](const auto&) {});
        auto& registry = GetFunctionRegistry();
        registeredBefore = registry.size();
        Add("zqecho", 2, [this](const std::vector<std::string>& args) {
            echoed = args;
            return VariantValue();
        });
        Add("zqyes", 0, [](const auto&) { return VariantValue::FromBool(true); });
        Add("zqno", 0, [](const auto&) { return VariantValue::FromBool(false); });
        Add("zqboom", 0, [](const auto&) -> VariantValue { throw std::runtime_error("bad input"); });
        registry.push_back(FunctionDescriptor{"zqnothing", 0, {}, "void", {}, {}, {}, {}});
        Add("zqposFn", 0, [](const auto&) { return VariantValue(); });
        Add("zqposFn", 0, [](const auto&) { return VariantValue(); });
        Add("xzqposFn", 0, [](const auto&) { return VariantValue(); });
        ResetConsole();
        LOG.ClearLogs();
    }
    void TearDown() override {
        auto& registry = GetFunctionRegistry();
        registry.erase(registry.begin() + static_cast<std::ptrdiff_t>(registeredBefore), registry.end());
        for (const char* name :
             {"test.zqspeed", "zqflag", "zqratio", "ui.zqtitle", "ui.zqposition", "a.xzqpos"})
            GetVarRegistry().erase(name);
        ResetConsole();
        for (auto& [level, shown] : GetConsoleState().levelFilter) shown = true;
        GetRegisteredVar<bool>("EnableDebugMode") = false;
    }

    void Add(const std::string& name, std::uint64_t count, FunctionInvoker invoker) {
        GetFunctionRegistry().push_back(FunctionDescriptor{name,
                                                           count,
                                                           std::move(invoker),
                                                           "void",
                                                           std::vector<std::string>(count, "a"),
                                                           std::vector<std::string>(count, "string"),
                                                           {},
                                                           {}});
    }

    static void ResetConsole() {
        ConsoleState& state = GetConsoleState();
        state.input[0] = '\0';
        state.lastInput.clear();
        state.suggestions.clear();
        state.selected = -1;
        state.filterOpen = false;
        state.refocus = false;
    }

    std::string Draw(const HeadlessInput& input = {}) {
        return frames.Frame(input, [] { g_console->DrawConsole(); });
    }
    static void DrawConsole() { g_console->DrawConsole(); }
    // A click beside the console: no text field has the keyboard, so the line can be set.
    void LeaveTheLine() { frames.Click(ImVec2(1000, 600), DrawConsole); }
    ImVec2 InputCentre() const {
        const ConsoleState& s = GetConsoleState();
        return ImVec2(s.inputMin.x + 20, s.inputMin.y + s.inputSize.y * 0.5f);
    }

    int speed = 3;
    bool flag = false;
    float ratio = 1.5f;
    std::string title = "old";
    std::vector<std::string> echoed;
    std::size_t registeredBefore = 0;
    shelltest::ShellFrames frames;
};

bool HasEntry(const Logged& wanted) {
    for (const auto& entry : LOG.GetLogs())
        if (entry.level == wanted.level && Contains(entry.message, wanted.text)) return true;
    return false;
}

bool AnyEntryHas(const std::string& text) {
    for (const auto& entry : LOG.GetLogs())
        if (Contains(entry.message, text)) return true;
    return false;
}

TEST_F(ConsoleTest, EnteredLinesReachVariablesFunctionsAndCommands) {
    const struct Case {
        const char* line;
        std::vector<Logged> logs;
        const char* absent;  // a text no entry may hold ("" for none)
        int speed;
        bool flag;
        float ratio;
        const char* title;
    } cases[] = {
        {"zqspeed = 4", {{LogLevel::INFO, "Set zqspeed = 4"}}, "", 4, false, 1.5f, "old"},
        {"zqspeed 5 ignored", {{LogLevel::INFO, "Set zqspeed = 5"}}, "", 5, false, 1.5f, "old"},
        {"zqspeed", {{LogLevel::INFO, "zqspeed = 5"}}, "Set", 5, false, 1.5f, "old"},
        {"zqspeed = x9",
         {{LogLevel::ERROR, "Invalid value for variable: zqspeed"}},
         "Set",
         5,
         false,
         1.5f,
         "old"},
        {"zqspeed = 99999999999",
         {{LogLevel::ERROR, "Invalid value for variable: zqspeed"}},
         "Set",
         5,
         false,
         1.5f,
         "old"},
        {"zqspeed=  12abc", {{LogLevel::INFO, "Set zqspeed = 12abc"}}, "", 12, false, 1.5f, "old"},
        {" zqspeed = 1", {{LogLevel::WARNING, "Unknown command: zqspeed"}}, "Executed command", 12, false, 1.5f,
         "old"},
        {"zqposCmd on",
         {{LogLevel::INPUT, "Executed command: zqposCmd on"}},
         "Unknown command",
         12,
         false,
         1.5f,
         "old"},
        {"zqflag = 1", {{LogLevel::INFO, "Set zqflag = 1"}}, "", 12, true, 1.5f, "old"},
        {"zqflag = yes", {{LogLevel::INFO, "Set zqflag = yes"}}, "", 12, false, 1.5f, "old"},
        {"zqflag=true", {}, "", 12, true, 1.5f, "old"},
        {"zqflag=true ", {{LogLevel::INFO, "Set zqflag = true "}}, "", 12, false, 1.5f, "old"},
        {"zqflag", {{LogLevel::INFO, "zqflag = false"}}, "", 12, false, 1.5f, "old"},
        {"zqratio = 2.25", {}, "", 12, false, 2.25f, "old"},
        {"zqratio", {{LogLevel::INFO, "zqratio = 2.25"}}, "", 12, false, 2.25f, "old"},
        {"zqtitle = a b  ", {{LogLevel::INFO, "Set zqtitle = a b  "}}, "", 12, false, 2.25f, "a b  "},
        {"zqyes", {{LogLevel::INFO, "zqyes(...) returned true"}}, "", 12, false, 2.25f, "a b  "},
        {"zqno", {{LogLevel::INFO, "zqno(...) executed"}}, "", 12, false, 2.25f, "a b  "},
        {"zqecho one two", {{LogLevel::INFO, "zqecho(...) executed"}}, "", 12, false, 2.25f, "a b  "},
        // An unknown command gets one answer: the warning, not also "Executed command".
        {"zqecho one", {{LogLevel::WARNING, "Unknown command: zqecho"}}, "xecuted", 12, false, 2.25f, "a b  "},
        {"help",
         {{LogLevel::WARNING, "Unknown command: help"}},
         "Executed command",
         12,
         false,
         2.25f,
         "a b  "},
        {"zqboom",
         {{LogLevel::ERROR, "zqboom(...) failed: bad input"}},
         "executed",
         12,
         false,
         2.25f,
         "a b  "},
        {"zqnothing",
         {{LogLevel::ERROR, "zqnothing(...) failed: no invoker"}},
         "",
         12,
         false,
         2.25f,
         "a b  "},
        {"", {}, "Executed command", 12, false, 2.25f, "a b  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        LOG.ClearLogs();
        RunConsoleLine(c.line);
        for (const Logged& wanted : c.logs) EXPECT_TRUE(HasEntry(wanted)) << wanted.text;
        if (*c.absent) {
            EXPECT_FALSE(AnyEntryHas(c.absent));
        }
        EXPECT_EQ(speed, c.speed);
        EXPECT_EQ(flag, c.flag);
        EXPECT_FLOAT_EQ(ratio, c.ratio);
        EXPECT_EQ(title, c.title);
    }
    EXPECT_EQ(echoed, (std::vector<std::string>{"one", "two"}));
}

// Commands and functions match by prefix, variables anywhere in their short name; each
// group in its registry's order, duplicates kept. Up from none selects count - 2.
TEST_F(ConsoleTest, SuggestionsAndTheirKeys) {
    std::snprintf(GetConsoleState().input, 256, "zqpos extra");
    Draw();
    std::vector<std::string> expected = {"[script] zqposCmd"};
    for (const auto& [key, var] : GetVarRegistry()) {
        if (key == "ui.zqposition") expected.push_back("[var] zqposition");
        if (key == "a.xzqpos") expected.push_back("[var] xzqpos");
    }
    expected.insert(expected.end(), {"[func:args] zqposFn", "[func:args] zqposFn"});
    const ConsoleState& state = GetConsoleState();
    EXPECT_EQ(state.suggestions, expected);

    std::snprintf(GetConsoleState().input, 256, "zqpos");  // 5 suggestions
    Draw();
    ASSERT_EQ(state.suggestions.size(), 5u);
    const struct {
        int key;
        int selected;
    } steps[] = {{kUp, 3}, {kDown, 4}, {kDown, 0}, {kUp, 4}, {kDown, 0}};
    for (const auto& step : steps) {
        frames.Key(step.key, DrawConsole);
        EXPECT_EQ(state.selected, step.selected) << "key " << step.key;
    }

    LeaveTheLine();  // the line took the keyboard when the console opened
    std::snprintf(GetConsoleState().input, 256, "zqyes");  // one suggestion
    Draw();
    ASSERT_EQ(state.suggestions.size(), 1u);
    frames.Key(kUp, DrawConsole);
    EXPECT_EQ(state.selected, 0);
}

// The line takes the keyboard when the console opens and again after each Enter, so lines
// are typed one after another without a click; Enter pressed elsewhere runs nothing.
TEST_F(ConsoleTest, TheLineHasTheKeyboardOnOpeningAndAfterEachEnter) {
    frames.Frame({}, [] {});  // a frame without the console: the next one opens it
    Draw();
    Draw();
    for (const char* line : {"zqspeed 7", "zqspeed 8"}) {
        SCOPED_TRACE(line);
        HeadlessInput typing;
        typing.typed = line;
        Draw(typing);
        EXPECT_STREQ(GetConsoleState().input, line);
        frames.Key(kEnter, DrawConsole);
        EXPECT_STREQ(GetConsoleState().input, "");
        EXPECT_TRUE(GetConsoleState().suggestions.empty());
        Draw();
    }
    EXPECT_EQ(speed, 8);

    LeaveTheLine();
    std::snprintf(GetConsoleState().input, 256, "zqspeed 9");
    frames.Key(kEnter, DrawConsole);
    EXPECT_EQ(speed, 8);
    EXPECT_STREQ(GetConsoleState().input, "zqspeed 9");
}

// Accepting a suggestion, by Enter or by a click in the overlay, puts the bare name in the
// line and gives it the focus, so typing goes on there.
TEST_F(ConsoleTest, AcceptedSuggestionFillsTheLineAndKeepsTyping) {
    for (const bool byClick : {false, true}) {
        SCOPED_TRACE(byClick ? "click" : "enter");
        ResetConsole();
        Draw();
        frames.Click(InputCentre(), DrawConsole);
        HeadlessInput typing;
        typing.mousePos = InputCentre();
        typing.typed = "zqy";
        Draw(typing);
        ASSERT_EQ(GetConsoleState().suggestions, std::vector<std::string>{"[func:args] zqyes"});
        if (byClick) {
            const ImGuiWindow* overlay = FindWindow("##AutocompleteOverlay");
            ASSERT_NE(overlay, nullptr);
            ASSERT_TRUE(overlay->Active);
            frames.Click(ImVec2(overlay->Pos.x + 20, overlay->Pos.y + overlay->Size.y * 0.5f), DrawConsole);
        } else {
            frames.Key(kDown, DrawConsole);
            frames.Key(kEnter, DrawConsole);
        }
        EXPECT_STREQ(GetConsoleState().input, "zqyes");
        EXPECT_TRUE(GetConsoleState().suggestions.empty());
        Draw();  // asks for the focus
        Draw();  // which arrives
        HeadlessInput more;
        more.typed = "!";
        Draw(more);
        EXPECT_STREQ(GetConsoleState().input, "zqyes!");
    }
}

TEST_F(ConsoleTest, LogViewDrawsTextAsIsAndOnlyShownLevels) {
    LOG.String("100% done %s %n");
    LOG.Info("info line", 0);
    LOG.Log(static_cast<LogLevel>(14), "level fourteen", 0, "", nullptr, 0);
    Draw();  // a new window shows from its second frame
    std::string text = Draw();
    EXPECT_TRUE(Contains(text, "100%done%s%n"));
    EXPECT_TRUE(Contains(text, "infoline"));
    EXPECT_FALSE(Contains(text, "levelfourteen"));

    GetConsoleState().levelFilter[LogLevel::STRING] = false;
    text = Draw();
    EXPECT_FALSE(Contains(text, "100%done"));
    EXPECT_TRUE(Contains(text, "infoline"));
    EXPECT_EQ(LOG.GetLogs().size(), 3u) << "the filter hides, it never drops";

    GetRegisteredVar<bool>("EnableDebugMode") = false;
    EXPECT_FALSE(Contains(Draw(), "infoline"));
}

// Among many lines only those in view are drawn; the view follows new lines while it is at
// the end and stays where the user scrolled to otherwise.
TEST_F(ConsoleTest, LogViewDrawsVisibleLinesAndFollowsTheEnd) {
    for (int i = 0; i < 300; ++i) LOG.String("line " + std::to_string(i) + ".");
    Draw();
    std::string text = Draw();
    EXPECT_TRUE(Contains(text, "line299."));
    EXPECT_FALSE(Contains(text, "line100."));
    ImGuiWindow* view = FindWindow("Console Panel/ConsoleScroll");
    ASSERT_NE(view, nullptr);
    EXPECT_GT(view->ScrollMax.y, 0.0f);
    EXPECT_EQ(view->Scroll.y, view->ScrollMax.y);

    LOG.String("line 300.");
    Draw();
    text = Draw();
    EXPECT_TRUE(Contains(text, "line300.")) << "followed the new line";

    HeadlessInput wheel;  // the user scrolls to the top
    wheel.mousePos = ImVec2(view->Pos.x + 50, view->Pos.y + 50);
    wheel.wheel = 1000.0f;
    Draw(wheel);
    Draw();
    LOG.String("line 301.");
    text = Draw();
    EXPECT_TRUE(Contains(text, "line1."));
    EXPECT_FALSE(Contains(text, "line301."));
    EXPECT_EQ(view->Scroll.y, 0.0f);
}

TEST_F(ConsoleTest, FilterWindowButtonsAndOutsideClick) {
    Draw();
    const ConsoleState& state = GetConsoleState();
    const ImVec2 f(state.inputMin.x + state.inputSize.x + 6 + 16,
                   state.inputMin.y + state.inputSize.y * 0.5f);
    frames.Click(f, DrawConsole);
    ASSERT_TRUE(state.filterOpen);
    Draw();
    const ImGuiWindow* filters = FindWindow("Log Filters");
    ASSERT_TRUE(filters && filters->Active);
    LOG.Info("kept", 0);
    // "None" is the second button of the first row.
    const float rowY = filters->Pos.y + 4 + g_UIContext->GetTextLineHeight() * 0.5f + 3;
    const float allWidth = g_UIContext->CalcTextSize("All").x + 8;
    frames.Click(ImVec2(filters->Pos.x + 8 + allWidth + 6 + 10, rowY), DrawConsole);
    for (const auto& [level, shown] : state.levelFilter) EXPECT_FALSE(shown) << level;
    EXPECT_FALSE(LOG.GetLogs().empty());

    frames.Click(ImVec2(1000, 600), DrawConsole);  // over no window
    EXPECT_FALSE(state.filterOpen);
}

}  // namespace
