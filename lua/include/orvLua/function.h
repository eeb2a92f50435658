// C++ functions callable from Lua and Lua functions callable from C++. A bound function
// catches every C++ exception and raises it as a Lua error with exactly its text; its C++
// locals are gone before the error is raised. Lua's own unwinding passes through it (and
// must pass through every catch-all of the project: see unwind.h).
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <lua.hpp>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "orvLua/ref.h"
#include "orvLua/stack.h"
#include "orvLua/state.h"
#include "orvLua/unwind.h"

namespace orvlua {

namespace detail {

template <class R, class... A>
struct SignatureBase {
    using Result = R;
    using Args = std::tuple<A...>;
};

template <class F>
struct CallOperator;
#define ORVLUA_CALL_OPERATOR(QUALIFIERS)    \
    template <class C, class R, class... A> \
    struct CallOperator<R (C::*)(A...) QUALIFIERS> : SignatureBase<R, A...> {};
ORVLUA_CALL_OPERATOR()
ORVLUA_CALL_OPERATOR(const)
ORVLUA_CALL_OPERATOR(noexcept)
ORVLUA_CALL_OPERATOR(const noexcept)
#undef ORVLUA_CALL_OPERATOR

// Result and argument types of a callable; member functions take their object first.
template <class F>
struct Signature : CallOperator<decltype(&F::operator())> {};
template <class R, class... A>
struct Signature<R (*)(A...)> : SignatureBase<R, A...> {};
template <class R, class... A>
struct Signature<R (*)(A...) noexcept> : SignatureBase<R, A...> {};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...)> : SignatureBase<R, C&, A...> {};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...) const> : SignatureBase<R, const C&, A...> {};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...) noexcept> : SignatureBase<R, C&, A...> {};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...) const noexcept> : SignatureBase<R, const C&, A...> {};

// Pushes "bad argument #n to 'name' (x expected, got y)", name read at nameIdx.
void PushBadArgument(lua_State* L, const BadArgument& error, int nameIdx);
// Raises the error object on top; never returns.
int RaiseTop(lua_State* L);
// Pushes the shared metatable whose __gc destroys callable boxes.
void PushCallableMetatable(lua_State* L);

// Start of every callable userdata; destroy gets the userdata block.
struct CallableHeader {
    void (*destroy)(void* block);
};
template <class F>
constexpr std::size_t CallableOffset() {
    return (sizeof(CallableHeader) + alignof(F) - 1) / alignof(F) * alignof(F);
}
template <class F>
F& CallableAt(void* block) {
    return *std::launder(reinterpret_cast<F*>(static_cast<char*>(block) + CallableOffset<F>()));
}
template <class F>
F& CallableAt(lua_State* L, int idx) {
    return CallableAt<F>(lua_touserdata(L, idx));
}

// Pushes a userdata owning a copy of fn; its __gc runs fn's destructor.
template <class F>
void PushCallable(lua_State* L, F fn) {
    static_assert(alignof(F) <= alignof(std::max_align_t), "over-aligned callable");
    void* memory = lua_newuserdatauv(L, CallableOffset<F>() + sizeof(F), 0);
    auto* header = new (memory) CallableHeader{nullptr};
    if constexpr (!std::is_trivially_destructible_v<F>) PushCallableMetatable(L);
    new (static_cast<char*>(memory) + CallableOffset<F>()) F(std::move(fn));
    if constexpr (!std::is_trivially_destructible_v<F>) {
        header->destroy = [](void* block) { std::addressof(CallableAt<F>(block))->~F(); };
        lua_setmetatable(L, -2);
    }
}

// The object of the userdata at idx when it carries the metatable at mtIdx; throws
// BadArgument naming the metatable's type otherwise.
void* SelfObject(lua_State* L, int idx, int mtIdx);

