// C++ types as Lua usertypes: one metatable per type with methods (colon syntax),
// properties with getters and setters, constructors as global functions, and __gc
// running the destructor of objects Lua owns (by value or shared). Scripts cannot reach
// the metatable: getmetatable answers the type's Lua name.
#pragma once

#include <functional>
#include <lua.hpp>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "orvLua/function.h"
#include "orvLua/stack.h"
#include "orvLua/state.h"

namespace orvlua {

namespace detail {

// One property of a usertype: reads push the value, writes take it from idx.
struct PropertyBase {
    virtual ~PropertyBase() = default;
    // ownerIdx holds the userdata of object.
    virtual int Get(lua_State* L, void* object, int ownerIdx) const = 0;
    // False when the property is read-only.
    virtual bool Set(lua_State* L, void* object, int idx) const = 0;
};

template <class T, class G, class S>
struct Property final : PropertyBase {
    Property(G g, S s) : get(std::move(g)), set(std::move(s)) {}
    int Get(lua_State* L, void* object, int ownerIdx) const override {
        T& owner = *static_cast<T*>(object);
        if constexpr (std::is_member_object_pointer_v<G>) {
            using M = std::remove_reference_t<decltype(owner.*get)>;
            // A member object is reached in place (node.position.x = 42 sticks), tied to
            // its owner's value so it cannot outlive it.
            if constexpr (kIsUsertype<std::remove_cv_t<M>>) {
                PushMember<std::remove_cv_t<M>>(L, const_cast<std::remove_cv_t<M>*>(&(owner.*get)), ownerIdx);
                return 1;
            }
        }
        // Values returned by getters are pushed as copies.
        return orvlua::Push(L, std::invoke(get, owner));
    }
    bool Set(lua_State* L, void* object, int idx) const override {
        if constexpr (std::is_same_v<S, std::nullptr_t>) {
            return false;
        } else if constexpr (std::is_member_object_pointer_v<S>) {
            static_cast<T*>(object)->*set =
                GetArg<std::remove_cvref_t<decltype(static_cast<T*>(object)->*set)>>(L, idx);
            return true;
        } else {
            using Value = std::tuple_element_t<1, typename Signature<S>::Args>;
            std::invoke(set, *static_cast<T*>(object), GetArg<Value>(L, idx));
            return true;
        }
    }
    G get;
    S set;
};

using PropertyHolder = std::unique_ptr<PropertyBase>;

// Creates T's metatable (or finds it) under luaName and the type key; leaves it on top.
// collect: give it __gc (types whose destructor must run).
void PushUsertypeMetatable(lua_State* L, const char* typeKey, const char* luaName, bool collect);

template <class T>
void PushMetatableOf(lua_State* L, const char* luaName) {
    PushUsertypeMetatable(L, TypeKey<T>(), luaName, !std::is_trivially_destructible_v<T>);
}
// Pushes the members table of the metatable on top.
void PushMembers(lua_State* L);

}  // namespace detail

// Registers C++ type T under a Lua name in one state; each call adds members. A wrong
// self raises "bad argument #1 to 'method' (Name expected, got x)".
template <class T>
class Usertype {
public:
    // Creates the metatable (registering again keeps the members already there).
    Usertype(State& state, std::string luaName) : state_(state), name_(std::move(luaName)) {
        lua_State* L = state_.Raw();
        detail::PushMetatableOf<T>(L, name_.c_str());
        lua_pop(L, 1);
    }

    // A method called as obj:name(...): a member function of T, or a callable whose first
    // parameter is T&, const T& or T*.
    template <class F>
    Usertype& Method(const char* name, F fn) {
        using Fn = std::decay_t<F>;
        lua_State* L = state_.Raw();
        StackGuard guard(L);
        detail::PushMetatableOf<T>(L, name_.c_str());
        detail::PushMembers(L);
        lua_pushvalue(L, -2);
        detail::PushCallable<Fn>(L, std::move(fn));
        lua_pushstring(L, name);
        lua_pushcclosure(L, &detail::Trampoline<Fn, true>, 3);
        lua_setfield(L, -2, name);
        return *this;
    }

    // A read-write field backed by a data member of T (member functions take the getter form).
    // A member of usertype class type is reached in place, not copied.
    template <class M>
    requires(!std::is_function_v<M>) Usertype& Property(const char* name, M T::*member) {
        return AddProperty(name, member, member);
    }
    // A read-only field: getter is a const member function or a callable taking const T&.
    template <class G>
    Usertype& Property(const char* name, G getter) {
        return AddProperty(name, std::move(getter), nullptr);
    }
    // A field with getter and setter (member function or callable taking T& and the value).
    template <class G, class S>
    Usertype& Property(const char* name, G getter, S setter) {
        return AddProperty(name, std::move(getter), std::move(setter));
    }

    // Sets the global name to a function building T (a factory returning T, T* or
    // shared_ptr<T>); optional<...> parameters may be left out by scripts.
    template <class F>
    Usertype& Constructor(const char* name, F factory) {
        Bind(state_, name, std::move(factory));
        return *this;
    }

    const std::string& Name() const { return name_; }

private:
    template <class G, class S>
    Usertype& AddProperty(const char* name, G getter, S setter) {
        lua_State* L = state_.Raw();
        StackGuard guard(L);
        detail::PushMetatableOf<T>(L, name_.c_str());
        detail::PushMembers(L);
        detail::PushCallable<detail::PropertyHolder>(
            L, std::make_unique<detail::Property<T, G, S>>(std::move(getter), std::move(setter)));
        lua_setfield(L, -2, name);
        return *this;
    }

    State& state_;
    std::string name_;
};

}  // namespace orvlua
