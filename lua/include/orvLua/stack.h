// Typed moves between C++ values and the Lua stack: which Lua values each C++ type
// accepts and how each C++ result appears in Lua. Usertype storage lives here too.
#pragma once

#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <lua.hpp>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>

#include "orvLua/ref.h"

namespace orvlua {

class Table;

// Lua's own text of the number at idx (5 -> "5", 5.0 -> "5.0", 0.1 -> "0.1"), C locale.
std::string NumberText(lua_State* L, int idx);
// Strings as they are, numbers in Lua's own form, nullopt for any other type.
// Never converts the slot in place (safe on keys during a traversal).
std::optional<std::string> TextAt(lua_State* L, int idx);
// A number, or a string that reads wholly as a Lua number ("2.5", " 7 ", "0x10").
std::optional<double> NumericAt(lua_State* L, int idx);
// The type name Lua's messages use for the value at idx (__name for usertypes).
std::string TypeNameAt(lua_State* L, int idx);

// A function argument of the wrong type; becomes "bad argument #n to 'f' (x expected, got y)".
class BadArgument : public std::runtime_error {
public:
    BadArgument(int position, std::string expected, std::string got);
    int position;
    std::string expected;
    std::string got;
};

namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsRefWrapper : std::false_type {};
template <class T>
struct IsRefWrapper<std::reference_wrapper<T>> : std::true_type {};
template <class T>
struct IsVariant : std::false_type {};
template <class... U>
struct IsVariant<std::variant<U...>> : std::true_type {};

template <class T>
inline constexpr bool kIsCString =
    std::is_same_v<std::decay_t<T>, const char*> || std::is_same_v<std::decay_t<T>, char*>;
template <class T>
inline constexpr bool kIsString = std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>;

// Class types without a conversion of their own travel as usertypes.
template <class T>
inline constexpr bool kIsUsertype =
    std::is_class_v<T> && !kIsString<T> && !IsOptional<T>::value && !IsShared<T>::value &&
    !IsRefWrapper<T>::value && !IsVariant<T>::value && !std::is_same_v<T, Ref> && !std::is_same_v<T, Table>;

template <class T>
inline constexpr bool kIsUsertypePointer =
    std::is_pointer_v<T>&& kIsUsertype<std::remove_cv_t<std::remove_pointer_t<T>>>;

// Registry key of T's metatable (one per C++ type, whatever its Lua name).
template <class T>
const char* TypeKey() {
    return typeid(std::remove_cv_t<T>).name();
}

// How a usertype userdata holds its object.
enum class BoxKind : unsigned char { Value, Shared, Pointer };

// Start of every usertype userdata; object is null once __gc ran.
struct BoxHeader {
    void* object;
    void (*destroy)(BoxHeader*);
    BoxKind kind;
};

template <class P>
constexpr std::size_t PayloadOffset() {
    return (sizeof(BoxHeader) + alignof(P) - 1) / alignof(P) * alignof(P);
}
template <class P>
P* PayloadOf(BoxHeader* box) {
    return std::launder(reinterpret_cast<P*>(reinterpret_cast<char*>(box) + PayloadOffset<P>()));
}

// Pushes the metatable registered under key; throws std::runtime_error when there is none.
void PushMetatable(lua_State* L, const char* key);
// The usertype box at idx when its metatable is the one registered under key.
BoxHeader* BoxAt(lua_State* L, int idx, const char* key);
// The Lua name registered under key (for messages).
std::string UsertypeName(lua_State* L, const char* key);

// New userdata for a box with payload P, metatable of T set; returns the header.
template <class T, class P>
BoxHeader* NewBox(lua_State* L, int userValues = 0) {
    static_assert(alignof(P) <= alignof(std::max_align_t), "over-aligned usertype");
    void* memory = lua_newuserdatauv(L, PayloadOffset<P>() + sizeof(P), userValues);
    auto* box = new (memory) BoxHeader{nullptr, nullptr, BoxKind::Pointer};
    PushMetatable(L, TypeKey<T>());
    lua_setmetatable(L, -2);
    return box;
}

template <class T, class V>
void PushValue(lua_State* L, V&& value) {
    BoxHeader* box = NewBox<T, T>(L);
    T* object = new (PayloadOf<T>(box)) T(std::forward<V>(value));
    box->kind = BoxKind::Value;
    box->object = object;
    box->destroy = [](BoxHeader* b) { static_cast<T*>(b->object)->~T(); };
}

template <class T>
void PushShared(lua_State* L, std::shared_ptr<T> owner) {
    // Trivially destructible usertypes get no __gc (cheap values), so nothing would release the owner.
    static_assert(!std::is_trivially_destructible_v<T>, "pass trivially destructible usertypes by value");
    if (!owner) return lua_pushnil(L);
    using Owner = std::shared_ptr<T>;
    BoxHeader* box = NewBox<T, Owner>(L);
    Owner* held = new (PayloadOf<Owner>(box)) Owner(std::move(owner));
    box->kind = BoxKind::Shared;
    box->object = held->get();
    box->destroy = [](BoxHeader* b) { PayloadOf<Owner>(b)->~Owner(); };
}

template <class T>
void PushPointer(lua_State* L, T* object) {
    if (!object) return lua_pushnil(L);
    NewBox<T, BoxHeader>(L)->object = object;
}

// Pushes a non-owning box for a member object of the value at ownerIdx; the box keeps that
// value alive (its user value), so the member cannot outlive its owner.
template <class T>
void PushMember(lua_State* L, T* member, int ownerIdx) {
    ownerIdx = lua_absindex(L, ownerIdx);
    NewBox<T, BoxHeader>(L, 1)->object = member;
    lua_pushvalue(L, ownerIdx);
    lua_setiuservalue(L, -2, 1);
}

// True for a table without a metatable: reading it runs no metamethod, so cannot raise.
inline bool IsPlainTable(lua_State* L, int idx) {
    if (lua_type(L, idx) != LUA_TTABLE) return false;
    if (!lua_getmetatable(L, idx)) return true;
    lua_pop(L, 1);
    return false;
}
// Pushes t[key] in place of the key on top, for the value at idx, through __index like Lua
// code. Runs protected: a raising metamethod throws orvlua::Error, with the stack intact.
void ProtectedGet(lua_State* L, int idx);
// t[key] = value from the key and value on top (both popped), through __newindex; protected
// like ProtectedGet.
void ProtectedSet(lua_State* L, int idx);

}  // namespace detail

