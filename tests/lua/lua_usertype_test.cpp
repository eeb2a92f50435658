// Tests of usertypes: methods with colon syntax, properties, constructors with optional
// arguments, wrong self, and object lifetime by value, shared owner and plain pointer.
#include <gtest/gtest.h>

#include <memory>
#include <variant>

#include "orvLua/orvlua.h"

using namespace orvlua;

namespace {

// Defaults of zero make a default-built value read as (0, 0). It stays an aggregate, so Register
// can fill it with Vec2{x, y}.
struct Vec2 {
    float x = 0, y = 0;
};

// Counts live instances so the tests can see who still owns one. The implicit copy constructor
// leaves alive untouched while the destructor lowers it, so the count only balances as long as a
// Graph is handed over by shared_ptr or pointer and not copied.
struct Graph {
    static inline int alive = 0;
    Graph() { ++alive; }
    ~Graph() { --alive; }
    std::vector<int> ids;
    std::string script = "menu.lua";
    // The id comes from the size before the push, so ids run 1, 2, 3 from an empty list. Each call
    // overwrites last, which lets a test read back the argument of the latest call.
    int Create(Vec2 pos) {
        ids.push_back(int(ids.size()) + 1);
        last = pos;
        return ids.back();
    }
    Graph* Self() { return this; }
    int Size() const { return int(ids.size()); }
    Vec2 last;
};

// A value type that counts copies alive, to see __gc run destructors.
struct Counted {
    static inline int alive = 0;
    explicit Counted(int v) : value(v) { ++alive; }
    // Has to count as well, because the destructor runs for copies too. Declaring it also
    // suppresses the implicit move constructor, so moving a Counted into Lua goes through here and
    // stays balanced.
    Counted(const Counted& o) : value(o.value) { ++alive; }
    ~Counted() { --alive; }
    int value;
};

// Registration belongs to one State, so each test that uses these types calls this on its own
// state before setting globals or running chunks. The names given here are the ones that scripts
// call and that error messages quote, not the C++ type names.
void Register(State& s) {
    Usertype<Vec2>(s, "ImVec2")
        .Property("x", &Vec2::x)
        .Property("y", &Vec2::y)
        .Constructor("ImVec2", [](std::optional<float> x, std::optional<float> y) {
            // Arguments left out arrive as empty optionals and become zero, so ImVec2(1) gives (1,
            // 0) and ImVec2() gives (0, 0).
            return Vec2{x.value_or(0.f), y.value_or(0.f)};
        });
    // Covers the different ways to bind: member functions, lambdas taking the object, data members
    // and getters. "count" has a getter without a setter and "size" is a const member function, so
    // both refuse writes, while "script" has a setter and "last" is a data member. "Fail" throws
    // to show a C++ exception arriving as a Lua error.
    Usertype<Graph>(s, "NodeGraphExecutor")
        .Method("CreateNode", &Graph::Create)
        .Method("Count", [](const Graph& g) { return int(g.ids.size()); })
        .Method("Self", &Graph::Self)
        .Method("Fail", [](Graph&) -> int { throw std::runtime_error("executor failed"); })
        .Property(
            "script", [](const Graph& g) { return g.script; },
            [](Graph& g, std::string v) { g.script = std::move(v); })
        .Property("count", [](const Graph& g) { return g.ids.size(); })
        .Property("size", &Graph::Size)
        .Property("last", &Graph::last);
    Usertype<Counted>(s, "Counted").Property("value", &Counted::value).Constructor("Counted", [](int v) {
        return Counted(v);
    });
}

// Runs a full collection. Dropping a global or a reference only makes a userdata unreachable; its
// destructor runs when it is collected, so the alive counts mean something only after this call.
void Collect(State& s) {
    lua_gc(s.Raw(), LUA_GCCOLLECT);
}

}  // namespace

