// Tests of table reads: strict typed reads and defaults, texts in Lua's number form,
// numeric strings, array and pair traversal, nested number arrays, references.
#include <gtest/gtest.h>

#include <functional>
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
    EXPECT_EQ(t.Get<int>("f"), std::nullopt);  // a fraction is not an integer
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

TEST(LuaTable, UserdataAndInvalidTablesReadAsEmpty) {
    State s(Libs::Base);
    // A proxy whose fields come from __index is not a table: nothing of it is read.
    lua_State* L = s.Raw();
    lua_newuserdatauv(L, 1, 0);
    RunResult mt =
        RunChunk(s, "return { __index = function(_, k) if k == 'name' then return 'proxy' end end }", "mt");
    mt.results.at(0).Push(L);
    lua_setmetatable(L, -2);
    Table proxy(Ref::FromTop(L));
    EXPECT_EQ(proxy.Get<std::string>("name"), std::nullopt);
    EXPECT_EQ(proxy.Length(), 0);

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

TEST(LuaTable, IntegerReadsRefuseRoundOrTruncateFractions) {
    State s(Libs::Base);
    Table t = Returned(s, "return { 7, 7.0, 2.5, -2.5, 2.7, -2.7, 1e300, 0/0, '3', 2^31 }");
    struct Case {
        int index;
        std::optional<int> exact, nearest, towardZero;
    };
    const Case cases[] = {
        {1, 7, 7, 7},
        {2, 7, 7, 7},  // an integral float is an integer
        {3, std::nullopt, 3, 2},
        {4, std::nullopt, -3, -2},
        {5, std::nullopt, 3, 2},
        {6, std::nullopt, -3, -2},
        {7, std::nullopt, std::nullopt, std::nullopt},  // out of range
        {8, std::nullopt, std::nullopt, std::nullopt},  // NaN
        {9, std::nullopt, std::nullopt, std::nullopt},  // strings are not numbers here
        {10, std::nullopt, std::nullopt, std::nullopt},  // past int's range
    };
    for (const Case& c : cases) {
        EXPECT_EQ(t.Get<int>(c.index), c.exact) << c.index;
        EXPECT_EQ(t.GetInteger<int>(c.index, Rounding::Exact), c.exact) << c.index;
        EXPECT_EQ(t.GetInteger<int>(c.index, Rounding::Nearest), c.nearest) << c.index;
        EXPECT_EQ(t.GetInteger<int>(c.index, Rounding::TowardZero), c.towardZero) << c.index;
    }
    EXPECT_EQ(t.GetInteger<long long>(10, Rounding::Exact), 2147483648LL);
    EXPECT_EQ(t.GetInteger<unsigned>(4, Rounding::TowardZero), std::nullopt);  // -2 is not unsigned
    t.ForEachIndex([](lua_Integer i, const Slot& v) {
        if (i == 3) {
            EXPECT_EQ(v.Integer<int>(Rounding::TowardZero), 2);
        }
    });
}

TEST(LuaTable, MetamethodsNeverRun) {
    State s(Libs::Base);
    lua_State* L = s.Raw();
    // A C function as __index runs no Lua instruction, so no budget would stop a walk
    // that trusted it; a raising one would end the read.
    for (const char* chunk :
         {"return setmetatable({ 7 }, { __index = type, __len = function() return 2^40 end })",
          "return setmetatable({ 7 }, { __index = function() error('no read', 0) end,\n"
          "  __newindex = function() error('no write', 0) end,\n"
          "  __len = function() error('no length', 0) end })"}) {
        SCOPED_TRACE(chunk);
        Table t = Returned(s, chunk);
        EXPECT_EQ(t.Get<int>(1), 7);
        EXPECT_EQ(t.TypeOf(2), Type::Nil);
        EXPECT_EQ(t.GetText("x"), std::nullopt);
        EXPECT_EQ(t.Length(), 1);
        std::vector<lua_Integer> seen;
        t.ForEachIndex([&](lua_Integer i, const Slot&) { seen.push_back(i); });
        EXPECT_EQ(seen, std::vector<lua_Integer>{1});
        float out[2] = {-1, -1};
        EXPECT_FALSE(t.ReadNumbers("x", out, 2));
        t.Set("x", 1);
        EXPECT_EQ(t.Get<int>("x"), 1);
        EXPECT_EQ(lua_gettop(L), 0);
    }
}

TEST(LuaTable, GlobalsReadThroughTheirMetatableLeaveTheCallersStackIntact) {
    State s(Libs::Base);
    lua_State* L = s.Raw();
    // More values than the stack Lua keeps after a panic: a guard restoring its old top
    // would write past the end.
    for (int i = 1; i <= 40; ++i) lua_pushinteger(L, i);
    ASSERT_TRUE(RunChunk(s, "setmetatable(_G, { __index = function(_, k) "
                            "if k == 'trap' then error('no global', 0) end end, "
                            "__newindex = function() error('no new global', 0) end })")
                    .Ok());
    EXPECT_THROW(GetGlobal<int>(s, "trap"), Error);
    EXPECT_THROW(GlobalType(s, "trap"), Error);
    EXPECT_THROW(CallGlobalAs<int>(s, "trap", 1), Error);
    EXPECT_THROW(SetGlobal(s, "fresh", 1), Error);
    EXPECT_THROW(ClearGlobal(s, "fresh"), Error);
    EXPECT_FALSE(CallGlobal(s, "missing").Ok());
    EXPECT_EQ(Table::Globals(L).TypeOf("trap"), Type::Nil);  // the raw read runs nothing
    ASSERT_EQ(lua_gettop(L), 40);
    for (int i = 1; i <= 40; ++i) ASSERT_EQ(lua_tointeger(L, i), i);
}

// A walk visits what the table holds, never up to a border far past it; in a data state
// each entry it visits and each text copied out count over the state's life, and past the
// entry limit or the memory cap the read throws naming the data.
TEST(LuaTable, DataStatesCountWalkedEntriesAndCopiedText) {
    const std::size_t entryLimit = DataEntryLimit();
    SetDataEntryLimit(100);
    // Twenty entries at powers of two, all in the hash part: the border Lua reports is 2^19.
    std::string fakeBorder = "return {";
    for (int i = 0; i < 20; ++i) fakeBorder += "[" + std::to_string(1 << i) + "] = 'x', ";
    fakeBorder += "}";
    // A 64 KiB string referenced 40 times: 2.5 MiB copied out of a file of a few bytes.
    const char* kSharedString =
        "local s = 'x' for i = 1, 16 do s = s .. s end local t = {} for i = 1, 40 do t[i] = s end return t";
    const char* kManyEntries = "local t = {} for i = 1, 150 do t[i] = i end return t";
    struct Case {
        const char* what;
        const char* chunk;
        std::function<void(const Table&)> read;
        const char* error;  // null: reads through
    } cases[] = {
        {"fake border", fakeBorder.c_str(), [](const Table& t) {
             EXPECT_EQ(t.Length(), lua_Integer(1) << 19);
             int seen = 0;
             t.ForEachIndex([&](lua_Integer, const Slot&) { ++seen; });
             EXPECT_EQ(seen, 2);  // 1 and 2; 3 is nil
         }, nullptr},
        {"shared string", kSharedString,
         [](const Table& t) { t.ForEachIndex([](lua_Integer, const Slot& v) { v.Text(); }); },
         "data holds more text than the data memory limit"},
        {"shared string by key", kSharedString,
         [](const Table& t) {
             for (int i = 1; i <= 40; ++i) t.Get<std::string>(i);
         },
         "data holds more text than the data memory limit"},
        {"many entries by index", kManyEntries,
         [](const Table& t) { t.ForEachIndex([](lua_Integer, const Slot&) {}); },
         "data holds more entries than the data entry limit"},
        {"many entries over two walks", kManyEntries,
         [](const Table& t) {
             for (int walk = 0; walk < 2; ++walk) {
                 int seen = 0;
                 try {
                     t.ForEachPair([&](const Slot&, const Slot&) {
                         if (++seen == 60) throw walk;  // the callback's own stop
                     });
                 } catch (int) {
                 }
             }
         },
         "data holds more entries than the data entry limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        State s(Libs::Base, "data", DataLimits{0, std::size_t(2) << 20});
        const Table t = Returned(s, c.chunk);
        try {
            c.read(t);
            EXPECT_EQ(c.error, nullptr);
        } catch (const Error& e) {
            EXPECT_EQ(e.LuaMessage(), c.error ? c.error : "");
        }
        EXPECT_EQ(lua_gettop(s.Raw()), 0);
    }
    // A state without a memory cap counts nothing.
    State plain(Libs::Base);
    const Table t = Returned(plain, kManyEntries);
    for (int walk = 0; walk < 2; ++walk) t.ForEachIndex([](lua_Integer, const Slot& v) { v.Text(); });
    SetDataEntryLimit(entryLimit);
}

TEST(LuaTable, GuardsNeverRaiseTheTopAfterAPanic) {
    State s(Libs::Base);
    lua_State* L = s.Raw();
    for (int i = 0; i < 40; ++i) lua_pushinteger(L, i);
    try {
        StackGuard guard(L);
        lua_pushstring(L, "bare error");
        lua_error(L);  // no protected call: Lua resets the stack, the panic handler throws
    } catch (const Error& e) {
        EXPECT_EQ(e.LuaMessage(), "bare error");
    }
    // The values are gone; the guard did not fill the shrunken stack back up to 40.
    EXPECT_EQ(lua_gettop(L), 0);
    EXPECT_TRUE(RunChunk(s, "return 1").Ok());
}

TEST(LuaTable, ReferencesToAClosedStateReleaseNothingAndReadAsNil) {
    Table kept;
    Ref value;
    {
        State s(Libs::Base);
        kept = Returned(s, "return { n = 1 }");
        value = kept.GetRef();
        EXPECT_EQ(kept.Get<int>("n"), 1);
    }
    // Freed memory is not touched (ASan would see it): everything reads as absent.
    EXPECT_FALSE(kept.Valid());
    EXPECT_FALSE(value.Valid());
    EXPECT_EQ(value.L(), nullptr);
    EXPECT_EQ(value.GetType(), Type::None);
    EXPECT_EQ(value.Push(), Type::None);
    EXPECT_EQ(value.Get<int>(), std::nullopt);
    EXPECT_EQ(kept.Get<int>("n"), std::nullopt);
    EXPECT_EQ(kept.Length(), 0);
    kept.Set("n", 2);
    EXPECT_FALSE(Call(value).Ok());
    Ref copy = value;
    EXPECT_FALSE(copy.Valid());
    State other(Libs::Base);
    EXPECT_EQ(value.Push(other.Raw()), Type::Nil);  // onto a live state: nil
    lua_pop(other.Raw(), 1);
    kept = Table();
    value.Reset();
}
