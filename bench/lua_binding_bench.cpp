// Cost of the binding layer beside plain Lua C API code doing the same work; prints
// each operation's time as a ratio to its plain form, without the budget hook (argument 0:
// no time limit) and with it (argument 1: the default limits), both forms in the same state.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "figure_reporter.h"
#include "orvLua/orvlua.h"

namespace {

constexpr int kLoop = 1000;  // calls per iteration for operations driven from Lua

struct Vec2 {
    float x = 0, y = 0;
};
struct Counter {
    long long total = 0;
    long long Add(long long n) { return total += n; }
};

// ---- plain C API forms ----
int PlainAdd(lua_State* L) {
    lua_pushinteger(L, luaL_checkinteger(L, 1) + luaL_checkinteger(L, 2));
    return 1;
}
int PlainCounterAdd(lua_State* L) {
    auto* c = *static_cast<Counter**>(luaL_checkudata(L, 1, "PlainCounter"));
    lua_pushinteger(L, c->Add(luaL_checkinteger(L, 2)));
    return 1;
}
int PlainVecIndex(lua_State* L) {
    auto* v = static_cast<Vec2*>(luaL_checkudata(L, 1, "PlainVec2"));
    const char* key = luaL_checkstring(L, 2);
    if (std::strcmp(key, "x") == 0)
        lua_pushnumber(L, v->x);
    else if (std::strcmp(key, "y") == 0)
        lua_pushnumber(L, v->y);
    else
        lua_pushnil(L);
    return 1;
}
int PlainVecNew(lua_State* L) {
    auto* v = static_cast<Vec2*>(lua_newuserdatauv(L, sizeof(Vec2), 0));
    v->x = float(luaL_optnumber(L, 1, 0));
    v->y = float(luaL_optnumber(L, 2, 0));
    luaL_setmetatable(L, "PlainVec2");
    return 1;
}

// Both worlds in one state: plain globals prefixed with "plain", bound ones without.
struct Fixture {
    orvlua::State state{orvlua::Libs::Base};
    Counter counter, plainCounter;
    Vec2 vec{1, 2};
    orvlua::Table config;
    int configRef = LUA_NOREF;

    Fixture() {
        lua_State* L = state.Raw();
        orvlua::Bind(state, "add", [](long long a, long long b) { return a + b; });
        lua_register(L, "plainAdd", PlainAdd);
        orvlua::Usertype<Counter>(state, "Counter").Method("Add", &Counter::Add);
        orvlua::SetGlobal(state, "counter", &counter);
        luaL_newmetatable(L, "PlainCounter");
        lua_newtable(L);
        lua_pushcfunction(L, PlainCounterAdd);
        lua_setfield(L, -2, "Add");
        lua_setfield(L, -2, "__index");
        lua_pop(L, 1);
        *static_cast<Counter**>(lua_newuserdatauv(L, sizeof(Counter*), 0)) = &plainCounter;
        luaL_setmetatable(L, "PlainCounter");
        lua_setglobal(L, "plainCounter");
        orvlua::Usertype<Vec2>(state, "ImVec2")
            .Property("x", &Vec2::x)
            .Property("y", &Vec2::y)
            .Constructor("ImVec2", [](std::optional<float> x, std::optional<float> y) {
                return Vec2{x.value_or(0.f), y.value_or(0.f)};
            });
        orvlua::SetGlobal(state, "vec", vec);
        luaL_newmetatable(L, "PlainVec2");
        lua_pushcfunction(L, PlainVecIndex);
        lua_setfield(L, -2, "__index");
        lua_pop(L, 1);
        lua_register(L, "PlainVec2", PlainVecNew);
        lua_pushcfunction(L, PlainVecNew);
        lua_pushnumber(L, 1);
        lua_pushnumber(L, 2);
        lua_call(L, 2, 1);
        lua_setglobal(L, "plainVec");
        orvlua::RunChunk(state, "function sum(a, b) return a + b end", "sum");
        config = orvlua::Table(
            orvlua::RunChunk(state, "return { speed = 2.5, name = 'door' }", "cfg").results.at(0));
        config.Push(L);
        configRef = luaL_ref(L, LUA_REGISTRYINDEX);
    }

