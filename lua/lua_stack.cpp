// Texts of Lua values, argument errors and the lookup of usertype metatables.
#include <charconv>
#include <cstring>

#include "orvLua/stack.h"

namespace orvlua {

// Turns Lua values into C++ text and numbers, and finds the metatables and boxes behind userdata.
// TextAt sends numbers through NumberText and answers nothing for other non-strings, while
// NumericAt also accepts strings that Lua can read as numbers. The detail functions look a type
// key up in the registry, where the usertype's metatable is stored.
std::string NumberText(lua_State* L, int idx) {
    char buffer[64];
    if (lua_isinteger(L, idx)) {
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, lua_tointeger(L, idx)).ptr;
        return std::string(buffer, end);
    }
    // Lua prints floats with "%.14g" and marks integral ones with ".0"; done here without
    // printf so the process locale cannot change the decimal point.
    const lua_Number value = lua_tonumber(L, idx);
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 14).ptr;
    std::string text(buffer, end);
    // Only digits and a minus sign mean an integral float: 3.0 prints as "3" and becomes "3.0",
    // while 1e+20, inf and nan hold other characters and stay as they are.
    if (text.find_first_not_of("-0123456789") == std::string::npos) text += ".0";
    return text;
}

std::optional<std::string> TextAt(lua_State* L, int idx) {
    switch (lua_type(L, idx)) {
        case LUA_TSTRING: {
            std::size_t size = 0;
            const char* text = lua_tolstring(L, idx, &size);
            return std::string(text, size);
        }
        case LUA_TNUMBER:
            // lua_tolstring would change the number on the stack into a string in place;
            // NumberText leaves it a number.
            return NumberText(L, idx);
        default:
            return std::nullopt;
    }
}

std::optional<double> NumericAt(lua_State* L, int idx) {
    switch (lua_type(L, idx)) {
        case LUA_TNUMBER:
            return lua_tonumber(L, idx);
        case LUA_TSTRING: {
            std::size_t size = 0;
            const char* text = lua_tolstring(L, idx, &size);
            if (std::strlen(text) != size) return std::nullopt;  // embedded zero: not a number
            // Pushes the number only on success, so the failing path has nothing to pop.
            if (lua_stringtonumber(L, text) == 0) return std::nullopt;
            const double value = lua_tonumber(L, -1);
            lua_pop(L, 1);
            return value;
        }
        default:
            return std::nullopt;
    }
}

std::string TypeNameAt(lua_State* L, int idx) {
    if (luaL_getmetafield(L, idx, "__name") != LUA_TNIL) {
        std::string name = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : luaL_typename(L, idx);
        lua_pop(L, 1);
        return name;
    }
    if (lua_type(L, idx) == LUA_TNONE) return "no value";
    return luaL_typename(L, idx);
}

// The base class is initialised first, so the message is built before expected and got are moved
// from.
BadArgument::BadArgument(int position, std::string expected, std::string got)
    : std::runtime_error("bad argument #" + std::to_string(position) + " (" + expected + " expected, got " +
                         got + ")"),
      position(position),
      expected(std::move(expected)),
      got(std::move(got)) {}

namespace detail {

void PushMetatable(lua_State* L, const char* key) {
    if (lua_getfield(L, LUA_REGISTRYINDEX, key) == LUA_TTABLE) return;
    lua_pop(L, 1);
    throw std::runtime_error(std::string("usertype not registered in this state: ") + key);
}

BoxHeader* BoxAt(lua_State* L, int idx, const char* key) {
    if (lua_type(L, idx) != LUA_TUSERDATA || !lua_getmetatable(L, idx)) return nullptr;
    lua_getfield(L, LUA_REGISTRYINDEX, key);
    // An unregistered key yields nil, which equals no metatable.
    const bool same = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    if (!same) return nullptr;
    auto* box = static_cast<BoxHeader*>(lua_touserdata(L, idx));
    // The object is null once CollectBox has destroyed it.
    return box->object ? box : nullptr;
}

std::string UsertypeName(lua_State* L, const char* key) {
    StackGuard guard(L);
    if (lua_getfield(L, LUA_REGISTRYINDEX, key) == LUA_TTABLE &&
        lua_getfield(L, -1, "__name") == LUA_TSTRING) {
        return lua_tostring(L, -1);
    }
    return key;
}

}  // namespace detail
}  // namespace orvlua
