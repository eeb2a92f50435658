// Console commands: longest-prefix matching, the exact warning/error texts with
// their fixed locations, and get/set/listvars over the global variable registry.
#include "orvCore/console_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "orvCore/logger.h"
#include "orvCore/variable_registry.h"
#include "orvCore/vec_types.h"

namespace {

// A copy of one log entry, cut down to what the tests compare.
struct Logged {
    LogLevel level;
    std::string message;
};

// Registers one global of every type over storage owned by the fixture.
class ConsoleTest : public ::testing::Test {
protected:
    // The registry is global, so it is emptied before this fixture's variables go in. Clearing the
    // log comes last, so nothing logged during the setup reaches a test.
    void SetUp() override {
        GetVarRegistry().clear();
        RegisterVariable("flag", &flag, VarType::Bool);
        RegisterVariable("count", &count, VarType::Int);
        RegisterVariable("speed", &speed, VarType::Float);
        RegisterVariable("title", &title, VarType::String);
        RegisterVariable("ids", &ids, VarType::VectorInt);
        RegisterVariable("names", &names, VarType::VectorString);
        RegisterVariable("pos", &pos, VarType::Vec3);
        RegisterVariable("uv", &uv, VarType::Vec2);
        // No address-of here: the array already decays to a pointer to its first float.
        RegisterVariable("tint", tint, VarType::Float4);
        ConsoleCommands::InitBuiltInCommands();
        LOG.ClearLogs();
    }
    // The registry holds pointers to members of this fixture, which is destroyed after each test.
    // Clearing it keeps later lookups from following dangling pointers.
    void TearDown() override { GetVarRegistry().clear(); }

    // Runs one line and returns what it logged, value suffix removed.
    std::vector<Logged> Run(const std::string& line) {
        // Dropping older entries first means the returned list belongs to this line alone.
        LOG.ClearLogs();
        ConsoleCommands::ExecuteCommand(line);
        std::vector<Logged> out;
        for (const auto& entry : LOG.GetLogs()) {
            // The last occurrence is taken, so an earlier one inside the message survives. Without
            // a suffix rfind gives npos, and substr(0, npos) keeps the whole message.
            const std::size_t suffix = entry.message.rfind(" | Value: ");
            out.push_back({entry.level, entry.message.substr(0, suffix)});
        }
        return out;
    }
    void ExpectOne(const std::string& line, LogLevel level, const std::string& message) {
        const std::vector<Logged> logged = Run(line);
        // Has to be an ASSERT, since the next checks index logged[0]. Streaming the line names the
        // failing command when a test runs many.
        ASSERT_EQ(logged.size(), 1u) << line;
        EXPECT_EQ(logged[0].level, level) << line;
        EXPECT_EQ(logged[0].message, message) << line;
    }