TEST(LuaUsertype, MethodsPropertiesAndConstructors) {
    State s(Libs::Base);
    Register(s);
    auto graph = std::make_shared<Graph>();
    // The test keeps its own shared_ptr, so it can check at the end that the script changed this
    // very object.
    SetGlobal(s, "ctx", graph);
    // The two CreateNode calls give 1 and 2. p starts as (1, 0), then y becomes 7 and x becomes 1
    // + 0.5 = 1.5. The colon passes ctx as the first argument, which is the self of the bound
    // method.
    RunResult r = RunChunk(
        s,
        "local a = ctx:CreateNode(ImVec2(100, 40))\n"
        "local b = ctx:CreateNode(ImVec2())\n"
        "local p = ImVec2(1)\n"
        "p.y = 7; p.x = p.x + 0.5\n"
        "ctx.script = 'door.lua'\n"
        "return a, b, ctx:Count(), ctx.count, p.x, p.y, ctx.script, ctx.last.x, ctx.missing, ctx.size",
        "graph");
    // ASSERT ends the test here on failure, so the indexing below does not reach for results a
    // failed chunk never produced.
    ASSERT_TRUE(r.Ok()) << r.message;
    EXPECT_EQ(r.results[0].Get<int>(), 1);
    EXPECT_EQ(r.results[1].Get<int>(), 2);
    EXPECT_EQ(r.results[2].Get<int>(), 2);
    EXPECT_EQ(r.results[3].Get<int>(), 2);
    // Exact comparison works because 1.5 has an exact binary representation.
    EXPECT_EQ(r.results[4].Get<float>(), 1.5f);
    EXPECT_EQ(r.results[5].Get<float>(), 7.f);
    EXPECT_EQ(r.results[6].Get<std::string>(), "door.lua");
    EXPECT_EQ(r.results[7].Get<float>(), 0.f);  // last call passed ImVec2() = (0, 0)
    // Reading an unknown field gives nil instead of raising an error; only writing one is refused.
    EXPECT_EQ(r.results[8].GetType(), Type::Nil);
    EXPECT_EQ(r.results[9].Get<int>(), 2);  // read-only field from a const member function
    EXPECT_EQ(graph->script, "door.lua");
    // Neither registration, the run nor the results still held in r may leave values behind on the
    // Lua stack.
    EXPECT_EQ(lua_gettop(s.Raw()), 0);
}

TEST(LuaUsertype, WrongSelfAndBadWritesNameTheType) {
    State s(Libs::Base);
    Register(s);
    SetGlobal(s, "ctx", std::make_shared<Graph>());
    struct Case {
        const char* chunk;
        const char* message;
    };
    // Calls with a dot pass self by hand, so a wrong self is argument #1, while in
    // ctx:CreateNode(ctx) the explicit argument is #2. A field write reports #3 because __newindex
    // receives the object, the key and then the value.
    const Case cases[] = {
        {"ctx.CreateNode(5, ImVec2())",
         "bad argument #1 to 'CreateNode' (NodeGraphExecutor expected, got number)"},
        {"ctx.Count(ImVec2())", "bad argument #1 to 'Count' (NodeGraphExecutor expected, got ImVec2)"},
        {"ctx:CreateNode(ctx)", "bad argument #2 to 'CreateNode' (ImVec2 expected, got NodeGraphExecutor)"},
        {"ctx:CreateNode({})", "bad argument #2 to 'CreateNode' (ImVec2 expected, got table)"},
        {"ctx.count = 3", "no writable field 'count' in NodeGraphExecutor"},
        {"ctx.size = 3", "no writable field 'size' in NodeGraphExecutor"},
        {"ctx.CreateNode = 3", "no writable field 'CreateNode' in NodeGraphExecutor"},
        {"local p = ImVec2() p.x = 'a'", "bad argument #3 to 'x' (number expected, got string)"},
        {"ctx:Fail()", "executor failed"},
    };
    // The whole text is compared, so a source position in front of a message would fail the case.
    // The chunks share one state, and an earlier error must not disturb a later case.
    for (const Case& c : cases) EXPECT_EQ(RunChunk(s, c.chunk, "=c").ErrorText(), c.message) << c.chunk;
    EXPECT_TRUE(RunChunk(s, "return ctx:Count()", "after").Ok());
}

