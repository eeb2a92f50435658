// Reading and writing Lua tables held by registry reference: typed reads with defaults,
// array and pair traversal, nested number arrays. Every access is raw: no metamethod runs,
// so a file's table can neither raise nor run away while C++ walks it. Every call leaves
// the stack as found.
#pragma once

#include <cstddef>
#include <lua.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "orvLua/ref.h"
#include "orvLua/stack.h"

namespace orvlua {

// The most entries the walks of one capped state visit over its life, whatever the
// tables hold: kDataEntryLimit unless the program's settings change it at start-up. Safe
// from any thread.
inline constexpr std::size_t kDataEntryLimit = 1'000'000;
std::size_t DataEntryLimit();
void SetDataEntryLimit(std::size_t limit);

namespace detail {
// Both count only in a state under a memory cap (a data state): one entry a walk visits,
// and the bytes of the string at idx that a read is about to copy out. Past the entry limit
// or the state's memory cap they throw orvlua::Error ("<name> holds more entries than the
// data entry limit", "<name> holds more text than the data memory limit"). The counts run
// over the state's life: what lives on holds copies instead of reading again and again.
void CountEntry(lua_State* L);
void CountText(lua_State* L, int idx);

// Read<T> of the value at idx, a string counted first.
template <class T>
std::optional<T> CountedRead(lua_State* L, int idx) {
    if constexpr (std::is_same_v<T, std::string>) CountText(L, idx);
    return Read<T>(L, idx);
}
// TextAt of the value at idx, a string counted first.
inline std::optional<std::string> CountedText(lua_State* L, int idx) {
    CountText(L, idx);
    return TextAt(L, idx);
}
}  // namespace detail

// A view of one stack slot, valid only inside the traversal callback that received it.
class Slot {
public:
    Slot(lua_State* L, int idx) : L_(L), idx_(idx) {}
    Type GetType() const { return TypeAt(L_, idx_); }
    // Strict typed read (see Read<T>); a string read counts as copied text.
    template <class T>
    std::optional<T> Get() const {
        return detail::CountedRead<T>(L_, idx_);
    }
    // Integer read with the chosen treatment of fractions (see ReadInteger).
    template <class T>
    std::optional<T> Integer(Rounding rounding) const {
        return ReadInteger<T>(L_, idx_, rounding);
    }
    // String as it is, number in Lua's form; never converts the slot (keys stay intact).
    std::optional<std::string> Text() const { return detail::CountedText(L_, idx_); }
    // Number, or numeric string.
    std::optional<double> Numeric() const { return NumericAt(L_, idx_); }
    lua_State* L() const { return L_; }
    int Index() const { return idx_; }

private:
    lua_State* L_;
    int idx_;
};

namespace detail {
// Pushes a string or integer key.
template <class K>
void PushKey(lua_State* L, const K& key) {
    if constexpr (std::is_integral_v<K>) {
        lua_pushinteger(L, static_cast<lua_Integer>(key));
    } else if constexpr (std::is_convertible_v<const K&, const char*>) {
        lua_pushstring(L, key);
    } else {
        const std::string_view name(key);
        lua_pushlstring(L, name.data(), name.size());
    }
}
// Pushes t[key] of the table on top, raw.
template <class K>
void RawFieldOfTop(lua_State* L, const K& key) {
    if constexpr (std::is_integral_v<K>) {
        lua_rawgeti(L, -1, static_cast<lua_Integer>(key));
    } else {
        PushKey(L, key);
        lua_rawget(L, -2);
    }
}
}  // namespace detail

// A Lua table held by reference, read and written raw. Anything else (and an invalid
// Table: never set, or of a closed state) reads as empty. In a data state, walks and text
// reads count against the state's limits (see detail::CountEntry) and throw past them.
class Table {
public:
    Table() = default;
    explicit Table(Ref ref) : ref_(std::move(ref)) {}
    // A new empty table in L's state.
    static Table New(lua_State* L);
    // The globals table of L's state, read raw like any other.
    static Table Globals(lua_State* L);

    bool Valid() const { return ref_.Valid(); }
    const Ref& GetRef() const { return ref_; }
    Type Push(lua_State* L) const { return ref_.Push(L); }

