// Tests of table reads: strict typed reads and defaults, texts in Lua's number form,
// numeric strings, array and pair traversal, nested number arrays, references.
#include <gtest/gtest.h>

#include <map>

#include "orvLua/orvlua.h"

using namespace orvlua;

namespace {

Table Returned(State& s, const char* chunk) {
    RunResult r = RunChunk(s, chunk, "t");
    EXPECT_TRUE(r.Ok()) << r.message;
    return Table(r.results.at(0));
}

}  // namespace

TEST(LuaTable, TypedReadsMatchOnLuaTypeOnly) {
    State s(Libs::Base);
    Table t = Returned(s, "return { s = 'text', n = 5, f = 2.5, b = true, z = false, sn = '7', t = {1} }");
    EXPECT_EQ(t.Get<std::string>("s"), "text");
    EXPECT_EQ(t.Get<std::string>("n"), std::nullopt);  // numbers are not strings here
    EXPECT_EQ(t.Get<int>("n"), 5);
    EXPECT_EQ(t.Get<int>("sn"), std::nullopt);  // nor strings numbers
    EXPECT_EQ(t.Get<float>("f"), 2.5f);
    EXPECT_EQ(t.Get<int>("f"), 3);  // floats round to the nearest integer
    EXPECT_EQ(t.Get<bool>("b"), true);
    EXPECT_EQ(t.Get<bool>("z"), false);
    EXPECT_EQ(t.Get<bool>("n"), std::nullopt);  // no truth value from a number
    EXPECT_EQ(t.Get<int>("missing"), std::nullopt);
    EXPECT_TRUE(t.Get<Table>("t").has_value());
    EXPECT_FALSE(t.Get<Table>("s").has_value());
    EXPECT_EQ(t.TypeOf("t"), Type::Table);
    EXPECT_EQ(t.TypeOf("missing"), Type::Nil);

    EXPECT_EQ(t.GetOr<std::string>("s", "d"), "text");
    EXPECT_EQ(t.GetOr<std::string>("n", "d"), "d");
    EXPECT_EQ(t.GetOr<float>("missing", 0.2f), 0.2f);
    EXPECT_EQ(t.GetOr<bool>("s", true), true);
    EXPECT_EQ(lua_gettop(s.Raw()), 0);
}

TEST(LuaTable, IntegerReadsRejectWhatDoesNotFit) {
    State s(Libs::Base);
    Table t = Returned(s, "return { big = 2^40, huge = 1e300, nan = 0/0, neg = -1, ik = 3000000000 }");
    EXPECT_EQ(t.Get<int>("big"), std::nullopt);
    EXPECT_EQ(t.Get<long long>("big"), 1LL << 40);
    EXPECT_EQ(t.Get<long long>("huge"), std::nullopt);
    EXPECT_EQ(t.Get<int>("nan"), std::nullopt);
    EXPECT_EQ(t.Get<unsigned>("neg"), std::nullopt);
    EXPECT_EQ(t.Get<int>("ik"), std::nullopt);  // integer subtype out of int's range
    EXPECT_EQ(t.Get<long long>("ik"), 3000000000LL);
}