// The method's object in the form the method takes it (T&, const T& or T*).
template <class A>
auto GetSelf(lua_State* L, int idx, int mtIdx) {
    using T = std::remove_cv_t<std::remove_pointer_t<std::remove_cvref_t<A>>>;
    auto* self = static_cast<T*>(SelfObject(L, idx, mtIdx));
    if constexpr (std::is_pointer_v<std::remove_cvref_t<A>>)
        return static_cast<std::remove_cvref_t<A>>(self);
    else
        return std::ref(*static_cast<std::remove_reference_t<A>*>(self));
}

template <class A, bool kSelf>
auto GetParam(lua_State* L, int idx) {
    if constexpr (kSelf)
        return GetSelf<A>(L, idx, lua_upvalueindex(1));
    else
        return GetArg<A>(L, idx);
}

template <class R>
int PushResult(lua_State* L, R&& result) {
    using T = std::remove_cvref_t<R>;
    // A non-const reference to a usertype stays the object in place.
    if constexpr (std::is_lvalue_reference_v<R> && !std::is_const_v<std::remove_reference_t<R>> &&
                  kIsUsertype<T>) {
        return Push(L, &result);
    } else {
        return Push(L, std::forward<R>(result));
    }
}

template <bool kMethod, class F, class... A, std::size_t... I>
int InvokeWith(lua_State* L, F& fn, std::tuple<A...>*, std::index_sequence<I...>) {
    using R = typename Signature<F>::Result;
    std::tuple<decltype(GetParam < A, kMethod && I == 0 > (L, 1))...> args{
        GetParam < A, kMethod && I == 0 > (L, int(I) + 1)...};
    if constexpr (std::is_void_v<R>) {
        std::apply(fn, std::move(args));
        return 0;
    } else {
        return PushResult<R>(L, std::apply(fn, std::move(args)));
    }
}

// Runs body for Lua: C++ exceptions become a Lua error with their text (BadArgument
// names the function read at nameIdx), raised only after body's locals are gone.
// Lua's own unwinding passes through untouched.
template <class Body>
int Guarded(lua_State* L, int nameIdx, Body&& body) {
    {
        try {
            return body();
        } catch (const BadArgument& e) {
            PushBadArgument(L, e, nameIdx);
        } catch (const std::exception& e) {
            lua_pushstring(L, e.what());
        } catch (...) {
            if (IsLuaUnwind()) throw;
            lua_pushlstring(L, kUnknownException.data(), kUnknownException.size());
        }
    }
    return RaiseTop(L);
}

// lua_CFunction for a callable in upvalue 1 (free) or 2 (method; metatable in 1).
template <class F, bool kMethod>
int Trampoline(lua_State* L) {
    return Guarded(L, lua_upvalueindex(kMethod ? 3 : 2), [L] {
        F& fn = CallableAt<F>(L, lua_upvalueindex(kMethod ? 2 : 1));
        using Args = typename Signature<F>::Args;
        return InvokeWith<kMethod>(L, fn, static_cast<Args*>(nullptr),
                                   std::make_index_sequence<std::tuple_size_v<Args>>{});
    });
}

}  // namespace detail

// Pushes a Lua function that calls fn with typed arguments and pushes its typed result
// (void: nothing; integers, numbers, strings, optional (nil), usertype values and pointers).
// name appears in argument error messages.
template <class F>
void PushFunction(lua_State* L, F fn, const char* name) {
    using Fn = std::decay_t<F>;
    detail::PushCallable<Fn>(L, std::move(fn));
    lua_pushstring(L, name);
    lua_pushcclosure(L, &detail::Trampoline<Fn, false>, 2);
}

