// State ownership, the counting allocator, the throwing panic handler and protected chunk
// runs.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <utility>

#include "loaders.h"
#include "orvLua/function.h"
#include "orvLua/state.h"
#include "state_core.h"

namespace orvlua {

namespace {

// Opens, limits and closes Lua states, and runs chunks in them. Each state's StateCore is the
// allocator's user data, so the allocator, the hook setup and CoreOf share one record of counts
// and limits. RunChunk and RunFile load source, then LoadAndRun passes it to CallCollect, which
// calls it and keeps the results as references. Load and run errors both go through TakeError into
// a RunStatus, and become an exception only when ThrowIfFailed is called.
struct LibraryEntry {
    Libs flag;
    const char* name;
    lua_CFunction open;
};

constexpr LibraryEntry kLibraries[] = {
    {Libs::Base, LUA_GNAME, luaopen_base},
    {Libs::Package, LUA_LOADLIBNAME, luaopen_package},
    {Libs::Coroutine, LUA_COLIBNAME, luaopen_coroutine},
    {Libs::Table, LUA_TABLIBNAME, luaopen_table},
    {Libs::Io, LUA_IOLIBNAME, luaopen_io},
    {Libs::Os, LUA_OSLIBNAME, luaopen_os},
    {Libs::String, LUA_STRLIBNAME, luaopen_string},
    {Libs::Math, LUA_MATHLIBNAME, luaopen_math},
    {Libs::Utf8, LUA_UTF8LIBNAME, luaopen_utf8},
    {Libs::Debug, LUA_DBLIBNAME, luaopen_debug},
};

// Lua's allocator contract, counting the bytes held and refusing growth past the cap.
void* Allocate(void* ud, void* block, std::size_t oldSize, std::size_t newSize) {
    auto* core = static_cast<detail::StateCore*>(ud);
    const std::size_t held = block ? oldSize : 0;  // without a block oldSize is a type tag
    if (newSize == 0) {
        std::free(block);
        // Freeing lowers the count by the block's size; freeing a null block changes nothing.
        core->memoryUsed -= held;
        return nullptr;
    }
    const std::size_t limit = core->limits.memoryLimit;
    // The old block's bytes are taken off before the new size is added. With a cap of 1000, 900 in
    // use and a block growing from 100 to 250, the sum is 1050 and the growth is refused.
    // Shrinking is never refused here, since Lua assumes that it cannot fail.
    if (limit != 0 && newSize > held && core->memoryUsed - held + newSize > limit) {
        core->entry.memoryRefused = true;
        return nullptr;
    }
    void* grown = std::realloc(block, newSize);
    // The old block survives a failed realloc, so its bytes stay counted.
    if (!grown) return nullptr;
    core->memoryUsed = core->memoryUsed - held + newSize;
    return grown;
}

// Reached only for errors outside any protected call: unwind C++ instead of aborting.
int ThrowingPanic(lua_State* L) {
    const char* message = lua_tostring(L, -1);
    // Copied before the stack is cleared, because Lua may collect the string once nothing refers
    // to it.
    std::string text = message ? message : std::string(kUnknownException);
    lua_settop(L, 0);  // Lua has reset the stack; only the error object is left
    throw Error(text);
}

lua_State* NewState(detail::StateCore& core) {
    lua_State* L = lua_newstate(Allocate, &core);
    if (!L) throw std::bad_alloc();
    lua_atpanic(L, ThrowingPanic);
    return L;
}

RunResult LoadAndRun(State& state, int loadStatus, const std::string& entryName) {
    lua_State* L = state.Raw();
    RunResult out;
    if (loadStatus != LUA_OK) {
        TakeError(L, loadStatus, out);
        return out;
    }
    detail::CallCollect(L, 0, out, entryName.c_str(), &state);
    return out;
}

// A chunk's name as the limits' messages show it: without Lua's '@' or '=', one line, short.
std::string EntryName(std::string_view chunkName) {
    constexpr std::size_t kLongest = 60;
    if (chunkName.starts_with('@') || chunkName.starts_with('=')) chunkName.remove_prefix(1);
    // Without a newline, find gives npos and the 60 characters decide. "@a\nb" becomes "a...", and
    // a single line of 80 characters keeps its first 60 plus the dots.
    const std::string_view line = chunkName.substr(0, std::min(chunkName.find('\n'), kLongest));
    return line.size() < chunkName.size() ? std::string(line) + "..." : std::string(line);
}

}  // namespace

namespace detail {

StateCore* CoreOf(lua_State* L) {
    void* ud = nullptr;
    // The allocator's address marks the layer's own states. Another state's user data has some
    // other type and must not be cast to StateCore.
    if (lua_getallocf(L, &ud) != Allocate) return nullptr;
    return static_cast<StateCore*>(ud);
}

std::shared_ptr<const Liveness> LivenessOf(lua_State* L) {
    const StateCore* core = CoreOf(L);
    return core ? core->liveness : nullptr;
}

}  // namespace detail

Error::Error(const std::string& luaMessage)
    : std::runtime_error(std::string(kErrorPrefix) + luaMessage), luaMessage_(luaMessage) {}

namespace {
std::atomic<std::uint64_t> gDefaultBudget{DataLimits{}.instructionBudget};
std::atomic<std::size_t> gDefaultMemory{DataLimits{}.memoryLimit};
}  // namespace

DataLimits DefaultDataLimits() {
    return {gDefaultBudget.load(), gDefaultMemory.load()};
}

void SetDefaultDataLimits(const DataLimits& limits) {
    gDefaultBudget.store(limits.instructionBudget);
    gDefaultMemory.store(limits.memoryLimit);
}

State::State(Libs libs) : core_(std::make_unique<detail::StateCore>()), L_(NewState(*core_)) {
    core_->script = true;
    // Set after NewState, whose allocations are counted but run with a cap of 0, meaning none. The
    // budget of 0 goes with this constructor installing no hook.
    core_->limits = {0, DefaultScriptLimits().memoryLimit};
    OpenLibs(libs);
}

State::State(Libs libs, std::string name, DataLimits limits)
    : core_(std::make_unique<detail::StateCore>()), L_(NewState(*core_)), data_(true) {
    core_->name = std::move(name);
    core_->limits = limits;
    if (limits.instructionBudget != 0) {
        lua_sethook(L_, detail::BudgetHook, LUA_MASKCOUNT, detail::kHookStep);
        // Records the count just given to lua_sethook; the two must agree.
        core_->entry.hookCount = detail::kHookStep;
    }
    OpenLibs(libs);
}

State::~State() {
    core_->liveness->alive = false;  // references released from here on release nothing
    // Closing still runs finalizers and frees blocks through Allocate, so core_ has to outlive
    // this call.
    lua_close(L_);
}

void State::OpenLibs(Libs libs) {
    for (const LibraryEntry& lib : kLibraries) {
        if (!Has(libs, lib.flag)) continue;
        // Sets the global and leaves the library on the stack, where the installers below find it
        // by index until the pop.
        luaL_requiref(L_, lib.name, lib.open, 1);
        if (lib.flag == Libs::Base) detail::InstallTextLoaders(L_, lua_gettop(L_), data_);
        if (lib.flag == Libs::Package) detail::InstallTextSearcher(L_, lua_gettop(L_));
        if (lib.flag == Libs::String) detail::InstallPatternGuards(L_, lua_gettop(L_));
        lua_pop(L_, 1);
    }
}

std::string RunStatus::ErrorText() const {
    return messageIsText ? message : std::string(kUnknownException);
}

std::string RunStatus::PrefixedErrorText() const {
    return std::string(kErrorPrefix) + ErrorText();
}

void RunStatus::ThrowIfFailed() const {
    if (!Ok()) throw Error(ErrorText());
}

void TakeError(lua_State* L, int status, RunStatus& out) {
    out.status = status;
    const int type = lua_type(L, -1);
    out.messageIsText = type == LUA_TSTRING || type == LUA_TNUMBER;
    // An error object such as a table leaves the message empty, and ErrorText then answers
    // kUnknownException.
    out.message = out.messageIsText ? *TextAt(L, -1) : std::string();
    lua_pop(L, 1);
}

RunResult RunChunk(State& state, std::string_view bytes, const std::string& chunkName) {
    lua_State* L = state.Raw();
    StackGuard guard(L);
    // Mode "t" accepts source text only; a precompiled chunk comes back as a load error.
    return LoadAndRun(state, luaL_loadbufferx(L, bytes.data(), bytes.size(), chunkName.c_str(), "t"),
                      EntryName(chunkName));
}

RunResult RunChunk(State& state, std::string_view bytes) {
    return RunChunk(state, bytes, std::string(bytes));
}

RunResult RunFile(State& state, const std::filesystem::path& path) {
    lua_State* L = state.Raw();
    StackGuard guard(L);
    return LoadAndRun(state, luaL_loadfilex(L, path.c_str(), "t"), path.string());
}

namespace detail {

void CallCollect(lua_State* L, int nargs, RunResult& out, const char* entryName, State* state) {
    // The index just below the function. With 2 arguments and a top of 5, the function is at 3 and
    // base is 2, so the results start at 3.
    const int base = lua_gettop(L) - nargs - 1;
    out.status = state ? ProtectedCall(*state, nargs, LUA_MULTRET, entryName)
                       : ProtectedCall(L, nargs, LUA_MULTRET, entryName);
    if (out.status != LUA_OK) return TakeError(L, out.status, out);
    const int count = lua_gettop(L) - base;
    out.results.reserve(std::size_t(count));
    // FromIndex pushes a copy and takes it off again, so the remaining results keep their indexes.
    for (int i = 1; i <= count; ++i) out.results.push_back(Ref::FromIndex(L, base + i));
    lua_settop(L, base);
}

}  // namespace detail

}  // namespace orvlua