TEST(LuaTable, TextAndNumericForms) {
    State s(Libs::Base);
    Table t =
        Returned(s, "return { 5, 5.0, 2.5, -0.0, 1e100, 0.1, 'x', true, '2.5', ' 7 ', '0x10', 'abc', '' }");
    struct Case {
        int index;
        std::optional<std::string> text;
        std::optional<double> numeric;
    };
    const Case cases[] = {
        {1, "5", 5.0},          {2, "5.0", 5.0},  {3, "2.5", 2.5},        {4, "-0.0", -0.0},
        {5, "1e+100", 1e100},   {6, "0.1", 0.1},  {7, "x", std::nullopt}, {8, std::nullopt, std::nullopt},
        {9, "2.5", 2.5},        {10, " 7 ", 7.0}, {11, "0x10", 16.0},     {12, "abc", std::nullopt},
        {13, "", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(t.GetText(c.index), c.text) << c.index;
        EXPECT_EQ(t.GetNumeric(c.index), c.numeric) << c.index;
    }
}

TEST(LuaTable, PairTraversalOverMixedKeysKeepsKeysIntact) {
    State s(Libs::Base);
    Table t = Returned(
        s, "return { 'a', 'b', [10] = 'ten', [2.5] = 'frac', name = 5, flag = true, [true] = 'yes' }");
    std::map<std::string, std::string> seen;
    int count = 0;
    t.ForEachPair([&](const Slot& key, const Slot& value) {
        ++count;
        // Reading number keys as text must not turn them into strings (lua_next would fail).
        const std::string k =
            key.Text().value_or("<" + std::string(lua_typename(key.L(), int(key.GetType()))) + ">");
        seen[k] = value.Text().value_or("?");
    });
    EXPECT_EQ(count, 7);
    const std::map<std::string, std::string> expected = {{"1", "a"},          {"2", "b"},    {"10", "ten"},
                                                         {"2.5", "frac"},     {"name", "5"}, {"flag", "?"},
                                                         {"<boolean>", "yes"}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(lua_gettop(s.Raw()), 0);
}

TEST(LuaTable, ArrayTraversalAndNestedNumberArrays) {
    State s(Libs::Base);
    Table t = Returned(
        s, "return { list = { 'x', 'y', 'z' }, color = { 0.5, 'no', 1 }, short = { 7 }, s = 'str' }");
    std::vector<std::string> items;
    t.Get<Table>("list")->ForEachIndex([&](lua_Integer i, const Slot& v) {
        EXPECT_EQ(i, lua_Integer(items.size() + 1));
        items.push_back(*v.Get<std::string>());
    });
    EXPECT_EQ(items, (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_EQ(t.Get<Table>("list")->Length(), 3);

    float color[4] = {0, 0, 0, 9};
    EXPECT_TRUE(t.ReadNumbers("color", color, 3));
    EXPECT_EQ(color[0], 0.5f);
    EXPECT_EQ(color[1], 0.0f);  // not a number: left alone
    EXPECT_EQ(color[2], 1.0f);
    EXPECT_EQ(color[3], 9.0f);  // beyond count: untouched
    double pair[2] = {-1, -1};
    EXPECT_TRUE(t.ReadNumbers("short", pair, 2));
    EXPECT_EQ(pair[0], 7.0);
    EXPECT_EQ(pair[1], -1.0);
    EXPECT_FALSE(t.ReadNumbers("s", pair, 2));
    EXPECT_FALSE(t.ReadNumbers("missing", pair, 2));
    EXPECT_EQ(lua_gettop(s.Raw()), 0);
}

TEST(LuaTable, IndexableUserdataAndInvalidTables) {
    State s(Libs::Base);
    // A proxy whose fields come from __index reads like a table.
    lua_State* L = s.Raw();
    lua_newuserdatauv(L, 1, 0);
    RunResult mt =
        RunChunk(s, "return { __index = function(_, k) if k == 'name' then return 'proxy' end end }", "mt");
    mt.results.at(0).Push(L);
    lua_setmetatable(L, -2);
    Table proxy(Ref::FromTop(L));
    EXPECT_EQ(proxy.Get<std::string>("name"), "proxy");
    EXPECT_EQ(proxy.Get<std::string>("other"), std::nullopt);

    Table invalid;
    EXPECT_EQ(invalid.Get<int>("x"), std::nullopt);
    EXPECT_EQ(invalid.Length(), 0);
    int calls = 0;
    invalid.ForEachPair([&](const Slot&, const Slot&) { ++calls; });
    EXPECT_EQ(calls, 0);
    Table number(Ref::FromTop((lua_pushinteger(L, 3), L)));
    EXPECT_EQ(number.Get<int>("x"), std::nullopt);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST(LuaTable, SetWritesAndReferencesReleaseTheirSlots) {
    State s(Libs::Base);
    lua_State* L = s.Raw();
    Table t = Table::New(L);
    t.Set("k", 3);
    t.Set(1, std::string("one"));
    EXPECT_EQ(t.Get<int>("k"), 3);
    EXPECT_EQ(t.Get<std::string>(1), "one");

    lua_gc(L, LUA_GCCOLLECT);
    const int before = lua_gc(L, LUA_GCCOUNT);
    {
        std::vector<Ref> refs;
        for (int i = 0; i < 2000; ++i) {
            lua_createtable(L, 64, 0);
            refs.push_back(Ref::FromTop(L));
        }
        Ref copy = refs[0];
        EXPECT_EQ(copy.GetType(), Type::Table);
    }
    lua_gc(L, LUA_GCCOLLECT);
    // Released references let the tables be collected (2000 tables of 64 slots = ~2 MB).
    EXPECT_LT(lua_gc(L, LUA_GCCOUNT) - before, 200);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST(LuaTable, StackGuardRestoresAfterExceptions) {
    State s(Libs::Base);
    lua_State* L = s.Raw();
    Table t = Returned(s, "return { 1, 2, 3 }");
    lua_pushinteger(L, 99);
    {
        StackGuard guard(L);
        lua_pushnil(L);
        lua_pushnil(L);
        EXPECT_FALSE(guard.Balanced());
    }
    EXPECT_EQ(lua_gettop(L), 1);
    EXPECT_THROW(t.ForEachIndex([](lua_Integer i, const Slot&) {
        if (i == 2) throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_EQ(lua_gettop(L), 1);
    EXPECT_EQ(lua_tointeger(L, 1), 99);
}
