// Lua value types, registry references that release themselves, and the stack guard.
#pragma once

#include <lua.hpp>
#include <memory>
#include <optional>

namespace orvlua {

// Lua's value types (LUA_T* values).
enum class Type {
    None = LUA_TNONE,
    Nil = LUA_TNIL,
    Boolean = LUA_TBOOLEAN,
    LightUserdata = LUA_TLIGHTUSERDATA,
    Number = LUA_TNUMBER,
    String = LUA_TSTRING,
    Table = LUA_TTABLE,
    Function = LUA_TFUNCTION,
    Userdata = LUA_TUSERDATA,
    Thread = LUA_TTHREAD,
};

// The type of the value at idx.
inline Type TypeAt(lua_State* L, int idx) {
    return Type(lua_type(L, idx));
}

// Restores the stack top it found when it goes out of scope by dropping what was pushed
// since. It never raises the top: after an error outside a protected call Lua has reset and
// shrunk the stack, and filling it back up to the old top would write past its end.
class StackGuard {
public:
    explicit StackGuard(lua_State* L) : L_(L), top_(lua_gettop(L)) {}
    ~StackGuard() {
        if (!restored_ && lua_gettop(L_) > top_) lua_settop(L_, top_);
    }
    StackGuard(const StackGuard&) = delete;
    StackGuard& operator=(const StackGuard&) = delete;
    // The top recorded at construction.
    int Top() const { return top_; }
    // True when the stack is exactly as found.
    bool Balanced() const { return lua_gettop(L_) == top_; }
    // Restores the top now, for a caller that knows nothing below it was popped (a path
    // with no error outside a protected call); saves the destructor's look at the top.
    void Restore() {
        lua_settop(L_, top_);
        restored_ = true;
    }

private:
    lua_State* L_;
    int top_;
    bool restored_ = false;
};

namespace detail {
// Shared by a state and its references: false once the state is closed.
struct Liveness {
    bool alive = true;
};
// The liveness token of the state L belongs to; null for states the layer did not open.
std::shared_ptr<const Liveness> LivenessOf(lua_State* L);
}  // namespace detail

// A registry reference (luaL_ref) to one Lua value; released on destruction. Copying
// takes a second reference. Held on the state's main thread, so a reference taken inside a
// coroutine stays valid after the coroutine is gone. Once its state is closed it is no
// longer valid: it releases nothing and reads as nil.
class Ref {
public:
    Ref() = default;
    // References the value at idx (the stack is unchanged).
    static Ref FromIndex(lua_State* L, int idx);
    // References the value on top of the stack and pops it.
    static Ref FromTop(lua_State* L);
    ~Ref() { Reset(); }
    Ref(const Ref& other);
    Ref& operator=(const Ref& other);
    Ref(Ref&& other) noexcept;
    Ref& operator=(Ref&& other) noexcept;

    // True when it refers to a value (nil counts as a value) of a state still open.
    bool Valid() const { return L_ != nullptr && (!token_ || token_->alive); }
    // Pushes the referenced value (nil when not valid) onto L, which must be of the same
    // state; returns its type.
    Type Push(lua_State* L) const;
    // Pushes the value onto its own state; pushes nothing and returns None when not valid.
    Type Push() const { return Valid() ? Push(L_) : Type::None; }
    // The referenced value's type; None when not valid.
    Type GetType() const;
    // The value read with the strict rules of Read<T> (stack.h).
    template <class T>
    std::optional<T> Get() const;
    // Releases the reference.
    void Reset();
    // The state's main thread (null when not valid).
    lua_State* L() const { return Valid() ? L_ : nullptr; }

private:
    lua_State* L_ = nullptr;
    int ref_ = LUA_NOREF;
    std::shared_ptr<const detail::Liveness> token_;
};

}  // namespace orvlua
