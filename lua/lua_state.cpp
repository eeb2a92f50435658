// State ownership, the throwing panic handler and protected chunk runs.
#include <utility>

#include "orvLua/function.h"
#include "orvLua/state.h"

namespace orvlua {

namespace {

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

// Reached only for errors outside any protected call: unwind C++ instead of aborting.
int ThrowingPanic(lua_State* L) {
    const char* message = lua_tostring(L, -1);
    throw Error(message ? message : std::string(kUnknownException));
}

RunResult LoadAndRun(lua_State* L, int loadStatus) {
    RunResult out;
    if (loadStatus != LUA_OK) {
        TakeError(L, loadStatus, out);
        return out;
    }
    detail::CallCollect(L, 0, out);
    return out;
}

}  // namespace

Error::Error(const std::string& luaMessage)
    : std::runtime_error(std::string(kErrorPrefix) + luaMessage), luaMessage_(luaMessage) {}

State::State(Libs libs) : L_(luaL_newstate()) {
    if (!L_) throw std::bad_alloc();
    lua_atpanic(L_, ThrowingPanic);
    OpenLibs(libs);
}

State::~State() {
    lua_close(L_);
}

void State::OpenLibs(Libs libs) {
    for (const LibraryEntry& lib : kLibraries) {
        if (!Has(libs, lib.flag)) continue;
        luaL_requiref(L_, lib.name, lib.open, 1);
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
    out.message = out.messageIsText ? *TextAt(L, -1) : std::string();
    lua_pop(L, 1);
}

RunResult RunChunk(State& state, std::string_view bytes, const std::string& chunkName) {
    lua_State* L = state.Raw();
    StackGuard guard(L);
    return LoadAndRun(L, luaL_loadbufferx(L, bytes.data(), bytes.size(), chunkName.c_str(), "t"));
}

RunResult RunChunk(State& state, std::string_view bytes) {
    return RunChunk(state, bytes, std::string(bytes));
}

RunResult RunFile(State& state, const std::filesystem::path& path) {
    lua_State* L = state.Raw();
    StackGuard guard(L);
    return LoadAndRun(L, luaL_loadfilex(L, path.c_str(), "t"));
}

namespace detail {

void CallCollect(lua_State* L, int nargs, RunResult& out) {
    const int base = lua_gettop(L) - nargs - 1;
    out.status = lua_pcall(L, nargs, LUA_MULTRET, 0);
    if (out.status != LUA_OK) return TakeError(L, out.status, out);
    const int count = lua_gettop(L) - base;
    out.results.reserve(std::size_t(count));
    for (int i = 1; i <= count; ++i) out.results.push_back(Ref::FromIndex(L, base + i));
    lua_settop(L, base);
}

}  // namespace detail

void ClearGlobal(State& state, const char* name) {
    lua_pushnil(state.Raw());
    lua_setglobal(state.Raw(), name);
}

Type GlobalType(State& state, const char* name) {
    lua_State* L = state.Raw();
    const Type type = Type(lua_getglobal(L, name));
    lua_pop(L, 1);
    return type;
}

}  // namespace orvlua
