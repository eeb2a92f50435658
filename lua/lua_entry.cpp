// Entries from C++ into a state: the outermost protected call (or Entry) arms the time limit
// and the memory cap, the budget hook enforces them and the instruction budget.
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "orvLua/state.h"
#include "state_core.h"

namespace orvlua {

namespace {

std::atomic<double> gTimeLimit{ScriptLimits{}.timeLimit};
std::atomic<std::size_t> gScriptMemory{ScriptLimits{}.memoryLimit};

void Arm(lua_State* L, detail::StateCore& core, const char* name) {
    detail::EntryBudget& entry = core.entry;
    entry.name = name;
    entry.timeLimit = gTimeLimit.load();
    entry.started = false;
    entry.memoryRefused = false;
    if (!entry.overLimit.empty()) entry.overLimit.clear();
    if (core.script) core.limits.memoryLimit = gScriptMemory.load();
    // Also restores the step after an earlier entry went over and checked every instruction.
    const int hookCount = entry.timeLimit > 0 || core.limits.instructionBudget != 0 ? detail::kHookStep : 0;
    if (entry.hookCount == hookCount) return;
    lua_sethook(L, hookCount ? detail::BudgetHook : nullptr, hookCount ? LUA_MASKCOUNT : 0, hookCount);
    entry.hookCount = hookCount;
}

std::string NumberText(double value) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string("?");
}

// Replaces the error on top by one naming the entry and the cap. The flood is garbage by
// now; the message is pushed past the cap in case it is not.
void NameMemoryError(lua_State* L, detail::StateCore& core) {
    lua_pop(L, 1);
    lua_gc(L, LUA_GCCOLLECT);
    const std::size_t cap = core.limits.memoryLimit;
    const std::string mib = NumberText(double(cap >> 20));
    core.entry.overLimit = std::string(core.entry.name) + " exceeded its memory limit of " + mib + " MiB";
    core.limits.memoryLimit = 0;
    lua_pushlstring(L, core.entry.overLimit.data(), core.entry.overLimit.size());
    core.limits.memoryLimit = cap;
    core.entry.memoryRefused = false;
}

[[noreturn]] void RaiseOverLimit(lua_State* L, detail::EntryBudget& entry, std::string message) {
    // From now on at every instruction, so a script catching the error with pcall cannot
    // keep running between two checks.
    lua_sethook(L, detail::BudgetHook, LUA_MASKCOUNT, 1);
    entry.hookCount = 1;
    entry.overLimit = std::move(message);
    lua_pushlstring(L, entry.overLimit.data(), entry.overLimit.size());
    lua_error(L);
    std::abort();  // lua_error does not return
}

}  // namespace

ScriptLimits DefaultScriptLimits() {
    return {gTimeLimit.load(), gScriptMemory.load()};
}

void SetDefaultScriptLimits(const ScriptLimits& limits) {
    gTimeLimit.store(limits.timeLimit);
    gScriptMemory.store(limits.memoryLimit);
}

Entry::Entry(State& state, std::string name)
    : core_(*state.core_), name_(std::move(name)), outermost_(core_.entry.depth == 0) {
    if (outermost_) Arm(state.Raw(), core_, name_.c_str());
    ++core_.entry.depth;
}

Entry::~Entry() {
    --core_.entry.depth;
}

std::string Entry::OverLimit() const {
    return outermost_ ? core_.entry.overLimit : std::string();
}

namespace {

int ProtectedCallIn(detail::StateCore* core, lua_State* L, int nargs, int nresults, const char* name) {
    if (!core) return lua_pcall(L, nargs, nresults, 0);
    if (core->entry.depth == 0) Arm(L, *core, name);
    ++core->entry.depth;
    const int status = lua_pcall(L, nargs, nresults, 0);
    --core->entry.depth;
    if (status == LUA_ERRMEM && core->script && core->entry.memoryRefused) NameMemoryError(L, *core);
    return status;
}

}  // namespace

int ProtectedCall(lua_State* L, int nargs, int nresults, const char* name) {
    return ProtectedCallIn(detail::CoreOf(L), L, nargs, nresults, name);
}

int ProtectedCall(State& state, int nargs, int nresults, const char* name) {
    return ProtectedCallIn(state.core_.get(), state.Raw(), nargs, nresults, name);
}

namespace detail {

bool PastDeadline(EntryBudget& entry) {
    if (entry.depth == 0 || entry.timeLimit <= 0) return false;
    const auto now = std::chrono::steady_clock::now();
    if (entry.started) return now > entry.deadline;
    entry.deadline = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                               std::chrono::duration<double>(entry.timeLimit));
    entry.started = true;
    return false;
}

void BudgetHook(lua_State* L, lua_Debug*) {
    StateCore* core = CoreOf(L);
    if (!core) return;
    if (core->limits.instructionBudget != 0) {
        core->instructionsRun += kHookStep;
        if (core->instructionsRun > core->limits.instructionBudget)
            RaiseOverLimit(L, core->entry, core->name + " exceeded its instruction budget");
    }
    if (PastDeadline(core->entry))
        RaiseOverLimit(L, core->entry,
                       std::string(core->entry.name) + " exceeded its time limit of " +
                           NumberText(core->entry.timeLimit) + " s");
}

}  // namespace detail

}  // namespace orvlua
