// Global variable registry: registration, and text parsed into every storage type.
#include "orvCore/variable_registry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "orvCore/file_io.h"
#include "scratch_folder.h"

namespace {

// Each test registers names of its own: the registry is one process-wide map.
TEST(VariableRegistry, LastRegistrationWins) {
    int first = 1;
    float second = 2.0f;
    // The entry holds the address of the local, so text set later through the name lands in the
    // variable itself.
    RegisterVariable("reg_twice", &first, VarType::Int);
    RegisterVariable("reg_twice", &second, VarType::Float);
    const auto it = GetVarRegistry().find("reg_twice");
    ASSERT_NE(it, GetVarRegistry().end());
    EXPECT_EQ(it->second.ptr, &second);
    EXPECT_EQ(it->second.type, VarType::Float);
    // The text is parsed by the type of the second registration and goes to its address. The first
    // variable keeps 1, so nothing of the old entry is left in use.
    SetRegisteredFromString("reg_twice", "4.5");
    EXPECT_EQ(second, 4.5f);
    EXPECT_EQ(first, 1);
}

TEST(VariableRegistry, LookupIsExactAndUnknownNamesAreIgnored) {
    std::string value = "keep";
    RegisterVariable("Exact_Name", &value, VarType::String);
    SetRegisteredFromString("exact_name", "changed");
    // The trailing space makes this a different key, as names are not trimmed before the lookup.
    SetRegisteredFromString("Exact_Name ", "changed");
    SetRegisteredFromString("no_such_variable", "changed");
    EXPECT_EQ(value, "keep");
    // Setting an unknown name must not add an entry, which a lookup through the map's operator[]
    // would do.
    EXPECT_EQ(GetVarRegistry().count("exact_name"), 0u);
}

TEST(VariableRegistry, BoolIsTrueOnlyForTrueAndOne) {
    bool flag = false;
    RegisterVariable("flag", &flag, VarType::Bool);
    // Only the exact texts "true" and "1" count. Other case, a leading space or a leading zero all
    // give false, and no text is reported as an error.
    const std::vector<std::pair<std::string, bool>> cases = {{"true", true},  {"1", true},   {"TRUE", false},
                                                             {"True", false}, {"", false},   {" true", false},
                                                             {"01", false},   {"yes", false}};
    for (const auto& [text, expected] : cases) {
        // Preset to the opposite of the expected value, so a call that stored nothing would fail
        // the check.
        flag = !expected;
        SetRegisteredFromString("flag", text);
        EXPECT_EQ(flag, expected) << '"' << text << '"';
    }
}

TEST(VariableRegistry, IntAndFloatUsePrefixConversionAndThrowOnFailure) {
    int i = 5;
    float f = 5.0f;
    RegisterVariable("num_i", &i, VarType::Int);
    RegisterVariable("num_f", &f, VarType::Float);
    // Conversion follows std::stoi: leading blanks are skipped and reading stops at the first
    // character that does not fit, so "  12abc" gives 12. The float text "2.5e1x" likewise gives
    // 25.
    SetRegisteredFromString("num_i", "  12abc");
    EXPECT_EQ(i, 12);
    SetRegisteredFromString("num_i", "-7");
    EXPECT_EQ(i, -7);
    SetRegisteredFromString("num_f", "2.5e1x");
    EXPECT_EQ(f, 25.0f);

    EXPECT_THROW(SetRegisteredFromString("num_i", "abc"), std::invalid_argument);
    EXPECT_THROW(SetRegisteredFromString("num_i", ""), std::invalid_argument);
    // The number does not fit a 32-bit int, and 1e99 below is beyond the largest float, about
    // 3.4e38. Both raise out_of_range, unlike text with no number at all, which raises
    // invalid_argument.
    EXPECT_THROW(SetRegisteredFromString("num_i", "99999999999"), std::out_of_range);
    EXPECT_THROW(SetRegisteredFromString("num_f", "x1"), std::invalid_argument);
    EXPECT_THROW(SetRegisteredFromString("num_f", "1e99"), std::out_of_range);
    // Conversion has to finish before the variable is assigned, so the values from the last good
    // texts survive all the failures.
    EXPECT_EQ(i, -7);
    EXPECT_EQ(f, 25.0f);
    try {
        SetRegisteredFromString("num_i", "abc");
    } catch (const std::invalid_argument& e) {
        // This is the message libstdc++ gives its own exception, so the error has to reach the
        // caller as std::stoi threw it, without being wrapped or reworded.
        EXPECT_STREQ(e.what(), "stoi");
    }
}

TEST(VariableRegistry, NumberListsSkipPiecesWithoutANumber) {
    // Both lists start with an element, which shows that new text replaces the contents and does
    // not append to them.
    std::vector<int> ints{9};
    std::vector<float> floats{9.0f};
    RegisterVariable("list_i", &ints, VarType::VectorInt);
    RegisterVariable("list_f", &floats, VarType::VectorFloat);
    SetRegisteredFromString("list_i", "1, 2,x,,3");
    EXPECT_EQ(ints, (std::vector<int>{1, 2, 3}));
    // Each piece is converted by prefix, so "4abc" gives 4 and "-5 " gives -5. The overflowing
    // piece is dropped, whereas the same text for a plain Int variable throws.
    SetRegisteredFromString("list_i", "4abc,-5 ,99999999999");
    EXPECT_EQ(ints, (std::vector<int>{4, -5}));
    SetRegisteredFromString("list_f", " 0.5,1e2,,.25x");
    EXPECT_EQ(floats, (std::vector<float>{0.5f, 100.0f, 0.25f}));
    // Empty text is a valid empty list and clears the vector; it does not leave the old numbers in
    // place.
    SetRegisteredFromString("list_f", "");
    EXPECT_TRUE(floats.empty());
}

TEST(VariableRegistry, StringListsKeepEveryPieceButATrailingOne) {
    std::vector<std::string> list{"old"};
    RegisterVariable("list_s", &list, VarType::VectorString);
    // Pieces are split at commas and not trimmed. A comma at the very end adds no empty piece:
    // "a," gives one piece and "," gives one empty piece, just as repeated std::getline calls with
    // a comma delimiter would.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"a,,b", {"a", "", "b"}}, {" a , b", {" a ", " b"}}, {"a,", {"a"}}, {",", {""}}, {"", {}},
        {",,x", {"", "", "x"}}};
    for (const auto& [text, expected] : cases) {
        SetRegisteredFromString("list_s", text);
        EXPECT_EQ(list, expected) << '"' << text << '"';
    }
}

