// The graph-script runner: lookup and replacement, the reported failures, the graph a
// script builds and runs, its Lua environment, triggers, safe mode and nested starts.
#include "orvEditor/script_runner.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "orvEditor/auto_function.h"
#include "orvEditor/event_runtime.h"
#include "orvLua/orvlua.h"
#include "orvModelCreator/tool_state.h"
#include "orvRender/render_globals.h"
#include "logged_errors.h"
#include "script_tree.h"

namespace {

using orv::test::Capture;
using orv::test::Streams;

// Starts Lua scripts through RunLuaScript and inspects the executors they leave in
// g_RunningScripts. The sources come from the fixture's disk tree or its mounted archives;
// BuildGraph fills a graph, and the graph's Entry nodes run before the start returns.
// RunnerTestCount, registered under a name that graphs can use, reports back by raising g_counted.
// The counter, the Lua state, the log and the selection are global, so the tests reset those whose
// old value would matter.
int g_counted = 0;
void RunnerTestCount() {
    ++g_counted;
}
// The constructor registers the function during static initialisation, so the name is known before
// the first test starts.
const AutoFunctionN<> reg_Count("RUNNER_TEST_COUNT", &RunnerTestCount, {});

// A script whose graph is one Entry node named after where the file lies.
std::string NamedEntry(const std::string& name) {
    return "function BuildGraph(ctx)\n"
           "  ctx:GetNodeById(ctx:CreateEntryNode(ImVec2(0, 0))).name = '" +
           name +
           "'\n"
           "end\n";
}

class ScriptRunnerTest : public orv::test::ScriptTree {
protected:
    // The executor stays in g_RunningScripts after this returns; only the text written to the
    // standard streams comes back.
    Streams Start(const std::string& name, bool safeMode = false) {
        return Capture([&] { RunLuaScript(name, "-1", safeMode); });
    }
    // The shared pointers keep an executor alive after it is replaced. Comparing an old result
    // with a new one is therefore reliable, since the new executor cannot reuse the old address.
    std::vector<std::shared_ptr<NodeGraphExecutor>> Running(const std::string& name) const {
        std::vector<std::shared_ptr<NodeGraphExecutor>> found;
        for (const auto& e : g_RunningScripts)
            if (e && e->scriptName == name) found.push_back(e);
        return found;
    }
    // The name of the first node of the one running script of that name.
    std::string FirstNodeName(const std::string& script) const {
        const auto running = Running(script);
        // The bracketed count stands in for a name when there is none to give: "<0>" for no such
        // script, "<2>" for two of them, "<1>" for one whose graph is empty.
        if (running.size() != 1 || running[0]->Nodes().empty())
            return "<" + std::to_string(running.size()) + ">";
        return running[0]->Nodes()[0].name;
    }
    // Runs Lua in the editor's state; the error text, or "" when it ran.
    static std::string Lua(const std::string& code) {
        const orvlua::RunResult run = orvlua::RunChunk(g_LuaState, code, "=test");
        return run.Ok() ? "" : run.ErrorText();
    }
};

TEST_F(ScriptRunnerTest, ArchivesComeFirstThenTheDiskInByteOrderAndTheNameReplacesWhereverItLies) {
    Disk("b/x.lua", NamedEntry("disk b"));
    Disk("a/x.lua", NamedEntry("disk a"));
    Disk("a/deeper/x.lua", NamedEntry("disk a/deeper"));
    // In byte order "a/deeper/x.lua" comes before "a/x.lua", because 'd' is less than 'x', and
    // both come before "b/x.lua". Depth plays no part.
    EXPECT_EQ(FindScriptPath("x.lua"), "../scripts/a/deeper/x.lua");
    EXPECT_EQ(FindScriptPath("a/x.lua"), std::nullopt);  // a folder part never matches
    EXPECT_EQ(FindScriptPath("missing.lua"), std::nullopt);

    Start("x.lua");
    const auto first = Running("x.lua");
    EXPECT_EQ(FirstNodeName("x.lua"), "disk a/deeper");
    // The three disk copies stay in place, so the next start by bare name shows that the archive
    // is asked first.
    Archive({{"ui/x.lua", NamedEntry("archive")}});
    Start("ui/x.lua");  // not found: the running one stays
    EXPECT_EQ(Running("x.lua"), first);
    Start("x.lua");
    EXPECT_EQ(FirstNodeName("x.lua"), "archive");

    Archive({{"autorun.lua", NamedEntry("auto")}});
    Start("autorun.lua");
    const auto again = Running("autorun.lua");
    Start("autorun.lua");
    ASSERT_EQ(Running("autorun.lua").size(), 1u);
    EXPECT_NE(Running("autorun.lua"), again);  // the second run's executor
    // One entry each for x.lua and autorun.lua, after five starts of which one found nothing.
    EXPECT_EQ(g_RunningScripts.size(), 2u);
}

TEST_F(ScriptRunnerTest, FailuresAreReportedWithTheirTextAndLeaveTheScriptOut) {
    // The rows go from top-level code to BuildGraph. print is a nil value in the script state, so
    // calling it fails. "\x1bLua" is the mark that opens a precompiled chunk, which the loader
    // refuses. The rows that fail inside BuildGraph, including the C++ conversion error from
    // SetVariable, are reported as "BuildGraph failed" rather than as a loading error.
    const struct {
        const char* source;
        const char* expected;  // the whole logged error, or its start when it ends in "..."
    } cases[] = {
        {"x = 1", "[Lua] BuildGraph(ctx) not defined"},
        {"BuildGraph = 5", "[Lua] BuildGraph(ctx) not defined"},
        {"print('hi')",
         "[Lua] Error loading script: [string \"scripts/s.lua\"]:1: attempt to call a nil value ..."},
        {"function BuildGraph(", "[Lua] Error loading script: [string \"scripts/s.lua\"]:1: ..."},
        {"\x1bLua", "[Lua] Error loading script: attempt to load a binary chunk ..."},
        {"function BuildGraph(ctx)\n"
         "  ctx:CreateVariableNode('n', 'int', '1', ImVec2(0, 0))\n"
         "  ctx:SetVariable('n', 'abc')\n"
         "end",
         "[Lua] BuildGraph failed: invalid stoi argument"},
        {"function BuildGraph(ctx) local x; x.y = 1 end",
         "[Lua] BuildGraph failed: [string \"scripts/s.lua\"]:1: attempt to index a nil value (local 'x')"},
        {"function BuildGraph(ctx) ctx:CreateEntryNode(5) end", "[Lua] BuildGraph failed: bad argument #..."},
    };
    for (const auto& c : cases) {
        // A working s.lua must run first; otherwise the empty result at the end would not show
        // that the failed start removed it.
        Archive({{"good/s.lua", NamedEntry("earlier")}});
        Start("s.lua");
        ASSERT_EQ(Running("s.lua").size(), 1u);
        // Without this, good/s.lua would still be mounted and could be found in place of the
        // failing source.
        g_VFS.UnmountAll();
        Archive({{"s.lua", c.source}});
        // Makes the last logged error belong to the start below and not to an earlier row.
        LOG.ClearLogs();
        Start("s.lua");
        const std::string err = orv::test::LastLoggedError();
        const std::string expected = c.expected;
        // The three dots are cut off and the rest compared as a prefix, so "bad argument #..." is
        // checked up to and including the '#'.
        if (expected.ends_with("..."))
            EXPECT_TRUE(err.starts_with(expected.substr(0, expected.size() - 3))) << c.source << "\n" << err;
        else
            EXPECT_EQ(err, expected) << c.source;
        // The earlier script of that name is gone even though the new one failed.
        EXPECT_TRUE(Running("s.lua").empty()) << c.source;
        g_VFS.UnmountAll();
    }
    // Top-level code of a script without BuildGraph still ran.
    Archive({{"plain.lua", "ran = 'yes'"}});
    // This start fails as well, for want of BuildGraph, but the global it set stays readable in
    // the shared Lua state.
    Start("plain.lua");
    EXPECT_EQ(orvlua::GetGlobal<std::string>(g_LuaState, "ran"), "yes");
}

TEST_F(ScriptRunnerTest, AStartClearsTheMouseStateAndTheGraphGetsItsNextIdAndRunsEveryEntryOnce) {
    Archive({{"empty.lua", "function BuildGraph(ctx) end"},
             {"seven.lua",
              "function BuildGraph(ctx)\n"
              "  for i = 1, 7 do ctx:CreateTickNode(ImVec2(i, 0)) end\n"
              "end"},
             {"two.lua",
              "function BuildGraph(ctx)\n"
              "  local a = ctx:CreateEntryNode(ImVec2(0, 0))\n"
              "  local b = ctx:CreateEntryNode(ImVec2(0, 50))\n"
              "  local count = ctx:CreateNodeFromAutoFunction('RUNNER_TEST_COUNT', ImVec2(200, 0))\n"
              "  local shared = ctx:CreateVariableNode('runner_shared', 'int', '3', ImVec2(400, 0))\n"
              "  ctx:CreateLink(a, 'exec', shared, 'exec')\n"
              "  ctx:CreateLink(b, 'exec', shared, 'exec')\n"
              "  ctx:CreateLink(a, 'exec', count, 'exec')\n"
              "  ctx:CreateLink(b, 'exec', count, 'exec')\n"
              "  unknown = ctx:CreateNodeFromAutoFunction('NO_SUCH_FUNCTION', ImVec2(0, 0))\n"
              "end"}});
    // All five buttons are marked as held, so the loop after the start can only pass if the start
    // cleared each of them.
    for (int button = 0; button < 5; ++button) g_MouseButtonWasDown[button] = true;
    Start("empty.lua");
    for (int button = 0; button < 5; ++button) EXPECT_FALSE(g_MouseButtonWasDown[button]) << button;
    Start("seven.lua");
    EXPECT_EQ(Running("empty.lua").at(0)->nextId, 1);
    // Ids 1 to 7 went to the Tick nodes, so the next free one is 8; the empty graph above still
    // offers 1.
    EXPECT_EQ(Running("seven.lua").at(0)->nextId, 8);

    g_counted = 0;
    const Streams two = Start("two.lua");
    EXPECT_EQ(two.err, "");
    // The variable node is not Behavior: it runs once; a call node runs from each Entry.
    EXPECT_EQ(two.out, "[ExecuteNode] Variable 'runner_shared' := 3.000000 (type: Number)\n");
    // Both Entry nodes link to the one call node, so it runs twice, while the variable node with
    // the same two links printed a single line.
    EXPECT_EQ(g_counted, 2);
    // An unknown function name gives the script -1 instead of raising, so the rest of BuildGraph
    // still takes effect.
    EXPECT_EQ(orvlua::GetGlobal<int>(g_LuaState, "unknown"), -1);
}

TEST_F(ScriptRunnerTest, NodesHandedToScriptsFollowTheirGraph) {
    // kept, seen and missing are globals on purpose: the test reads them and runs more Lua on kept
    // after BuildGraph has returned.
    Archive({{"nodes.lua",
              "function BuildGraph(ctx)\n"
              "  local first = ctx:CreateKeyPressNode('B', 'key_up', ImVec2())\n"
              "  kept = ctx:GetNodeById(first)\n"
              "  for i = 1, 300 do ctx:CreateTimerNode(ImVec2(1)) end\n"  // the node list reallocates
              "  kept.name = 'renamed'\n"
              "  kept.position = ImVec2(42, 7)\n"
              "  kept:set_property('key', 'C')\n"
              "  kept.type = 2\n"
              "  seen = kept:get_property('kind') .. ' ' .. kept:get_property('absent') .. '|' .. kept.id\n"
              "  missing = ctx:GetNodeById(9999)\n"
              "  StopScript('nodes.lua')\n"
              "end"}});
    EXPECT_EQ(Start("nodes.lua").err, "");
    const auto running = Running("nodes.lua");  // StopScript left it running
    ASSERT_EQ(running.size(), 1u);
    // Refers into the node list itself, so it is read only before RemoveNode changes that list.
    const Node& node = running[0]->Nodes()[0];
    EXPECT_EQ(node.name, "renamed");
    EXPECT_EQ(node.position.x, 42.0f);
    EXPECT_EQ(node.position.y, 7.0f);
    EXPECT_EQ(node.get_property("key"), "C");
    // Lua writes the type as a plain number, and 2 is the value of Tick.
    EXPECT_EQ(node.type, Tick);
    // The kind, a space, nothing for the absent property, a bar and the id: an unknown property
    // reads as empty text and does not raise.
    EXPECT_EQ(orvlua::GetGlobal<std::string>(g_LuaState, "seen"), "key_up |1");
    EXPECT_EQ(orvlua::GlobalType(g_LuaState, "missing"), orvlua::Type::Nil);
    const ImVec2 timer = running[0]->Nodes()[1].position;  // ImVec2(1) is (1, 0)
    EXPECT_EQ(timer.x, 1.0f);
    EXPECT_EQ(timer.y, 0.0f);

    EXPECT_NE(Lua("kept.id = 5"), "");  // read-only
    EXPECT_EQ(running[0]->Nodes()[0].id, 1);
    // The Lua global kept still exists after this, but both a write and a read through it raise,
    // even for the id that the message itself can name.
    running[0]->RemoveNode(1);
    EXPECT_EQ(Lua("kept.name = 'again'"), "Node 1 is no longer in its graph");
    EXPECT_EQ(Lua("return kept.id"), "Node 1 is no longer in its graph");
    // The executor outlives its replacement for a node a script still holds.
    EXPECT_EQ(Lua("held = ctx:GetNodeById(2)"), "");
    Start("nodes.lua");
    EXPECT_EQ(Lua("heldKind = held:get_property('kind')"), "");
    EXPECT_EQ(orvlua::GetGlobal<std::string>(g_LuaState, "heldKind"), "execution");
}

TEST_F(ScriptRunnerTest, TriggerScriptNodeRunsTheFirstNodeOfThatNameOfTheRunningScript) {
    // Two nodes share the name 'fire' and call the same function, so a count of 1 rather than 2
    // shows that only one of them was run. There is no Entry node, so nothing fires by itself.
    Archive({{"menu.lua",
              "function BuildGraph(ctx)\n"
              "  local fire = ctx:CreateNodeFromAutoFunction('RUNNER_TEST_COUNT', ImVec2(0, 0))\n"
              "  ctx:GetNodeById(fire).name = 'fire'\n"
              "  local other = ctx:CreateNodeFromAutoFunction('RUNNER_TEST_COUNT', ImVec2(0, 0))\n"
              "  ctx:GetNodeById(other).name = 'fire'\n"
              "end"}});
    Start("menu.lua");
    // A folder in front of the script name is ignored here, so "ui/menu.lua" reaches menu.lua,
    // unlike the lookup by FindScriptPath. Node names match by case, and a script that is not
    // running is passed over without an error.
    const struct {
        const char* script;
        const char* node;
        int runs;
    } cases[] = {{"menu.lua", "fire", 1},
                 {"ui/menu.lua", "fire", 1},
                 {"menu.lua", "Fire", 0},
                 {"other.lua", "fire", 0}};
    for (const auto& c : cases) {
        g_counted = 0;
        EXPECT_EQ(Capture([&] { LuaCall_TriggerScriptNode(c.script, c.node); }).err, "");
        EXPECT_EQ(g_counted, c.runs) << c.script << " " << c.node;
    }
    g_counted = 0;
    EXPECT_EQ(Lua("TriggerScriptNode('menu.lua', 'fire')"), "");
    EXPECT_EQ(g_counted, 1);
}

TEST_F(ScriptRunnerTest, SafeModeNeedsALoadedObjectAndASelection) {
    // Records toasts instead of drawing them. It lives on the test's stack while a global points
    // to it, so that pointer must be cleared before the test returns.
    struct Toasts : IToastReporter {
        std::vector<std::pair<std::string, float>> pushed;
        void Push(const std::string& text, float seconds) override { pushed.emplace_back(text, seconds); }
        void Draw() override {}
    } toasts;
    Scene scene;
    auto* object = reinterpret_cast<ModelObject*>(&scene);  // never dereferenced
    g_ToastReporter = &toasts;
    Archive({{"safe.lua", NamedEntry("safe")}});
    // A missing scene and a scene with no objects give the same toast. The selection is judged by
    // itself in the third row, where an object is loaded but none is selected.
    const struct {
        bool hasScene;
        bool hasObject;
        bool selected;
        const char* toast;  // null: the script runs
    } cases[] = {
        {false, false, true, "Please load object"},
        {true, false, true, "Please load object"},
        {true, true, false, "Please select an object"},
        {true, true, true, nullptr},
    };
    for (const auto& c : cases) {
        // The row that runs the script would otherwise leave an executor behind, and the check for
        // an empty list depends on a clean start.
        g_RunningScripts.clear();
        toasts.pushed.clear();
        scene.objects.assign(c.hasObject ? 1 : 0, object);
        g_scene = c.hasScene ? &scene : nullptr;
        g_SelectionManager.selectedObject = c.selected ? object : nullptr;
        Start("safe.lua", true);
        if (c.toast) {
            // Comparing the whole list proves that exactly one toast was pushed, with its duration
            // of 2.5 seconds.
            EXPECT_EQ(toasts.pushed, (std::vector<std::pair<std::string, float>>{{c.toast, 2.5f}}));
            EXPECT_TRUE(g_RunningScripts.empty());
        } else {
            EXPECT_TRUE(toasts.pushed.empty());
            EXPECT_EQ(Running("safe.lua").size(), 1u);
        }
    }
    // The scene and the reporter are locals, so these globals would dangle in later tests if they
    // were left set.
    g_scene = nullptr;
    g_SelectionManager.selectedObject = nullptr;
    g_ToastReporter = nullptr;
    Start("safe.lua", false);  // without safe mode neither is needed
    EXPECT_EQ(Running("safe.lua").size(), 1u);
}

TEST_F(ScriptRunnerTest, ScriptsThatStartThemselvesAreBoundedAndLeaveOneEntry) {
    // self.lua raises depth in its top-level code, before its BuildGraph starts the script again.
    // In restart.lua each input_prop_ property holds the name of another property, which holds the
    // argument text: scriptName leads to a1, and a1 to "restart.lua".
    Archive(
        {{"self.lua",
          "depth = (depth or 0) + 1\n"
          "function BuildGraph(ctx)\n"
          "  ctx:CreateEntryNode(ImVec2())\n"
          "  RunScript('self.lua', '-1', false)\n"
          "end"},
         {"restart.lua",
          "function BuildGraph(ctx)\n"
          "  local call = ctx:GetNodeById(ctx:CreateNodeFromAutoFunction('LuaCall_RunScript', ImVec2()))\n"
          "  call.name = 'restart'\n"
          "  call:set_property('input_prop_scriptName', 'a1')\n"
          "  call:set_property('a1', 'restart.lua')\n"
          "  call:set_property('input_prop_elementId', 'a2')\n"
          "  call:set_property('a2', '-1')\n"
          "  call:set_property('input_prop_safeMode', 'a3')\n"
          "  call:set_property('a3', 'false')\n"
          "end"}});
    LOG.ClearLogs();
    Start("self.lua");
    EXPECT_EQ(orv::test::LastLoggedError(), "[Lua] Not starting self.lua: scripts nested more than 16 deep");
    // Sixteen nested starts ran the top-level code and the seventeenth was refused before it
    // could, so depth stops at 16.
    EXPECT_EQ(orvlua::GetGlobal<int>(g_LuaState, "depth"), 16);
    // Each nested start leaves an executor of the same name, and they still come down to one once
    // the outermost start has returned.
    EXPECT_EQ(Running("self.lua").size(), 1u);

    // A node that restarts its own running script: the executor it runs in is replaced
    // under it and stays alive until the node is done.
    Start("restart.lua");
    ASSERT_EQ(Running("restart.lua").size(), 1u);
    // A raw pointer, so that the test itself does not keep the old executor alive while its node
    // runs. It is only compared, never dereferenced afterwards.
    const NodeGraphExecutor* before = Running("restart.lua")[0].get();
    EXPECT_EQ(Capture([] { LuaCall_TriggerScriptNode("restart.lua", "restart"); }).err, "");
    const auto after = Running("restart.lua");
    ASSERT_EQ(after.size(), 1u);
    EXPECT_NE(after[0].get(), before);
}

}  // namespace