    // A Lua loop of kLoop iterations over body, compiled once.
    orvlua::Ref Loop(const std::string& body) {
        const std::string chunk =
            "return function() for i = 1, " + std::to_string(kLoop) + " do " + body + " end end";
        return orvlua::RunChunk(state, chunk, "loop").results.at(0);
    }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

// The limits the run's argument asks for; the empty entry installs or removes the hook.
Fixture& WithHook(benchmark::State& st) {
    orvlua::SetDefaultScriptLimits(st.range(0) ? orvlua::ScriptLimits{} : orvlua::ScriptLimits{0, 0});
    Fixture& f = Shared();
    orvlua::RunChunk(f.state, "", "arm");
    return f;
}

void RunLoop(benchmark::State& st, const char* body) {
    Fixture& f = WithHook(st);
    orvlua::Ref loop = f.Loop(body);
    lua_State* L = f.state.Raw();
    for (auto _ : st) {
        loop.Push(L);
        if (lua_pcall(L, 0, 0, 0) != LUA_OK) {
            st.SkipWithError(lua_tostring(L, -1));
            lua_pop(L, 1);
            break;
        }
    }
    st.SetItemsProcessed(st.iterations() * kLoop);
}

void BM_CallFree_Bound(benchmark::State& st) {
    RunLoop(st, "add(i, 1)");
}
void BM_CallFree_Plain(benchmark::State& st) {
    RunLoop(st, "plainAdd(i, 1)");
}
void BM_Method_Bound(benchmark::State& st) {
    RunLoop(st, "counter:Add(1)");
}
void BM_Method_Plain(benchmark::State& st) {
    RunLoop(st, "plainCounter:Add(1)");
}
void BM_Property_Bound(benchmark::State& st) {
    RunLoop(st, "local x = vec.x");
}
void BM_Property_Plain(benchmark::State& st) {
    RunLoop(st, "local x = plainVec.x");
}
void BM_ReturnValue_Bound(benchmark::State& st) {
    RunLoop(st, "local p = ImVec2(i, 2)");
}
void BM_ReturnValue_Plain(benchmark::State& st) {
    RunLoop(st, "local p = PlainVec2(i, 2)");
}

void BM_CallLua_Bound(benchmark::State& st) {
    Fixture& f = WithHook(st);
    double total = 0;
    for (auto _ : st) total += orvlua::CallGlobalAs<double>(f.state, "sum", 1.0, 2.0).value.value_or(0);
    benchmark::DoNotOptimize(total);
}
void BM_CallLua_Plain(benchmark::State& st) {
    Fixture& f = WithHook(st);
    lua_State* L = f.state.Raw();
    double total = 0;
    for (auto _ : st) {
        lua_getglobal(L, "sum");
        lua_pushnumber(L, 1.0);
        lua_pushnumber(L, 2.0);
        if (lua_pcall(L, 2, 1, 0) == LUA_OK && lua_type(L, -1) == LUA_TNUMBER) total += lua_tonumber(L, -1);
        lua_pop(L, 1);
    }
    benchmark::DoNotOptimize(total);
}

void BM_TableRead_Bound(benchmark::State& st) {
    Fixture& f = WithHook(st);
    double total = 0;
    for (auto _ : st) total += f.config.GetOr<double>("speed", 0.0);
    benchmark::DoNotOptimize(total);
}
void BM_TableRead_Plain(benchmark::State& st) {
    Fixture& f = WithHook(st);
    lua_State* L = f.state.Raw();
    double total = 0;
    for (auto _ : st) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, f.configRef);
        lua_getfield(L, -1, "speed");
        total += lua_type(L, -1) == LUA_TNUMBER ? lua_tonumber(L, -1) : 0.0;
        lua_pop(L, 2);
    }
    benchmark::DoNotOptimize(total);
}

#define ORV_PAIR(name)                            \
    BENCHMARK(BM_##name##_Bound)->Arg(0)->Arg(1); \
    BENCHMARK(BM_##name##_Plain)->Arg(0)->Arg(1)
ORV_PAIR(CallFree);
ORV_PAIR(CallLua);
ORV_PAIR(Method);
ORV_PAIR(Property);
ORV_PAIR(TableRead);
ORV_PAIR(ReturnValue);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    orv::bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nbinding layer / plain C API (target <= 1.30):  without hook  with hook\n");
    for (const char* name : {"CallFree", "CallLua", "Method", "Property", "TableRead", "ReturnValue"}) {
        std::printf("  %-12s", name);
        for (const char* hook : {"/0", "/1"}) {
            const double bound = reporter.Find(std::string("BM_") + name + "_Bound" + hook).cpuNs;
            const double plain = reporter.Find(std::string("BM_") + name + "_Plain" + hook).cpuNs;
            if (bound > 0 && plain > 0)
                std::printf("  %11.2fx", bound / plain);
            else
                std::printf("  %12s", "-");
        }
        std::printf("\n");
    }
    benchmark::Shutdown();
    return 0;
}