// How an integer read treats a number with a fractional part.
enum class Rounding {
    Exact,       // refused (as lua_tointegerx does)
    Nearest,     // rounded to the nearest integer, halves away from zero
    TowardZero,  // truncated
};

// The number at idx as an integer of type T: integers as they are, floats with an integral
// value, other floats as rounding says; nullopt for non-numbers and out of range values.
template <class T>
std::optional<T> ReadInteger(lua_State* L, int idx, Rounding rounding) {
    if (lua_type(L, idx) != LUA_TNUMBER) return std::nullopt;
    if (lua_isinteger(L, idx)) {
        const lua_Integer v = lua_tointeger(L, idx);
        if (!std::in_range<T>(v)) return std::nullopt;
        return T(v);
    }
    const double number = lua_tonumber(L, idx);
    double whole = std::trunc(number);
    if (whole != number) {
        if (rounding == Rounding::Exact) return std::nullopt;
        if (rounding == Rounding::Nearest) whole = std::round(number);
    }
    const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);
    const double low = std::is_signed_v<T> ? -limit : 0.0;
    if (!(whole >= low && whole < limit)) return std::nullopt;
    if constexpr (std::is_signed_v<T>)
        return T(static_cast<long long>(whole));
    else
        return T(static_cast<unsigned long long>(whole));
}

namespace detail {

template <class T>
T* BoxedObject(lua_State* L, int idx) {
    BoxHeader* box = BoxAt(L, idx, TypeKey<T>());
    return box ? static_cast<T*>(box->object) : nullptr;
}

}  // namespace detail