TEST(VariableRegistry, VectorsScanCommaFormatOrReportAndKeepStorage) {
    float v3[3] = {7, 7, 7};
    float v2[2] = {7, 7};
    RegisterVariable("pos3", v3, VarType::Vec3);
    RegisterVariable("pos2", v2, VarType::Vec2);

    // Blanks before a number are accepted, but a blank before a comma is not: "1 ,2,3" is among
    // the bad values below.
    SetRegisteredFromString("pos3", "1, 2, 3");
    EXPECT_EQ(v3[0], 1.0f);
    EXPECT_EQ(v3[2], 3.0f);
    // Text after the last number is ignored, so "4junk" still gives 4.
    SetRegisteredFromString("pos2", "-1.5,4junk");
    EXPECT_EQ(v2[0], -1.5f);
    EXPECT_EQ(v2[1], 4.0f);

    // Start from numbers no bad value holds, so a partial write would show.
    SetRegisteredFromString("pos3", "7.5,8.5,9.5");
    // The value "4,5,x" fails only at its third number. The storage must still read 7.5, 8.5, 9.5,
    // so all numbers have to be parsed before the first one is written.
    for (const std::string bad : {"1,2", "1 ,2,3", "", "a,b,c", "4,5,x"}) {
        testing::internal::CaptureStderr();
        SetRegisteredFromString("pos3", bad);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "[SetRegisteredFromString] vec3 parse failed for 'pos3' = \"" + bad + "\"\n");
        EXPECT_EQ(v3[0], 7.5f) << bad;
        EXPECT_EQ(v3[1], 8.5f) << bad;
        EXPECT_EQ(v3[2], 9.5f) << bad;
    }
    testing::internal::CaptureStderr();
    // The text consists of printf conversions and must come back unchanged in the message, so it
    // has to be printed as an argument and never used as the format.
    SetRegisteredFromString("pos2", "%s%n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[SetRegisteredFromString] vec2 parse failed for 'pos2' = \"%s%n\"\n");
    testing::internal::CaptureStderr();
    // The first number parses and the second is absent, which is still a failure: the 3 must not
    // replace the stored -1.5.
    SetRegisteredFromString("pos2", "3,");
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
    EXPECT_EQ(v2[0], -1.5f);
    EXPECT_EQ(v2[1], 4.0f);
}