    // These starting values are what the get test prints and what the failed set calls must leave
    // unchanged, so changing one means changing those expectations.
    bool flag = false;
    int count = 5;
    float speed = 1.5f;
    std::string title = "plate";
    std::vector<int> ids{1, 2};
    std::vector<std::string> names{"a", "b"};
    Vec3 pos{1.0f, 2.0f, 3.0f};
    Vec2 uv{0.5f, 0.25f};
    float tint[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

TEST_F(ConsoleTest, LongestRegisteredPrefixWins) {
    std::vector<std::string> seen;
    std::string which;
    // Both handlers capture locals of this test by reference and stay in the table after it ends,
    // so no other test may run "show" or "show grid".
    ConsoleCommands::RegisterCommand("show",
                                     [&](const std::vector<std::string>& a) { which = "show", seen = a; });
    ConsoleCommands::RegisterCommand("show grid",
                                     [&](const std::vector<std::string>& a) { which = "grid", seen = a; });

    EXPECT_TRUE(Run("show grid on").empty());
    EXPECT_EQ(which, "grid");
    // Words that matched the command name are not passed on; the handler gets only what follows
    // them.
    EXPECT_EQ(seen, std::vector<std::string>{"on"});

    Run("  show \t grid  ");  // runs of blanks separate words
    EXPECT_EQ(which, "grid");
    EXPECT_TRUE(seen.empty());

    // Matching goes by whole words: "gridlines" begins with "grid" but is another word, so the
    // search falls back to "show" and passes both words as arguments.
    Run("show gridlines x");
    EXPECT_EQ(which, "show");
    EXPECT_EQ(seen, (std::vector<std::string>{"gridlines", "x"}));
}

TEST_F(ConsoleTest, UnmatchedAndBlankLines) {
    // The table is process-wide and has no removal, so each test uses names of its own.
    ConsoleCommands::RegisterCommand("view grid", [](const std::vector<std::string>&) {});
    // A line that is only the beginning of a registered name does not match it.
    ExpectOne("view", LogLevel::WARNING,
              "File: orvConsoleCommands, Line: 41 | Description: Unknown command: view");
    // A command must start at the first word, so the "view grid" further on is not found. The
    // warning names just that first word, without the leading blanks.
    ExpectOne("  nope view grid", LogLevel::WARNING,
              "File: orvConsoleCommands, Line: 41 | Description: Unknown command: nope");
    EXPECT_TRUE(Run("").empty());
    EXPECT_TRUE(Run(" \t\n ").empty());
}

TEST_F(ConsoleTest, RegisteringAgainReplacesAndHandlerExceptionsReachTheCaller) {
    int calls = 0;
    ConsoleCommands::RegisterCommand("boom",
                                     [](const std::vector<std::string>&) { throw std::runtime_error("x"); });
    // Called directly instead of through Run, because the exception is expected to pass straight
    // out of ExecuteCommand.
    EXPECT_THROW(ConsoleCommands::ExecuteCommand("boom"), std::runtime_error);
    ConsoleCommands::RegisterCommand("boom", [&](const std::vector<std::string>&) { ++calls; });
    ConsoleCommands::ExecuteCommand("boom");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ConsoleCommands::GetRegisteredCommands().count("boom"), 1u);
}

TEST_F(ConsoleTest, GetReportsUsageMissingNamesAndValues) {
    struct Case {
        const char* line;
        LogLevel level;
        const char* message;
    };
    // Extra words after the name are ignored, as in "get count extra". Vector and float-array
    // types are found but have no text form here, so their line ends after "= ".
    const Case cases[] = {
        {"get", LogLevel::WARNING, "File: orvConsoleCommands, Line: 59 | Description: Usage: get <varName>"},
        {"get nope", LogLevel::ERROR,
         "File: orvConsoleCommands, Line: 67 | Description: Variable not found: nope"},
        {"get flag", LogLevel::INFO, "flag = false"},
        {"get count extra", LogLevel::INFO, "count = 5"},
        {"get speed", LogLevel::INFO, "speed = 1.5"},
        {"get title", LogLevel::INFO, "title = plate"},
        {"get ids", LogLevel::INFO, "ids = "},
        {"get names", LogLevel::INFO, "names = "},
        {"get pos", LogLevel::INFO, "pos = "},
        {"get uv", LogLevel::INFO, "uv = "},
        {"get tint", LogLevel::INFO, "tint = "},
    };
    for (const Case& c : cases) ExpectOne(c.line, c.level, c.message);
}

// Registered without storage: `set` already refused it, `get` used to read through null.
TEST_F(ConsoleTest, GetOnNullStorageShowsNothing) {
    for (const VarType type : {VarType::Bool, VarType::Int, VarType::Float, VarType::String, VarType::Vec3}) {
        RegisterVariable("hollow", nullptr, type);
        // Still INFO, not ERROR: the name is found and only the value is blank.
        ExpectOne("get hollow", LogLevel::INFO, "hollow = ");
    }
}

// The split and the prefix search used to cost the square of the word count (a 200 KB
// line took a minute); now a long line is handled in well under a second.
TEST_F(ConsoleTest, LongLinesCostTheirLength) {
    std::size_t received = 0;
    ConsoleCommands::RegisterCommand("bulk load",
                                     [&](const std::vector<std::string>& a) { received = a.size(); });
    std::string words;
    // Two characters a word make a line of 200,000 characters with 100,000 words.
    for (int i = 0; i < 100000; ++i) words += "w ";
    // The timed span covers both routes: a line that matches nothing, and one whose words are all
    // handed to a handler.
    const auto start = std::chrono::steady_clock::now();
    ExpectOne(words, LogLevel::WARNING,
              "File: orvConsoleCommands, Line: 41 | Description: Unknown command: w");
    Run("bulk load " + words);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // The two words of the command name are not counted among the arguments.
    EXPECT_EQ(received, 100000u);
}

TEST_F(ConsoleTest, SetConvertsByTypeOrReportsTheFailure) {
    // The shared start of each conversion error; the variable name is appended to it.
    const std::string failed =
        "File: orvConsoleCommands, Line: 117 | Description: Failed to convert value for: ";
    ExpectOne("set", LogLevel::WARNING,
              "File: orvConsoleCommands, Line: 87 | Description: Usage: set <varName> <value>");
    ExpectOne("set count", LogLevel::WARNING,
              "File: orvConsoleCommands, Line: 87 | Description: Usage: set <varName> <value>");
    ExpectOne("set nope 1", LogLevel::ERROR,
              "File: orvConsoleCommands, Line: 97 | Description: Variable not found: nope");

    // The failures cover text without a number, a number too large for int, a bad first character
    // and too few components. Float4 is refused even with four well-formed numbers.
    ExpectOne("set count abc", LogLevel::ERROR, failed + "count");
    ExpectOne("set count 99999999999", LogLevel::ERROR, failed + "count");
    ExpectOne("set speed x1", LogLevel::ERROR, failed + "speed");
    ExpectOne("set pos 4,5", LogLevel::ERROR, failed + "pos");
    ExpectOne("set uv x", LogLevel::ERROR, failed + "uv");
    ExpectOne("set tint 1,2,3,4", LogLevel::ERROR, failed + "tint");
    // None of the failed calls may have touched the storage, so every value is still the fixture's
    // starting one.
    EXPECT_EQ(count, 5);
    EXPECT_EQ(speed, 1.5f);
    EXPECT_EQ(pos.x, 1.0f);  // a partial write would show 4, 5
    EXPECT_EQ(pos.y, 2.0f);
    EXPECT_EQ(pos.z, 3.0f);
    EXPECT_EQ(uv.x, 0.5f);
    EXPECT_EQ(tint[1], 1.0f);

    // The leading number is used and the rest of the word dropped, so "12abc" stores 12. The log
    // echoes the typed word, not the stored value, and further words are ignored.
    ExpectOne("set count 12abc ignored", LogLevel::INFO, "Set count = 12abc");
    EXPECT_EQ(count, 12);
    ExpectOne("set flag 1", LogLevel::INFO, "Set flag = 1");
    EXPECT_TRUE(flag);
    // The flag is true from the step before, so false proves that "TRUE" was converted and not
    // rejected. Upper case does not count as true.
    Run("set flag TRUE");
    EXPECT_FALSE(flag);
    Run("set speed -2.25");
    EXPECT_EQ(speed, -2.25f);
    Run("set title dome");
    EXPECT_EQ(title, "dome");
    ExpectOne("set pos 4,5,6", LogLevel::INFO, "Set pos = 4,5,6");
    EXPECT_EQ(pos.y, 5.0f);
    Run("set uv 7,8");
    EXPECT_EQ(uv.y, 8.0f);
    // List pieces that are not integers are skipped, including the empty one, and the result
    // replaces the old {1, 2}.
    Run("set ids 3,x,,4");
    EXPECT_EQ(ids, (std::vector<int>{3, 4}));
    // Unlike integers, an empty piece is a valid string and keeps its place in the list.
    Run("set names a,,b");
    EXPECT_EQ(names, (std::vector<std::string>{"a", "", "b"}));
}

TEST_F(ConsoleTest, ListVarsNamesScalarTypesOnly) {
    // SetUp has filled the registry, so it is emptied again to reach the message for no variables.
    GetVarRegistry().clear();
    ExpectOne("listvars", LogLevel::INFO, "No registered variables.");

    RegisterVariable("count", &count, VarType::Int);
    RegisterVariable("pos", &pos, VarType::Vec3);
    const std::vector<Logged> logged = Run("listvars");
    // One heading plus one line for each of the two variables; the indexing below relies on this
    // count.
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_EQ(logged[0].message, "Registered Variables:");
    std::vector<std::string> lines{logged[1].message, logged[2].message};
    // Sorted so that the test does not depend on the order in which the registry lists its
    // variables.
    std::sort(lines.begin(), lines.end());
    // Vec3 has no type name in the listing, so its brackets stay empty.
    EXPECT_EQ(lines, (std::vector<std::string>{"  count (int)", "  pos ()"}));
    for (const Logged& entry : logged) EXPECT_EQ(entry.level, LogLevel::INFO);
}

}  // namespace