// Strict read: the value at idx when its Lua type is the one T stands for (no conversion
// between numbers and strings; bool only from a boolean); nullopt otherwise.
// Integers accept floats only with an integral value (ReadInteger with Rounding::Exact);
// out of range gives nullopt.
template <class T>
std::optional<T> Read(lua_State* L, int idx) {
    if constexpr (std::is_same_v<T, bool>) {
        if (lua_type(L, idx) != LUA_TBOOLEAN) return std::nullopt;
        return lua_toboolean(L, idx) != 0;
    } else if constexpr (std::is_integral_v<T>) {
        return ReadInteger<T>(L, idx, Rounding::Exact);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (lua_type(L, idx) != LUA_TNUMBER) return std::nullopt;
        return static_cast<T>(lua_tonumber(L, idx));
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (lua_type(L, idx) != LUA_TSTRING) return std::nullopt;
        std::size_t size = 0;
        const char* text = lua_tolstring(L, idx, &size);
        return std::string(text, size);
    } else if constexpr (std::is_same_v<T, Ref>) {
        if (lua_type(L, idx) == LUA_TNONE) return std::nullopt;
        return Ref::FromIndex(L, idx);
    } else if constexpr (std::is_same_v<T, Table>) {
        if (lua_type(L, idx) != LUA_TTABLE) return std::nullopt;
        return T(Ref::FromIndex(L, idx));
    } else if constexpr (detail::kIsUsertypePointer<T>) {
        T object = detail::BoxedObject<std::remove_cv_t<std::remove_pointer_t<T>>>(L, idx);
        if (!object) return std::nullopt;
        return object;
    } else if constexpr (detail::IsShared<T>::value) {
        using U = typename T::element_type;
        detail::BoxHeader* box = detail::BoxAt(L, idx, detail::TypeKey<U>());
        if (!box || box->kind != detail::BoxKind::Shared || !box->object) return std::nullopt;
        return *detail::PayloadOf<T>(box);
    } else if constexpr (detail::kIsUsertype<T>) {
        T* object = detail::BoxedObject<T>(L, idx);
        if (!object) return std::nullopt;
        return *object;
    } else {
        static_assert(sizeof(T) == 0, "type has no Lua reading");
    }
}

