// Registry references with RAII release.
#include <utility>

#include "orvLua/ref.h"

namespace orvlua {

// Keeps Lua values alive for C++ through slots in the registry. FromTop pops a value into a new
// slot, Push reads it back, and Reset frees the slot and empties the reference. A copy takes a
// slot of its own, while a move hands the slot over and leaves its source empty.
Ref Ref::FromIndex(lua_State* L, int idx) {
    lua_pushvalue(L, idx);
    return FromTop(L);
}

Ref Ref::FromTop(lua_State* L) {
    Ref ref;
    ref.ref_ = luaL_ref(L, LUA_REGISTRYINDEX);  // nil gives LUA_REFNIL, still a value
    // Keep the main thread: L may be a coroutine that is collected while the reference lives.
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_MAINTHREAD);
    ref.L_ = lua_tothread(L, -1);
    lua_pop(L, 1);
    ref.token_ = detail::LivenessOf(L);
    return ref;
}

Ref::Ref(const Ref& other) {
    if (!other.Valid()) return;
    other.Push(other.L_);
    *this = FromTop(other.L_);
}

Ref& Ref::operator=(const Ref& other) {
    // The copy is built before the move assignment frees the old slot.
    if (this != &other) *this = Ref(other);
    return *this;
}

Ref::Ref(Ref&& other) noexcept
    : L_(std::exchange(other.L_, nullptr)),
      ref_(std::exchange(other.ref_, LUA_NOREF)),
      token_(std::move(other.token_)) {}

Ref& Ref::operator=(Ref&& other) noexcept {
    if (this == &other) return *this;
    // Must precede the new values: the release still needs the old L_ and ref_.
    Reset();
    L_ = std::exchange(other.L_, nullptr);
    ref_ = std::exchange(other.ref_, LUA_NOREF);
    token_ = std::move(other.token_);
    return *this;
}

Type Ref::Push(lua_State* L) const {
    if (!Valid()) {
        lua_pushnil(L);
        return Type::Nil;
    }
    return Type(lua_rawgeti(L, LUA_REGISTRYINDEX, ref_));
}

Type Ref::GetType() const {
    if (!Valid()) return Type::None;
    const Type type = Type(lua_rawgeti(L_, LUA_REGISTRYINDEX, ref_));
    lua_pop(L_, 1);
    return type;
}

void Ref::Reset() {
    if (Valid()) luaL_unref(L_, LUA_REGISTRYINDEX, ref_);
    L_ = nullptr;
    ref_ = LUA_NOREF;
    token_.reset();
}

}  // namespace orvlua