TEST(LuaUsertype, SharedOwnerOutlivesScriptAndCppReference) {
    // The count is static and shared by all tests in the program, so it is set to zero before this
    // test creates its first Graph.
    Graph::alive = 0;
    State s(Libs::Base);
    Register(s);
    {
        // This shared_ptr ends with the inner block, which leaves Lua as the only owner for the
        // check that follows.
        auto graph = std::make_shared<Graph>();
        SetGlobal(s, "ctx", graph);
        ASSERT_TRUE(RunChunk(s, "kept = ctx; ctx:CreateNode(ImVec2(1, 2))", "x").Ok());
    }
    Collect(s);
    EXPECT_EQ(Graph::alive, 1);  // Lua still holds it through two globals
    // The pointer read back shares ownership with Lua.
    std::shared_ptr<Graph> back = GetGlobal<std::shared_ptr<Graph>>(s, "kept").value();
    EXPECT_EQ(back->ids.size(), 1u);
    // Both globals refer to the same object, so both must go before Lua can let it be collected.
    // After that, back alone keeps the count at 1.
    ClearGlobal(s, "ctx");
    ClearGlobal(s, "kept");
    Collect(s);
    EXPECT_EQ(Graph::alive, 1);
    // The last owner is now on the C++ side, so the destructor runs at once and no collection is
    // needed.
    back.reset();
    EXPECT_EQ(Graph::alive, 0);
}

TEST(LuaUsertype, ValuesAreCollectedAndCopiedOut) {
    Counted::alive = 0;
    {
        // The state lives in an inner block so that it is closed before the final count is read.
        State s(Libs::Base);
        Register(s);
        // The loop leaves 100 unreachable values behind and the chunk returns one more, so a full
        // collection must bring the count down to exactly 1.
        RunResult r = RunChunk(s, "for i = 1, 100 do local c = Counted(i) end return Counted(7)", "x");
        ASSERT_TRUE(r.Ok()) << r.message;
        Collect(s);
        EXPECT_EQ(Counted::alive, 1);  // only the returned one, held by a reference
        // Getting the value copies it out of Lua. Both the copy and the original are alive until
        // the result's reference is dropped and a collection runs.
        std::optional<Counted> copy = r.results[0].Get<Counted>();
        r.results.clear();
        Collect(s);
        EXPECT_EQ(Counted::alive, 1);  // the copy
        EXPECT_EQ(copy->value, 7);
        // The temporary dies at the end of the statement, so the count is the local copy plus the
        // one Lua holds: 2.
        SetGlobal(s, "held", Counted(3));
        EXPECT_EQ(Counted::alive, 2);
    }
    EXPECT_EQ(Counted::alive, 0);  // closing the state collects the rest
}

TEST(LuaUsertype, PointersDoNotOwn) {
    Graph::alive = 0;
    State s(Libs::Base);
    Register(s);
    Graph graph;
    SetGlobal(s, "ctx", &graph);
    // Self returns a plain pointer, and the node created through it shows up in the object the
    // test owns, so same and ctx reach one Graph.
    RunResult r = RunChunk(s, "local same = ctx:Self() same:CreateNode(ImVec2(3, 4)) return same.count", "x");
    ASSERT_TRUE(r.Ok()) << r.message;
    EXPECT_EQ(r.results[0].Get<int>(), 1);
    // Equal addresses prove that Lua was given the object itself and not a copy.
    EXPECT_EQ(GetGlobal<Graph*>(s, "ctx"), &graph);
    EXPECT_EQ(GetGlobal<std::shared_ptr<Graph>>(s, "ctx"), std::nullopt);  // not shared
    r.results.clear();
    ClearGlobal(s, "ctx");
    Collect(s);
    EXPECT_EQ(Graph::alive, 1);  // still the stack object
    EXPECT_EQ(graph.last.x, 3.f);
    // A null pointer is stored as nil, so a script can test the global for it.
    SetGlobal(s, "none", static_cast<Graph*>(nullptr));
    EXPECT_EQ(GlobalType(s, "none"), Type::Nil);
}