// Pushes one C++ value; returns the number of Lua values pushed (0 for nothing).
// Class types push as usertypes: by value (a copy), T* and reference_wrapper<T> as
// non-owning pointers, shared_ptr<T> as shared owners; null pointers push nil.
template <class V>
int Push(lua_State* L, V&& value) {
    using T = std::remove_cvref_t<V>;
    if constexpr (std::is_same_v<T, bool>) {
        lua_pushboolean(L, value ? 1 : 0);
    } else if constexpr (std::is_enum_v<T>) {
        lua_pushinteger(L, static_cast<lua_Integer>(value));
    } else if constexpr (std::is_integral_v<T>) {
        lua_pushinteger(L, static_cast<lua_Integer>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        lua_pushnumber(L, static_cast<lua_Number>(value));
    } else if constexpr (detail::kIsString<T>) {
        lua_pushlstring(L, value.data(), value.size());
    } else if constexpr (std::is_array_v<T>) {
        lua_pushstring(L, value);
    } else if constexpr (detail::kIsCString<V>) {
        if (value)
            lua_pushstring(L, value);
        else
            lua_pushnil(L);
    } else if constexpr (std::is_same_v<T, std::nullptr_t> || std::is_same_v<T, std::nullopt_t>) {
        lua_pushnil(L);
    } else if constexpr (detail::IsOptional<T>::value) {
        if (!value)
            lua_pushnil(L);
        else
            return Push(L, *std::forward<V>(value));
    } else if constexpr (std::is_same_v<T, Ref> || std::is_same_v<T, Table>) {
        value.Push(L);
    } else if constexpr (std::is_same_v<T, lua_CFunction>) {
        lua_pushcfunction(L, value);
    } else if constexpr (detail::kIsUsertypePointer<T>) {
        using U = std::remove_cv_t<std::remove_pointer_t<T>>;
        detail::PushPointer<U>(L, const_cast<U*>(value));
    } else if constexpr (detail::IsShared<T>::value) {
        using U = std::remove_cv_t<typename T::element_type>;
        detail::PushShared<U>(L, std::const_pointer_cast<U>(std::forward<V>(value)));
    } else if constexpr (detail::IsRefWrapper<T>::value) {
        using U = std::remove_cv_t<typename T::type>;
        detail::PushPointer<U>(L, const_cast<U*>(&value.get()));
    } else if constexpr (detail::kIsUsertype<T>) {
        detail::PushValue<T>(L, std::forward<V>(value));
    } else {
        static_assert(sizeof(T) == 0, "type has no Lua form");
    }
    return 1;
}

namespace detail {

// A copy of the first of the usertypes U... that the value at idx is; throws BadArgument
// naming them all ("A or B expected") otherwise.
template <class... U>
std::variant<U...> GetAlternative(lua_State* L, int idx, std::variant<U...>*) {
    static_assert((kIsUsertype<U> && ...), "variant arguments take usertype alternatives");
    std::optional<std::variant<U...>> found;
    const auto tryType = [&]<class A>(std::type_identity<A>) {
        if (A* object = found ? nullptr : BoxedObject<A>(L, idx))
            found.emplace(std::in_place_type<A>, *object);
    };
    (tryType(std::type_identity<U>{}), ...);
    if (found) return std::move(*found);
    std::string expected;
    ((expected += (expected.empty() ? "" : " or ") + UsertypeName(L, TypeKey<U>())), ...);
    throw BadArgument(idx, expected, TypeNameAt(L, idx));
}

// Argument read for bound functions: strings accept numbers, booleans take Lua truth,
// numbers accept numbers and numeric strings (as Lua's own functions do), integers
// round non-integral numbers, optional<T> accepts nil or none, T& and T* see the
// object in place, variant<U...> of usertypes takes a copy of whichever it is. Throws
// BadArgument.
template <class A>
auto GetArg(lua_State* L, int idx) {
    using T = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<T, bool>) {
        return lua_toboolean(L, idx) != 0;
    } else if constexpr (std::is_integral_v<T>) {
        // Fast path: integers and integral floats; other floats round.
        int exact = 0;
        const lua_Integer v = lua_tointegerx(L, idx, &exact);
        if (exact && std::in_range<T>(v)) return T(v);
        std::optional<T> rounded = ReadInteger<T>(L, idx, Rounding::Nearest);
        if (!rounded) {
            const bool number = lua_type(L, idx) == LUA_TNUMBER;
            throw BadArgument(idx, "number", number ? "number out of range" : TypeNameAt(L, idx));
        }
        return *rounded;
    } else if constexpr (std::is_floating_point_v<T>) {
        int isNumber = 0;
        const lua_Number v = lua_tonumberx(L, idx, &isNumber);
        if (isNumber) return static_cast<T>(v);
        throw BadArgument(idx, "number", TypeNameAt(L, idx));
    } else if constexpr (kIsString<T> || kIsCString<T>) {
        const int type = lua_type(L, idx);
        if (type != LUA_TSTRING && type != LUA_TNUMBER) throw BadArgument(idx, "string", TypeNameAt(L, idx));
        std::size_t size = 0;
        const char* text = lua_tolstring(L, idx, &size);  // an argument slot: converting it is harmless
        if constexpr (kIsCString<T>)
            return static_cast<const char*>(text);
        else
            return T(text, size);
    } else if constexpr (IsOptional<T>::value) {
        using U = typename T::value_type;
        if (lua_isnoneornil(L, idx)) return T{};
        return T(GetArg<U>(L, idx));
    } else if constexpr (IsVariant<T>::value) {
        return GetAlternative(L, idx, static_cast<T*>(nullptr));
    } else if constexpr (std::is_same_v<T, Table>) {
        if (lua_type(L, idx) != LUA_TTABLE) throw BadArgument(idx, "table", TypeNameAt(L, idx));
        return T(Ref::FromIndex(L, idx));
    } else if constexpr (std::is_same_v<T, Ref>) {
        return Ref::FromIndex(L, idx);
    } else if constexpr (kIsUsertypePointer<T>) {
        using U = std::remove_cv_t<std::remove_pointer_t<T>>;
        if (lua_isnoneornil(L, idx)) return T{nullptr};
        U* object = BoxedObject<U>(L, idx);
        if (!object) throw BadArgument(idx, UsertypeName(L, TypeKey<U>()), TypeNameAt(L, idx));
        return T(object);
    } else if constexpr (IsShared<T>::value) {
        using U = std::remove_cv_t<typename T::element_type>;
        if (lua_isnoneornil(L, idx)) return T{};
        std::optional<std::shared_ptr<U>> owner = Read<std::shared_ptr<U>>(L, idx);
        if (!owner) throw BadArgument(idx, UsertypeName(L, TypeKey<U>()) + " (shared)", TypeNameAt(L, idx));
        return T(*owner);
    } else if constexpr (kIsUsertype<T>) {
        T* object = BoxedObject<T>(L, idx);
        if (!object) throw BadArgument(idx, UsertypeName(L, TypeKey<T>()), TypeNameAt(L, idx));
        if constexpr (std::is_lvalue_reference_v<A>)
            return std::ref(*static_cast<std::remove_reference_t<A>*>(object));
        else
            return T(*object);
    } else {
        static_assert(sizeof(T) == 0, "type cannot be a bound function's argument");
    }
}

}  // namespace detail

template <class T>
std::optional<T> Ref::Get() const {
    if (!Valid()) return std::nullopt;
    StackGuard guard(L_);
    Push(L_);
    return Read<T>(L_, -1);
}

}  // namespace orvlua