TEST(VariableRegistry, FourFloatsAndUnknownCodesAreLeftAlone) {
    float four[4] = {1, 2, 3, 4};
    RegisterVariable("four", four, VarType::Float4);
    RegisterVariable("odd", four, static_cast<VarType>(42));
    // The text set below would parse as a vec3, so the null address has to be noticed before
    // anything is stored.
    RegisterVariable("no_storage", nullptr, VarType::Vec3);
    testing::internal::CaptureStderr();
    SetRegisteredFromString("four", "5,6,7,8");
    SetRegisteredFromString("odd", "5");
    SetRegisteredFromString("no_storage", "1,2,3");
    // All three calls are ignored without a message, in contrast to a vector that fails to parse.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(four[0], 1.0f);
    EXPECT_EQ(four[3], 4.0f);
}

TEST(VariableRegistry, StoreReportsWhetherTextWasTaken) {
    float v2[2] = {0, 0};
    int i = 0;
    // The variable is described in place, so storing text this way needs no registered name.
    EXPECT_TRUE(StoreVariableFromText({v2, VarType::Vec2}, "1,2"));
    EXPECT_FALSE(StoreVariableFromText({v2, VarType::Vec2}, "1"));
    // The storage has room for two floats only, so Float4 must be refused before anything is
    // written.
    EXPECT_FALSE(StoreVariableFromText({v2, VarType::Float4}, "1,2,3,4"));
    EXPECT_TRUE(StoreVariableFromText({&i, VarType::Int}, "3"));
    EXPECT_EQ(i, 3);
}

TEST(VariableRegistry, TypeTexts) {
    const std::vector<std::pair<VarType, std::string>> cases = {{VarType::Bool, "bool"},
                                                                {VarType::Int, "int"},
                                                                {VarType::Float, "float"},
                                                                {VarType::String, "string"},
                                                                {VarType::VectorInt, "vector<int>"},
                                                                {VarType::VectorFloat, "vector<float>"},
                                                                {VarType::VectorString, "vector<string>"},
                                                                {VarType::Vec3, "vec3"},
                                                                {VarType::Vec2, "vec2"},
                                                                {VarType::Float4, ""}};
    // Float4 maps to an empty text, the only type in the table without a name.
    for (const auto& [type, text] : cases) EXPECT_EQ(VarTypeText(type), text);
}

// The registration log in the working folder: one "[VAR] name = value" line per name,
// added to what the file holds, never twice; names it could not give back and unknown
// names are left out; nothing is written when no name is new.
TEST(VariableRegistry, RegistrationLogRecordsEachNameOnce) {
    orv::test::ScratchFolder folder;
    // Declared after the folder and so destroyed before it. The log is opened by a relative name,
    // which this makes land in the scratch folder.
    orv::test::ScopedWorkingDirectory inFolder(folder.path());
    bool flag = true;
    int count = 7;
    float ratio = 2.5f;
    // A line break inside the value would split the entry in two, so the log is expected to hold a
    // space in its place.
    std::string title = "two\nlines";
    std::vector<int> list = {1};
    RegisterVariable("log_flag", &flag, VarType::Bool);
    RegisterVariable("log_count", &count, VarType::Int);
    RegisterVariable("log_ratio", &ratio, VarType::Float);
    RegisterVariable("log_title", &title, VarType::String);
    RegisterVariable("log_list", &list, VarType::VectorInt);
    // The name contains the " = " that separates name from value, so reading the line back would
    // yield a different name; this is the one to be left out.
    RegisterVariable("log = odd", &count, VarType::Int);
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the logging starts. With no line end there, the logger must add one before its first entry.
    std::ofstream(kRegistryLogFile) << "[VAR] log_count = 1";  // from an earlier run, no line end

    // The variable log_count holds 7 by now, but its old line with 1 must stay, because a name
    // already in the file is not written again. The repeated log_flag tests the same rule within a
    // single call.
    LogRegisteredVariables({"log_flag", "log_count", "log_ratio", "log_title", "log_list", "log = odd",
                            "log_missing", "log_flag"});
    LogRegisteredVariable("log_ratio");
    std::string log;
    ASSERT_TRUE(orv::ReadRegularFile(kRegistryLogFile, log));
    EXPECT_EQ(log,
              "[VAR] log_count = 1\n"
              "[VAR] log_flag = true\n"
              "[VAR] log_ratio = 2.5\n"
              "[VAR] log_title = two lines\n"
              "[VAR] log_list = \n");
    // The names are read back from the file. An entry with an empty value, such as log_list, still
    // counts as recorded.
    EXPECT_EQ(RegistryLogNames(),
              (std::set<std::string>{"log_count", "log_flag", "log_ratio", "log_title", "log_list"}));
    // The entries hold addresses of this test's locals, so they are removed before those go out of
    // scope.
    for (const char* name : {"log_flag", "log_count", "log_ratio", "log_title", "log_list", "log = odd"})
        GetVarRegistry().erase(name);
}

}  // namespace
