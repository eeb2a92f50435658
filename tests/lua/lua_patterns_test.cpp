// Tests of the pattern functions of the layer's states: a pattern that backtracks without
// end fails fast, and every other call gives what Lua's own string library gives, on short
// subjects (Lua's own functions) and long ones (the layer's budgeted matcher).
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "orvLua/orvlua.h"

using namespace orvlua;

namespace {

// Helpers of every case: results as one text, long subjects that take the layer's matcher.
const char* const kPrelude = R"(
local function show(...)
  local r, out = table.pack(...), {}
  for i = 1, r.n do out[i] = type(r[i]) .. ':' .. tostring(r[i]) end
  return table.concat(out, ',')
end
local function all(iterator)
  local out = {}
  for a, b, c in iterator do out[#out + 1] = show(a, b, c) end
  return table.concat(out, ';')
end
local function try(f, ...) return show(pcall(f, ...)) end
local long = ('key = value; x=12 (a(b)c) THE end\n'):rep(40)
local spaced = ('  word  '):rep(300)
return
)";

// The text of the case's results: in a state of the layer, or in a bare Lua state.
std::string ResultsOf(lua_State* L, const std::string& expression) {
    const std::string chunk = kPrelude + expression;
    if (luaL_loadbufferx(L, chunk.data(), chunk.size(), "=case", "t") != LUA_OK ||
        lua_pcall(L, 0, 1, 0) != LUA_OK) {
        const std::string error = lua_tostring(L, -1);
        lua_pop(L, 1);
        return "error: " + error;
    }
    const std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
}

}  // namespace

TEST(LuaPatterns, ResultsAreLuasOwn) {
    const char* const cases[] = {
        // find: plain, specials, init, anchors, captures, position captures
        "show(('hello world'):find('o w'))",
        "show(('a.b.c'):find('.', 1, true))",
        "show(long:find('THE end', 100, true))",
        "show(long:find('(%w+)%s*=%s*(%w+)'))",
        "show(long:find('x=(%d+)', -50))",
        "show(long:find('^key'), long:find('^value'))",
        "show(('abc'):find('', 10), ('abc'):find('', 4), ('abc'):find('b', -100))",
        "show(long:find('()(%b())()'))",
        "show(long:find('%f[%a]%a+%f[%A]', 5))",
        // match: captures, back-references, anchors at both ends, sets and classes
        "show(long:match('^(%w+)%s*=%s*(%w+);'))",
        "show(long:match('(%a+)%s*%((.-)%)'))",
        "show(long:match('([%l%d_]+)=([^;%s]+)'))",
        "show(long:match('(T)(H)(E) (.-)\\n$'))",
        "show(('xyzzyx'):match('(.)(.)%2%1'), long:match('(%a)%1'))",
        "show(spaced:match('^%s*(.-)%s*$'):len())",
        "show(('[[x]]'):match('%[(%b[])%]'), ('-0x1F;'):match('^[+-]?0[xX](%x+)'))",
        "show(long:match('[]a-c]+'), long:match('[^%a%s]+', 20))",
        // gmatch: captures, position captures, empty matches, '^' taken literally, init
        "all(long:sub(1, 80):gmatch('(%w+)=(%w+)'))",
        "all(('one two  three'):gmatch('()(%a*)'))",
        "all(spaced:sub(1, 40):gmatch('%a+'))",
        "all(('^a^b'):gmatch('^%a'))",
        "all(long:gmatch('%((%b())(%a)%)', 30))",
        // gsub: text with %0-%9 and %%, table and function replacements, limits, anchors
        "show(long:gsub('(%w+)%s*=%s*(%w+)', '%2=%1 (%0) %%'))",
        "show(long:gsub('%a+', { key = 'K', THE = false, value = 7 }))",
        "show(long:gsub('(%a)(%a*)', function(a, b) if a == 'e' then return nil end return b .. a end))",
        "show(spaced:gsub('%s+', ' ', 5))",
        "show(long:gsub('^%s*(%a+)', '<%1>'), ('abc'):gsub('', '-'))",
        "show(long:gsub('()x', '%1'))",
        // errors
        "try(string.find, long, '%')",
        "try(string.find, long, '[a')",
        "try(string.match, long, '(a')",
        "try(string.match, long, 'a)')",
        "try(string.match, long, '%b')",
        "try(string.match, long, '%fx')",
        "try(string.match, long, '(%w+) %2')",
        "try(string.gsub, long, '(%w+)', '%2')",
        "try(string.gsub, long, '%w+', '%x')",
        "try(string.gsub, long, '%w+', {key = {}})",
        "try(string.gsub, long, '%w+', true)",
        "try(string.find, long, ('(x)'):rep(33))",
    };
    State layer(Libs::Base | Libs::String | Libs::Table);
    const std::unique_ptr<lua_State, decltype(&lua_close)> bare(luaL_newstate(), lua_close);
    luaL_openlibs(bare.get());
    for (const char* expression : cases) {
        const std::string expected = ResultsOf(bare.get(), expression);
        EXPECT_EQ(ResultsOf(layer.Raw(), expression), expected) << expression;
        EXPECT_NE(expected.rfind("error: ", 0), 0u) << expression << " -> " << expected;
    }
}

// Well inside the default time limit of an entry; ThreadSanitizer slows the matcher about
// twentyfold.
#if defined(__SANITIZE_THREAD__)
constexpr double kFastSeconds = 10.0;
#else
constexpr double kFastSeconds = 1.0;
#endif

TEST(LuaPatterns, APatternThatBacktracksWithoutEndFailsFast) {
    const char* const cases[] = {
        "return string.find(('a'):rep(3000), ('a-'):rep(12) .. 'b')",
        "return string.match(('a'):rep(3000), ('a*'):rep(12) .. 'b')",
        "for w in string.gmatch(('a'):rep(3000), ('a?'):rep(40) .. ('a'):rep(40) .. 'b') do end",
        "return (('a'):rep(3000)):gsub(('.-'):rep(10) .. 'x', '')",
    };
    for (const char* chunk : cases) {
        State s(Libs::Base | Libs::String);
        const auto start = std::chrono::steady_clock::now();
        const RunResult r = RunChunk(s, chunk, "=backtrack");
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_NE(r.ErrorText().find("pattern too complex"), std::string::npos)
            << chunk << " -> " << r.ErrorText();
        EXPECT_LT(seconds, kFastSeconds) << chunk;
    }
}
