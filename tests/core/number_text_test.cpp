// Tests of the locale-independent number text: the comma scans against the C library's
// own sscanf, and every number reader and writer of the core under a comma-decimal locale.
#include "orvCore/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "comma_locale.h"
#include "orvCore/config.h"
#include "orvCore/console_commands.h"
#include "orvCore/expression.h"
#include "orvCore/logger.h"
#include "orvCore/variable_registry.h"

namespace {

// Feeds the same strings to the comma scanner and to sscanf and compares the count and all three
// value slots, then repeats the scanner half under a comma-decimal locale. The sscanf results for
// that second pass are collected before the locale changes, because sscanf follows it. The rest of
// the second test sends numbers through the parsers, formatters, config, variable registry,
// console commands, logger and expression evaluator. Registry and log are global state, so the
// test clears them at the points where a later check depends on their contents.
struct Scan {
    int count = 0;
    // Slots a scan does not reach keep -7, so comparing all three also catches a write beyond the
    // reported count.
    float values[3] = {-7.0f, -7.0f, -7.0f};  // a value no case reads
};

// The byte comparison tells -0 from +0, which == would treat as equal. The second half accepts two
// NaNs whose sign or payload bits differ.
bool SameFloat(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

// What sscanf itself reads in the current (C) locale.
Scan Reference(const std::string& text, int count) {
    Scan scan;
    // With two conversions in the format, the third pointer passed below is simply ignored and
    // values[2] stays -7.
    const char* format = count == 3 ? "%f,%f,%f" : "%f,%f";
    // sscanf returns EOF, a negative number, when the text ends before the first conversion, as
    // for "". The clamp turns that into 0 so it can be compared with the scanner's count.
    scan.count =
        std::max(0, std::sscanf(text.c_str(), format, &scan.values[0], &scan.values[1], &scan.values[2]));
    return scan;
}

Scan Ours(const std::string& text, int count) {
    Scan scan;
    scan.count = orv::ScanCommaFloats(text, count, scan.values);
    return scan;
}

void ExpectSame(const Scan& ours, const Scan& reference, const std::string& text) {
    // A fatal assertion leaves only this helper, so the calling loop still goes on to the next
    // case.
    ASSERT_EQ(ours.count, reference.count) << '"' << text << '"';
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(SameFloat(ours.values[i], reference.values[i])) << text << " #" << i;
}

// Where sscanf's "%f" and strtof part ways (a dangling exponent, "nan(...)"), and the usual.
const std::vector<std::string> kScanCases = {
    "1e,2,3",
    "1e+,2,3",
    "1.5e-3,2e,3",
    "nan(abc),1,2",
    "nan(),1,2",
    "nan(a b),1,2",
    "1,2,3",
    " 1, 2, 3",
    "1 ,2,3",
    "1,2",
    "",
    ",",
    "1,,3",
    "-0,+.5,5.",
    ".,1,2",
    "-.e1,1,2",
    "0x1p3,0X.8,0x",
    "0x,1,2",
    "inf,-infinity,nan",
    "infin,1,2",
    "1e999,1e-999,3",
    "1.5,2.5,3.5junk",
    "1e+5,2E-2,3e0",
    "1e5e5,2,3",
    "\t\n1,\v2,\f3",
    "3.4028236e38,1,2",
    "1,2,3,4",
    std::string("1,2\0,3", 6),
    "+-1,2,3",
    "1.2.3,4,5",
};

TEST(NumberText, CommaScansAgreeWithSscanf) {
    for (const std::string& text : kScanCases) {
        // Both widths run on each text: "1,2,3" scanned for two values must report 2 and leave the
        // third slot alone.
        for (const int count : {2, 3}) {
            SCOPED_TRACE(count);
            ExpectSame(Ours(text, count), Reference(text, count), text);
        }
    }
}

// Every reader and writer of numbers in the core, with C and C++ globals set to a locale
// whose decimal mark is a comma: none of them may read or write "2,5".
TEST(NumberText, EveryReaderAndWriterIgnoresTheProcessLocale) {
    // Must come before the locale switch: under a decimal comma sscanf would read
    // "1.5,2.5,3.5junk" as 1, meet the dot where the format wants a comma, and stop with a count
    // of 1.
    std::vector<Scan> references;
    for (const std::string& text : kScanCases) references.push_back(Reference(text, 3));

    orv::test::ScopedCommaLocale comma;
    ASSERT_TRUE(comma.Active()) << comma.Missing();
    char printed[32];
    // Proves that the C library really prints a comma now; without this the checks below could
    // pass with no foreign locale in force.
    std::snprintf(printed, sizeof printed, "%.1f", 2.5);
    ASSERT_STREQ(printed, "2,5") << "the locale is not in force";

    for (std::size_t i = 0; i < kScanCases.size(); ++i)
        ExpectSame(Ours(kScanCases[i], 3), references[i], kScanCases[i]);

    std::size_t consumed = 0;
    // Parsing stops at the first character that cannot continue the number, so "2.5x" consumes 3
    // characters.
    EXPECT_EQ(orv::ParseFloat("2.5x", &consumed), 2.5f);
    EXPECT_EQ(consumed, 3u);
    // The comma ends the number instead of acting as its decimal mark, hence 2 and not 2.5.
    EXPECT_EQ(orv::ParseFloat("2,5"), 2.0f);
    EXPECT_EQ(orv::ParseInt(" -12,5"), -12);
    EXPECT_EQ(orv::FormatFixed(-2.5), "-2.500000");
    EXPECT_EQ(orv::FormatGeneral(1234.5), "1234.5");

    ConfigManager config;
    // The first line carries a type word before the name and a unit after the value; the lookup is
    // by "speed" alone and yields 1.5.
    std::istringstream file("float speed = 1.5 m\nratio = 0.25\n");
    config.loadFromStream(file);
    EXPECT_EQ(config.getFloat("speed"), 1.5f);
    EXPECT_EQ(config.getFloat("ratio"), 0.25f);
    LOG.ClearLogs();
    config.setFloat("g", 9.81f);
    // The stored text has six fixed decimals, while the log message checked below shows the short
    // form 9.81.
    EXPECT_EQ(config.getConfigValue("g"), "9.810000");
    ASSERT_FALSE(LOG.GetLogs().empty());
    EXPECT_EQ(LOG.GetLogs().back().message, "Set g to 9.81 | Value: 0.000000");

    float speed = 0.0f;
    float position[3] = {};
    std::vector<float> weights;
    GetVarRegistry().clear();
    // The registry writes through the addresses given here, which belong to locals of this test;
    // it is therefore emptied again before they go out of scope.
    RegisterVariable("speed", &speed, VarType::Float);
    RegisterVariable("position", position, VarType::Vec3);
    RegisterVariable("weights", &weights, VarType::VectorFloat);
    SetRegisteredFromString("speed", "0.5");
    SetRegisteredFromString("position", "1.5,2.5,-3.5");
    SetRegisteredFromString("weights", "0.25,1.75");
    EXPECT_EQ(speed, 0.5f);
    EXPECT_EQ(position[1], 2.5f);
    EXPECT_EQ(position[2], -3.5f);
    EXPECT_EQ(weights, (std::vector<float>{0.25f, 1.75f}));

    ConsoleCommands::InitBuiltInCommands();
    ConsoleCommands::ExecuteCommand("set speed 2.25");
    EXPECT_EQ(speed, 2.25f);
    // Drops whatever was logged so far, so that the size check counts only what "get" writes.
    LOG.ClearLogs();
    ConsoleCommands::ExecuteCommand("get speed");
    ASSERT_EQ(LOG.GetLogs().size(), 1u);
    EXPECT_EQ(LOG.GetLogs().back().message, "speed = 2.25 | Value: 0.000000");
    GetVarRegistry().clear();

    LOG.Info("value", 2.5);
    EXPECT_EQ(LOG.GetLogs().back().message, "value | Value: 2.500000");
    // The integer is long enough to show digit grouping, which a stream using the global locale
    // could insert.
    LOG.Stream(LogLevel::INFO) << "streamed " << 1.5f << ' ' << 1234567;
    LOG.Flush(0);
    EXPECT_EQ(LOG.GetLogs().back().message, "streamed 1.5 1234567 | Value: 0.000000");

    // The leading "out" takes no part in the value: 1.5 + 0.25 gives 1.75, which a float holds
    // exactly, so plain equality works.
    const VariantValue sum = EvaluateExpression({"out", "1.5", "+", "0.25"}, {});
    EXPECT_EQ(sum.type, VariantValue::kNumber);
    EXPECT_EQ(sum.number, 1.75f);
    // A quoted operand turns + into joining, and the number enters the text with six decimals.
    const VariantValue joined = EvaluateExpression({"out", "\"x\"", "+", "0.5"}, {});
    EXPECT_EQ(joined.text, "x0.500000");
}

}  // namespace