namespace detail {
// PushGlobal for a name the globals table lacks, or a globals table that is not one: the
// key is on top; replaces it by the value read through __index, protected.
Type PushAbsentGlobal(lua_State* L);
// Pushes the globals table and above it the global name, read protected (see
// ProtectedGet); returns its type. The caller's StackGuard drops both. Inline: it is on
// the path of every call from C++ by name.
inline Type PushGlobal(lua_State* L, const char* name) {
    const bool table = lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS) == LUA_TTABLE;
    lua_pushstring(L, name);
    if (!table) return PushAbsentGlobal(L);
    // Lua consults __index only for an absent key, so a present global reads raw.
    const int type = lua_rawget(L, -2);
    if (type != LUA_TNIL || !lua_getmetatable(L, -2)) return Type(type);
    lua_pop(L, 2);  // the metatable and the nil
    lua_pushstring(L, name);
    return PushAbsentGlobal(L);
}
// Sets the global name to the value on top and pops it, protected (see ProtectedSet).
void SetGlobalFromTop(lua_State* L, const char* name);
}  // namespace detail

// Sets the global name to a Lua function calling fn (see PushFunction).
template <class F>
void Bind(State& state, const char* name, F fn) {
    lua_State* L = state.Raw();
    StackGuard guard(L);
    PushFunction(L, std::move(fn), name);
    detail::SetGlobalFromTop(L, name);
}

// A protected call whose first result is read as R (strict, see Read<R>).
template <class R>
struct CallResult : RunStatus {
    std::optional<R> value;
};

namespace detail {
// Calls the function below nargs arguments, protected (an entry named entryName when it is
// the outermost; state, when given, is L's own); collects every result.
void CallCollect(lua_State* L, int nargs, RunResult& out, const char* entryName, State* state = nullptr);
}  // namespace detail

// Calls the global function name with args in a protected call; returns all results.
// Globals are read and written like Lua code does (through _G's metatable), protected: a
// metamethod that raises throws orvlua::Error with the stack intact.
template <class... A>
RunResult CallGlobal(State& state, const char* name, A&&... args) {
    lua_State* L = state.Raw();
    StackGuard guard(L);
    detail::PushGlobal(L, name);
    (Push(L, std::forward<A>(args)), ...);
    RunResult out;
    detail::CallCollect(L, int(sizeof...(A)), out, name, &state);
    return out;
}

// Calls the referenced function with args in a protected call; returns all results.
template <class... A>
RunResult Call(const Ref& function, A&&... args) {
    lua_State* L = function.L();
    if (!L) return RunResult{{LUA_ERRRUN, "attempt to call an invalid reference", true}, {}};
    StackGuard guard(L);
    function.Push(L);
    (Push(L, std::forward<A>(args)), ...);
    RunResult out;
    detail::CallCollect(L, int(sizeof...(A)), out, "a Lua function");
    return out;
}

// Calls the global function name with args, protected; keeps only the first result as R.
template <class R, class... A>
CallResult<R> CallGlobalAs(State& state, const char* name, A&&... args) {
    lua_State* L = state.Raw();
    StackGuard guard(L);
    detail::PushGlobal(L, name);
    (Push(L, std::forward<A>(args)), ...);
    CallResult<R> out;
    out.status = ProtectedCall(state, int(sizeof...(A)), 1, name);
    if (out.status != LUA_OK)
        TakeError(L, out.status, out);
    else
        out.value = Read<R>(L, -1);
    guard.Restore();
    return out;
}

// Sets the global name to value (see Push); a value that cannot be pushed throws and
// leaves the stack as found.
template <class V>
void SetGlobal(State& state, const char* name, V&& value) {
    lua_State* L = state.Raw();
    StackGuard guard(L);
    Push(L, std::forward<V>(value));
    detail::SetGlobalFromTop(L, name);
}
// Strict read of the global name (see Read<T>).
template <class T>
std::optional<T> GetGlobal(State& state, const char* name) {
    lua_State* L = state.Raw();
    StackGuard guard(L);
    detail::PushGlobal(L, name);
    return Read<T>(L, -1);
}
// Sets the global name to nil.
void ClearGlobal(State& state, const char* name);
// The type of the global name (Nil when unset).
Type GlobalType(State& state, const char* name);

}  // namespace orvlua
