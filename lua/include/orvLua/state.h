// States, the libraries they open, chunk runs and their error texts. Every chunk is
// loaded as text only: Lua does not verify precompiled chunks, so in every state the layer
// opens, load, loadfile, dofile and require's Lua searcher take text only whatever mode
// the caller passes, and reach only files of the project tree (the working folder's
// parent). Every entry from C++ into a state runs under a time limit, and a script state
// under a memory cap (ScriptLimits). Data (files and archive entries run for what they
// return) runs in a state of its own under an instruction budget and a memory cap
// (DataLimits). The string library's pattern functions refuse a pattern too complex to
// finish in time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <lua.hpp>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "orvLua/ref.h"

namespace orvlua {

// Standard libraries a state may open; combine with |.
enum class Libs : unsigned {
    None = 0,
    Base = 1u << 0,
    Package = 1u << 1,
    Coroutine = 1u << 2,
    Table = 1u << 3,
    Io = 1u << 4,
    Os = 1u << 5,
    String = 1u << 6,
    Math = 1u << 7,
    Utf8 = 1u << 8,
    Debug = 1u << 9,
    All = (1u << 10) - 1,
};
constexpr Libs operator|(Libs a, Libs b) {
    return Libs(unsigned(a) | unsigned(b));
}
constexpr bool Has(Libs set, Libs one) {
    return (unsigned(set) & unsigned(one)) != 0;
}

// Prefix of the text a Lua error carries once it becomes a C++ exception.
inline constexpr std::string_view kErrorPrefix = "lua: error: ";
// Text reported when an error object is not a string or number.
inline constexpr std::string_view kUnknownException = "Unknown exception";

// A Lua error outside any protected call (panic); what() is kErrorPrefix + Lua's message.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& luaMessage);
    // Lua's message without the prefix.
    const std::string& LuaMessage() const { return luaMessage_; }

private:
    std::string luaMessage_;
};

// Limits of a state that runs data: large enough for any real file, small enough that a
// file cannot hang a loader or exhaust memory. Zero means no limit.
struct DataLimits {
    std::uint64_t instructionBudget = 50'000'000;      // VM instructions over the state's life
    std::size_t memoryLimit = std::size_t(256) << 20;  // bytes the state may hold at once
};

// The limits a data state gets when its maker names none; the program's settings may change
// them at start-up. Safe from any thread.
DataLimits DefaultDataLimits();
void SetDefaultDataLimits(const DataLimits& limits);

// Limits of every entry from C++ into a state: the outermost protected call (or Entry)
// arms them, the calls nested in it share them. Zero means no limit.
struct ScriptLimits {
    double timeLimit = 5;                               // seconds one entry may run
    std::size_t memoryLimit = std::size_t(1024) << 20;  // bytes a script state may hold at once
};

// The limits every entry gets; the program's settings may change them at start-up. A change
// applies from each state's next entry on. Safe from any thread.
ScriptLimits DefaultScriptLimits();
void SetDefaultScriptLimits(const ScriptLimits& limits);

namespace detail {
struct StateCore;
}  // namespace detail

// Owner of one lua_State. Its panic handler throws orvlua::Error, so an error raised
// outside a protected call unwinds C++ frames instead of aborting. Lua resets the stack
// before the handler runs: values the caller had pushed are lost. References (Ref) to a
// closed state release nothing and read as nil.
class State {
public:
    // A script state with the chosen libraries opened one by one. Over an entry's time limit
    // Lua raises "<entry> exceeded its time limit of <n> s"; over the memory cap the entry
    // fails with "<entry> exceeded its memory limit of <n> MiB".
    explicit State(Libs libs = Libs::None);
    // A state for one data file named name: libs without file access (no loadfile, dofile)
    // nor finalizers (setmetatable refuses __gc: they would run with the budget off), and
    // everything it ever runs counts against limits. Over the budget, Lua raises
    // "<name> exceeded its instruction budget"; over the memory cap, "not enough memory".
    State(Libs libs, std::string name, DataLimits limits = DefaultDataLimits());
    ~State();
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // Opens more standard libraries (already open ones are opened again), loading text only.
    void OpenLibs(Libs libs);
    // The raw state, for code that talks to the C API directly.
    lua_State* Raw() const { return L_; }

private:
    friend class Entry;
    friend int ProtectedCall(State& state, int nargs, int nresults, const char* name);
    std::unique_ptr<detail::StateCore> core_;
    lua_State* L_;
    bool data_ = false;
};

// One entry from C++ made of several protected calls (a script's start: its chunk, its
// functions, the nodes they drive): while it lives, the calls in state share its time limit
// and the limit's message names it. Inside another entry it changes nothing.
class Entry {
public:
    Entry(State& state, std::string name);
    ~Entry();
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    // For the outermost entry, the message of the limit it went over ("<name> exceeded its
    // time limit of 5 s"); empty while it stays within them, and always for a nested one.
    std::string OverLimit() const;

private:
    detail::StateCore& core_;
    std::string name_;
    bool outermost_;
};

// lua_pcall for C++ code: the outermost one in a state is an entry named name (see Entry).
int ProtectedCall(lua_State* L, int nargs, int nresults, const char* name);
// As above, on the state's main thread.
int ProtectedCall(State& state, int nargs, int nresults, const char* name);

// Outcome of a protected load/run/call: status and, on failure, the error text.
struct RunStatus {
    int status = LUA_OK;  // LUA_OK, or Lua's error status
    std::string message;  // Lua's error message when the error object was text
    bool messageIsText = true;

    bool Ok() const { return status == LUA_OK; }
    // The error message, or "Unknown exception" when the error object was not text.
    std::string ErrorText() const;
    // "lua: error: " + ErrorText(): the text of the error as a C++ exception.
    std::string PrefixedErrorText() const;
    // Throws orvlua::Error carrying ErrorText() when the run failed.
    void ThrowIfFailed() const;
};

// A run with every value the chunk or function returned (references; empty on failure).
struct RunResult : RunStatus {
    std::vector<Ref> results;
};

// Loads bytes as a text chunk named chunkName and runs it protected; returns all results.
RunResult RunChunk(State& state, std::string_view bytes, const std::string& chunkName);
// As above; the chunk is named by its own text, as luaL_loadstring names it.
RunResult RunChunk(State& state, std::string_view bytes);
// Loads a file as a text chunk ("@path") and runs it protected; a missing file is a load error.
RunResult RunFile(State& state, const std::filesystem::path& path);

// Fills status from a failed protected call whose error object is on top, and pops it.
void TakeError(lua_State* L, int status, RunStatus& out);

}  // namespace orvlua