TEST(LuaUsertype, UnregisteredTypesAndDuplicateNamesAreReported) {
    State s(Libs::Base);
    Usertype<Vec2>(s, "ImVec2");
    // One Lua name cannot stand for two C++ types in the same state.
    EXPECT_THROW(Usertype<Graph>(s, "ImVec2"), std::runtime_error);
    // Binding succeeds although the return type is unknown here; the error comes when the call
    // tries to hand its result to Lua.
    Bind(s, "make", [] { return Counted(1); });  // Counted is not registered in this state
    // rfind with position 0 matches only at the start, so this checks the beginning of the message
    // and leaves the rest open.
    EXPECT_EQ(RunChunk(s, "make()", "x").ErrorText().rfind("usertype not registered in this state", 0), 0u);
    EXPECT_THROW(SetGlobal(s, "held", Counted(2)), std::runtime_error);
    // The failed SetGlobal left no global behind, and the check after it shows that the stack was
    // unwound too.
    EXPECT_EQ(GlobalType(s, "held"), Type::Nil);
    EXPECT_EQ(lua_gettop(s.Raw()), 0);
}

TEST(LuaUsertype, MetatablesAndAccessorsAreOutOfScriptsReach) {
    Counted::alive = 0;
    State s(Libs::Base);
    Register(s);
    SetGlobal(s, "ctx", std::make_shared<Graph>());
    struct Case {
        const char* chunk;
        const char* result;
    };
    // getmetatable answers with the type's name in place of the table. Internal entries such as
    // __gc read as ordinary missing fields, hence nil three times. pcall returns false and the
    // message, so select(2, ...) picks the message and the chunk itself succeeds.
    const Case cases[] = {
        {"return getmetatable(ctx)", "NodeGraphExecutor"},
        {"return getmetatable(ImVec2())", "ImVec2"},
        {"return tostring(ctx.__members) .. tostring(ctx.__gc) .. tostring(ctx.__index)", "nilnilnil"},
        {"return select(2, pcall(setmetatable, ctx, {}))",
         "bad argument #1 to 'setmetatable' (table expected, got NodeGraphExecutor)"},
    };
    for (const Case& c : cases) {
        RunResult r = RunChunk(s, c.chunk, "=c");
        ASSERT_TRUE(r.Ok()) << c.chunk << ": " << r.message;
        EXPECT_EQ(r.results.at(0).Get<std::string>(), c.result) << c.chunk;
    }
}

TEST(LuaUsertype, AccessorsLeaveUserdataOfAnotherTypeAlone) {
    // Even where the debug library hands out the real metatables, __gc, __index and
    // __newindex check their userdata's type before touching its memory.
    Counted::alive = 0;
    // The chunks need the debug and io libraries, which the base set used by the other tests does
    // not offer.
    State s(Libs::All);
    Register(s);
    struct Case {
        const char* chunk;
        const char* message;
    };
    const Case cases[] = {
        {"local mt = debug.getmetatable(Counted(1)); mt.__gc(ImVec2(1, 2)); mt.__gc(io.stdout)", nullptr},
        {"debug.getregistry()['orvlua.callable'].__gc(Counted(2))", nullptr},
        {"debug.getmetatable(Counted(1)).__index(ImVec2(), 'value')",
         "bad argument #1 to 'value' (Counted expected, got ImVec2)"},
        {"debug.getmetatable(Counted(1)).__newindex(ImVec2(), 'value', 3)",
         "bad argument #1 to 'value' (Counted expected, got ImVec2)"},
    };
    for (const Case& c : cases) {
        RunResult r = RunChunk(s, c.chunk, "=c");
        // A null message marks a chunk that must run without an error: a __gc given a foreign
        // userdata ignores it instead of raising.
        if (c.message)
            EXPECT_EQ(r.ErrorText(), c.message) << c.chunk;
        else
            EXPECT_TRUE(r.Ok()) << c.chunk << ": " << r.message;
    }
    // Using both types again shows that the foreign calls left their metatables working: 1 + 2 =
    // 3, and 5 is read back.
    RunResult after = RunChunk(s, "local v = ImVec2(1, 2) return v.x + v.y, Counted(5).value", "after");
    ASSERT_TRUE(after.Ok()) << after.message;
    EXPECT_EQ(after.results.at(0).Get<float>(), 3.f);
    EXPECT_EQ(after.results.at(1).Get<int>(), 5);
    after.results.clear();
    // Each Counted must be destroyed exactly once. A second run of a destructor would take the
    // count below zero and a missed one would leave it above.
    Collect(s);
    EXPECT_EQ(Counted::alive, 0);
}

