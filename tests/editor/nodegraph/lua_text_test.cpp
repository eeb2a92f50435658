// Lua literals: every string and every finite number written reads back exactly in Lua.
#include "orvEditor/lua_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "orvLua/orvlua.h"

namespace {

// What Lua reads from "return " + literal.
template <class T>
std::optional<T> ReadBack(const std::string& literal) {
    orvlua::State state;
    const orvlua::RunResult run = orvlua::RunChunk(state, "return " + literal, "=literal");
    // An empty result never equals a caller's expected value, so a literal that Lua rejects fails
    // the comparison there instead of indexing an empty results list.
    if (!run.Ok() || run.results.empty()) return std::nullopt;
    return run.results[0].Get<T>();
}

TEST(LuaText, QuotedStringsReadBackByteForByte) {
    std::string everyByte;
    for (int c = 0; c < 256; ++c) everyByte += static_cast<char>(c);
    // Lua's decimal escapes take up to three digits, so a zero byte before "12" must not be
    // written as \0, which would read back as \012, a newline. The explicit length 6 keeps the
    // text past its zero byte.
    const std::string cases[] = {
        "",
        "plain",
        "say \"hi\"",
        "back\\slash\\",
        "line\nbreak\r\n",
        std::string("nul\0"
                    "12",
                    6),
        "\x01"
        "9",
        "]]==]",
        "ünïcode",
        everyByte,
    };
    for (const std::string& text : cases) {
        const std::string literal = LuaQuote(text);
        // A raw newline would end a quoted Lua string early, so it has to be escaped.
        EXPECT_EQ(literal.find('\n'), std::string::npos);
        EXPECT_EQ(ReadBack<std::string>(literal), text) << literal;
    }
    EXPECT_EQ(LuaQuote("a\"b\\c"), "\"a\\\"b\\\\c\"");
}

TEST(LuaText, NumbersReadBackExactlyAndIntegersStayIntegers) {
    // The values include a subnormal (2.5e-310), 2^53, and whole numbers both inside (2.0e18) and
    // beyond (-1e30) the 64-bit integer range.
    const double cases[] = {0.0,   5.0, -7.0, 0.1, 1.0 / 3.0, 2.5e-310, 1e300, -1e30, 9007199254740992.0,
                            2.0e18};
    for (double value : cases) {
        const std::optional<std::string> literal = LuaNumber(value);
        ASSERT_TRUE(literal) << value;
        EXPECT_EQ(ReadBack<double>(*literal), value) << *literal;
    }
    EXPECT_EQ(LuaNumber(5.0), "5");
    // Widened to double, 0.1f is 0.10000000149011612, so the short text depends on the digits
    // being chosen at float precision.
    EXPECT_EQ(LuaNumber(0.1f), "0.1");
    EXPECT_EQ(LuaNumber(2.5f), "2.5");
    EXPECT_EQ(LuaNumber(std::numeric_limits<double>::infinity()), std::nullopt);
    EXPECT_EQ(LuaNumber(std::nanf("")), std::nullopt);
}

TEST(LuaText, OnlyAWholeFiniteNumberParses) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"2.5", 2.5},
        {" 7 ", 7.0},
        {"+3", 3.0},
        {"-1e3", -1000.0},
        {"", std::nullopt},
        {"2.5x", std::nullopt},
        {"+-3", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1e400", std::nullopt},
        {"0x10", std::nullopt},
        {"1,5", std::nullopt},
    };
    // Two empty optionals compare equal, so rejected texts such as 1e400, which overflows a
    // double, share this check.
    for (const auto& c : cases) EXPECT_EQ(ParseWholeNumber(c.text), c.value) << c.text;
}

}  // namespace