    // Type of t[key]; None when the table is invalid.
    template <class K>
    Type TypeOf(const K& key) const {
        return WithField(key, Type::None, [](lua_State* L) { return TypeAt(L, -1); });
    }
    // t[key] when its Lua type matches T (strict, see Read<T>); nullopt when absent or not.
    template <class T, class K>
    std::optional<T> Get(const K& key) const {
        return WithField(key, std::optional<T>{}, [](lua_State* L) { return detail::CountedRead<T>(L, -1); });
    }
    // t[key] as an integer with the chosen treatment of fractions (see ReadInteger).
    template <class T, class K>
    std::optional<T> GetInteger(const K& key, Rounding rounding) const {
        return WithField(key, std::optional<T>{},
                         [rounding](lua_State* L) { return ReadInteger<T>(L, -1, rounding); });
    }
    // t[key] when present with the matching type, else fallback.
    template <class T, class K>
    T GetOr(const K& key, T fallback) const {
        std::optional<T> v = Get<T>(key);
        return v ? std::move(*v) : std::move(fallback);
    }
    // t[key] as text: a string as it is, a number in Lua's form (5 -> "5", 5.0 -> "5.0").
    template <class K>
    std::optional<std::string> GetText(const K& key) const {
        return WithField(key, std::optional<std::string>{},
                         [](lua_State* L) { return detail::CountedText(L, -1); });
    }
    // t[key] as a number when it is a number or a numeric string.
    template <class K>
    std::optional<double> GetNumeric(const K& key) const {
        return WithField(key, std::optional<double>{}, [](lua_State* L) { return NumericAt(L, -1); });
    }
    // Fills out[0..count) from elements 1..count of the table t[key]; elements that are
    // not numbers leave their entry alone. False when t[key] is not a table.
    template <class K, class N>
    bool ReadNumbers(const K& key, N* out, int count) const {
        return WithField(key, false, [out, count](lua_State* L) {
            if (lua_type(L, -1) != LUA_TTABLE) return false;
            for (int i = 0; i < count; ++i) {
                if (lua_rawgeti(L, -1, i + 1) == LUA_TNUMBER) out[i] = static_cast<N>(lua_tonumber(L, -1));
                lua_pop(L, 1);
            }
            return true;
        });
    }
    // t[key] = value.
    template <class K, class V>
    void Set(const K& key, V&& value) const {
        if (!Valid()) return;
        lua_State* L = ref_.L();
        StackGuard guard(L);
        if (ref_.Push(L) != Type::Table) return;
        orvlua::Push(L, key);
        orvlua::Push(L, std::forward<V>(value));
        lua_rawset(L, -3);
    }

    // A border of the array part (#t without __len); 0 when invalid. Not a count: it may
    // lie far past what the table holds, so never loop up to it.
    lua_Integer Length() const;
    // fn(lua_Integer i, const Slot& value) for i = 1, 2, ... up to the first nil.
    template <class F>
    void ForEachIndex(F&& fn) const {
        if (!Valid()) return;
        lua_State* L = ref_.L();
        StackGuard guard(L);
        if (ref_.Push(L) != Type::Table) return;
        const int t = lua_gettop(L);
        for (lua_Integer i = 1; lua_rawgeti(L, t, i) != LUA_TNIL; ++i) {
            detail::CountEntry(L);
            fn(i, Slot(L, t + 1));
            lua_settop(L, t);
        }
    }
    // fn(const Slot& key, const Slot& value) for every pair, in Lua's traversal order.
    // Keys are never converted in place, so the traversal stays valid.
    template <class F>
    void ForEachPair(F&& fn) const {
        if (!Valid()) return;
        lua_State* L = ref_.L();
        StackGuard guard(L);
        if (ref_.Push(L) != Type::Table) return;
        const int t = lua_gettop(L);
        lua_pushnil(L);
        while (lua_next(L, t) != 0) {
            detail::CountEntry(L);
            fn(Slot(L, t + 1), Slot(L, t + 2));
            lua_settop(L, t + 1);
        }
    }

private:
    template <class K, class R, class F>
    R WithField(const K& key, R absent, F&& read) const {
        if (!Valid()) return absent;
        lua_State* L = ref_.L();
        StackGuard guard(L);
        if (ref_.Push(L) != Type::Table) return absent;
        detail::RawFieldOfTop(L, key);
        R result = read(L);
        guard.Restore();  // reached without an exception, so no panic has shrunk the stack
        return result;
    }

    Ref ref_;
};

}  // namespace orvlua