namespace {

// A Lua-owned value with a member object, to see the member kept in place.
struct Body {
    static inline int alive = 0;
    Body() { ++alive; }
    // Counts like the default constructor, so a Body copied or moved into Lua is matched by its
    // destructor.
    Body(const Body& o) : at(o.at) { ++alive; }
    ~Body() { --alive; }
    Vec2 at{1, 2};
};

}  // namespace

TEST(LuaUsertype, MemberObjectsAreReachedInPlaceAndKeepTheirOwner) {
    Body::alive = 0;
    State s(Libs::Base);
    Register(s);
    // Body is registered on top of the shared types, because its "at" member can be handed out
    // only where ImVec2 is known.
    Usertype<Body>(s, "Body")
        .Property("at", &Body::at)
        .Property("copy", [](const Body& b) { return b.at; })
        .Constructor("Body", [] { return Body(); });
    auto graph = std::make_shared<Graph>();
    SetGlobal(s, "ctx", graph);
    // a refers to the memory of b.at, so assigning (7, 8) to the field makes both a.x and b.at.x
    // 7. The write of 99 goes to a temporary and is lost. orphan.y starts at the default 2 and
    // survives two collections, which gives 2 + 1 = 3.
    RunResult r = RunChunk(s,
                           "ctx.last.x = 42\n"
                           "local b = Body(); local a = b.at\n"
                           "b.at = ImVec2(7, 8)\n"  // assigning the field writes where a points
                           "b.copy.x = 99\n"        // a getter's value stays a copy
                           "local orphan = Body().at\n"
                           "collectgarbage(); collectgarbage()\n"
                           "orphan.y = orphan.y + 1\n"
                           "return a.x, b.at.x, orphan.y",
                           "members");
    ASSERT_TRUE(r.Ok()) << r.message;
    EXPECT_EQ(graph->last.x, 42.f);
    EXPECT_EQ(r.results.at(0).Get<float>(), 7.f);
    EXPECT_EQ(r.results.at(1).Get<float>(), 7.f);
    EXPECT_EQ(r.results.at(2).Get<float>(), 3.f);  // its owner was kept alive for it
    r.results.clear();
    Collect(s);
    EXPECT_EQ(Body::alive, 0);
}

TEST(LuaUsertype, VariantArgumentsTakeACopyOfWhicheverUsertypeIsPassed) {
    Counted::alive = 0;
    State s(Libs::Base);
    Register(s);
    // The argument type decides the alternative: index 0 is Vec2 and yields x, otherwise the
    // Counted's value is returned as a float.
    Bind(s, "pick", [](std::variant<Vec2, Counted> v) {
        return v.index() == 0 ? std::get<Vec2>(v).x : float(std::get<Counted>(v).value);
    });
    SetGlobal(s, "ctx", std::make_shared<Graph>());
    RunResult r = RunChunk(s, "return pick(ImVec2(1.5)), pick(Counted(7))", "variant");
    ASSERT_TRUE(r.Ok()) << r.message;
    EXPECT_EQ(r.results.at(0).Get<float>(), 1.5f);
    EXPECT_EQ(r.results.at(1).Get<float>(), 7.f);
    // The message lists the alternatives in the variant's order. A usertype that is registered but
    // not among them is refused just like a number or a missing argument.
    const std::pair<const char*, const char*> refused[] = {
        {"pick(3)", "bad argument #1 to 'pick' (ImVec2 or Counted expected, got number)"},
        {"pick()", "bad argument #1 to 'pick' (ImVec2 or Counted expected, got no value)"},
        {"pick(ctx)", "bad argument #1 to 'pick' (ImVec2 or Counted expected, got NodeGraphExecutor)"},
    };
    for (const auto& [chunk, message] : refused)
        EXPECT_EQ(RunChunk(s, chunk, "=c").ErrorText(), message) << chunk;
    r.results.clear();
    Collect(s);
    EXPECT_EQ(Counted::alive, 0);  // the copy taken for the call is gone with it
}
